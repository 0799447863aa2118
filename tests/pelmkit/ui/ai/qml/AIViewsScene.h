#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <gtest/gtest.h>

#include <memory>

namespace test_support {

// One view of Pelm.AI in an offscreen window, found, read, clicked and typed into by object
// name, as the tests of the AI views drive them.
class AIViewsScene {
  protected:
    static void settle() {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
        }
    }

    // Shows `qml` (a file that imports QtQuick and Pelm.AI) in a window of `size`.
    QQuickItem* showScene(const QByteArray& qml, QSize size) {
        window_ = std::make_unique<QQuickWindow>();
        window_->resize(size);
        window_->setColor(QColor(10, 12, 28));
        QQmlComponent component(&engine_);
        component.setData("import QtQuick\nimport Pelm.AI\n" + qml,
                          QUrl(QStringLiteral("file:///pelm-ai-test/Test.qml")));
        root_.reset(component.create());
        EXPECT_NE(root_, nullptr) << component.errorString().toStdString();
        auto* item = qobject_cast<QQuickItem*>(root_.get());
        if (item) {
            item->setParentItem(window_->contentItem());
        }
        window_->show();
        settle();
        return item;
    }
    void releaseScene() {
        window_.reset();
        root_.reset();
    }

    // Through the visual tree as well: the items a Repeater or a list makes are not the
    // QObject children of the view.
    static QQuickItem* findItem(QQuickItem* item, const QString& name) {
        if (!item || item->objectName() == name) {
            return item;
        }
        for (QQuickItem* child : item->childItems()) {
            if (QQuickItem* found = findItem(child, name)) {
                return found;
            }
        }
        return nullptr;
    }
    QQuickItem* find(const QString& name) const {
        if (QQuickItem* item = findItem(qobject_cast<QQuickItem*>(root_.get()), name)) {
            return item;
        }
        return root_ ? root_->findChild<QQuickItem*>(name) : nullptr;
    }
    QString text(const QString& name) const {
        QQuickItem* item = find(name);
        EXPECT_NE(item, nullptr) << name.toStdString();
        return item ? item->property("text").toString() : QString();
    }
    bool isShown(const QString& name) const {
        QQuickItem* item = find(name);
        return item && item->isVisible();
    }
    void click(const QString& name) {
        QQuickItem* item = find(name);
        ASSERT_NE(item, nullptr) << name.toStdString();
        ASSERT_TRUE(item->isVisible() && item->isEnabled()) << name.toStdString();
        QMetaObject::invokeMethod(item, "clicked");
        settle();
    }
    void type(const QString& name, const QString& typed) {
        QQuickItem* field = find(name);
        ASSERT_NE(field, nullptr) << name.toStdString();
        field->setProperty("text", typed);
        QMetaObject::invokeMethod(field, "textEdited");
        settle();
    }

    // Writes what the window shows when PELM_AI_VIEWS_SCREENSHOTS names a folder, so that the
    // views can be looked at; nothing is written otherwise.
    void screenshot(const char* name) {
        const QString folder = qEnvironmentVariable("PELM_AI_VIEWS_SCREENSHOTS");
        if (folder.isEmpty()) {
            return;
        }
        QDir().mkpath(folder);
        settle();
        window_->grabWindow().save(folder + QLatin1Char('/') + QLatin1String(name) +
                                   QStringLiteral(".png"));
    }

    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QObject> root_;
};

}  // namespace test_support
