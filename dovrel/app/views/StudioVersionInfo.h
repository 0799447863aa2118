#pragma once

#include "pelmkit/ui/views/PelmReleaseLogRecord.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace dovrel {

// What the Studio's version badges and its Version & Logs page show of Dovrel itself: the
// running version (with the fallbacks "1.0.0" and "100" when the program carries none) and the
// release record shown when the program's release notes cannot be read.
class StudioVersionInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString shortVersion READ shortVersion CONSTANT)
    Q_PROPERTY(QString buildNumber READ buildNumber CONSTANT)
    // The fallback record as a map with the release-notes file's keys, for the kit's page.
    Q_PROPERTY(QVariantList fallbackReleases READ fallbackReleases CONSTANT)

  public:
    explicit StudioVersionInfo(QObject* parent = nullptr);

    static pelm::PelmReleaseLogRecord fallbackRelease();

    QString shortVersion() const { return shortVersion_; }
    QString buildNumber() const { return buildNumber_; }
    QVariantList fallbackReleases() const;

  private:
    QString shortVersion_;
    QString buildNumber_;
};

}  // namespace dovrel
