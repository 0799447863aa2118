#pragma once

#include <QDir>
#include <QImage>
#include <QString>

#include <gtest/gtest.h>

namespace test_support {

// Writes what a view shows to view-shots/<name>.png in the build tree, to be looked at.
inline void saveViewShot(const QImage& picture, const QString& name) {
    EXPECT_FALSE(picture.isNull()) << name.toStdString();
    QDir().mkpath(QStringLiteral(PELM_VIEWS_SHOT_DIR));
    EXPECT_TRUE(
        picture.save(QStringLiteral(PELM_VIEWS_SHOT_DIR "/") + name + QStringLiteral(".png")));
}

}  // namespace test_support
