#pragma once

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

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

    // The visible items under the item called `container` that reach past its left or right
    // edge, each as its object name (or class) and how far it reaches out. A text counts with
    // what it draws: a line that neither wraps nor elides draws past its own width.
    std::vector<std::string> itemsOutside(const QString& container) const {
        std::vector<std::string> outside;
        QQuickItem* frame = find(container);
        EXPECT_NE(frame, nullptr) << container.toStdString();
        if (frame) {
            collectOutside(frame, frame, outside);
        }
        return outside;
    }

    // The names of the symbols drawn (visible, with a glyph) in the item called `name`, its own
    // included, in the order of the visual tree.
    QStringList symbolsIn(const QString& name) const {
        QStringList names;
        collectSymbols(find(name), names);
        return names;
    }

    // Writes what the window shows when PELM_AI_VIEWS_SCREENSHOTS names a folder, so that the
    // views can be looked at; nothing is written otherwise. When PELM_AI_VIEWS_HOLD names this
    // screenshot, the window stays on screen (and keeps running) for eight seconds, for a
    // screen grab of the real window on a display (xshot under Xvfb).
    void screenshot(const char* name) {
        const QString folder = qEnvironmentVariable("PELM_AI_VIEWS_SCREENSHOTS");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            settle();
            window_->grabWindow().save(folder + QLatin1Char('/') + QLatin1String(name) +
                                       QStringLiteral(".png"));
        }
        if (qEnvironmentVariable("PELM_AI_VIEWS_HOLD") == QLatin1String(name)) {
            QEventLoop loop;
            QTimer::singleShot(8000, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }

    static void collectSymbols(QQuickItem* item, QStringList& names) {
        if (!item || !item->isVisible()) {
            return;
        }
        const QVariant symbol = item->property("name");
        if (item->inherits("QQuickText") && symbol.isValid() &&
            !item->property("text").toString().isEmpty()) {
            names.push_back(symbol.toString());
        }
        for (QQuickItem* child : item->childItems()) {
            collectSymbols(child, names);
        }
    }

    static void collectOutside(QQuickItem* frame, QQuickItem* item,
                               std::vector<std::string>& outside) {
        for (QQuickItem* child : item->childItems()) {
            if (!child->isVisible() || child->opacity() == 0) {
                continue;
            }
            qreal drawn = child->width();
            const QVariant contentWidth = child->property("contentWidth");
            if (child->inherits("QQuickText") && contentWidth.isValid()) {
                drawn = std::max(drawn, contentWidth.toReal());
            }
            const QRectF box = child->mapRectToItem(frame, QRectF(0, 0, drawn, child->height()));
            constexpr qreal tolerance = 0.5;
            if (box.left() < -tolerance || box.right() > frame->width() + tolerance) {
                const QString name = child->objectName().isEmpty()
                                         ? QString::fromLatin1(child->metaObject()->className())
                                         : child->objectName();
                const QString text = child->property("text").toString().left(40);
                outside.push_back(QStringLiteral("%1 \"%2\" [%3, %4] in [0, %5]")
                                      .arg(name, text)
                                      .arg(box.left())
                                      .arg(box.right())
                                      .arg(frame->width())
                                      .toStdString());
            }
            if (!child->clip()) {
                collectOutside(frame, child, outside);
            }
        }
    }

    QQmlEngine engine_;
    std::unique_ptr<QQuickWindow> window_;
    std::unique_ptr<QObject> root_;
};

}  // namespace test_support
