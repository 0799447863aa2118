#pragma once

// Including this header gives the whole test program a QGuiApplication on Qt's offscreen platform
// with the software Quick back end and a pinned font, made before the first test, and a record of
// every warning Qt or QML prints, so that a test fails on any of them. The stored language
// choice lives in memory and the user's preferred languages are English, so that the language
// views never read or write the real user's settings.

#include <QFont>
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/system/PelmUserDefaults.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImage>
#include <QMutex>
#include <QMutexLocker>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace test_support {

// Warnings, criticals and fatals printed while the program runs, in order.
class QtWarningLog {
  public:
    static QtWarningLog& instance() {
        static QtWarningLog log;
        return log;
    }
    QStringList take() {
        const QMutexLocker lock(&mutex_);
        QStringList taken;
        taken.swap(messages_);
        return taken;
    }
    void add(const QString& message) {
        const QMutexLocker lock(&mutex_);
        messages_.append(message);
    }

  private:
    QMutex mutex_;
    QStringList messages_;
};

// Qt's font database says so once per family when the pinned font cannot shape a script (the
// Devanagari of the Hindi language row): text then falls back to a font that can, so this is
// a note on the machine's fonts, not a fault of the scene.
inline bool isFontFallbackNote(const QString& message) {
    return message.trimmed().startsWith(QStringLiteral("OpenType support missing for"));
}

// The offscreen platform keeps no stacking order and says so whenever a window is raised.
inline bool isOffscreenStackingNote(const QString& message) {
    return message == QStringLiteral("This plugin does not support raise()");
}

inline void recordQtMessage(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    if (type != QtDebugMsg && type != QtInfoMsg && !isFontFallbackNote(message) &&
        !isOffscreenStackingNote(message)) {
        QtWarningLog::instance().add(QString::fromLatin1(context.category ? context.category : "") +
                                     QStringLiteral(": ") + message);
    }
}

class QuickTestApplication : public ::testing::Environment {
  public:
    void SetUp() override {
        // The files of one test program share its application object: one that includes another
        // application header belongs in a program of its own (see its folder's CMakeLists.txt).
        ASSERT_EQ(QCoreApplication::instance(), nullptr)
            << "a second Qt application object in one test program";
        // The scene is drawn by the CPU into an image, the same on every machine and without a
        // display; the font is pinned so text sizes do not depend on the machine's font setup.
        // PELM_QUICK_TEST_PLATFORM=xcb puts the windows on a display instead, for a person to
        // look at them there (tools such as xshot grab the screen of an Xvfb server).
        const QByteArray platform = qgetenv("PELM_QUICK_TEST_PLATFORM");
        qputenv("QT_QPA_PLATFORM", platform.isEmpty() ? QByteArray("offscreen") : platform);
        qputenv("QT_SCALE_FACTOR", "1");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        qInstallMessageHandler(recordQtMessage);
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
        QGuiApplication::setFont(QFont(QStringLiteral("DejaVu Sans")));
        pelm::PelmUserDefaults::setShared(std::make_shared<pelm::PelmInMemoryUserDefaults>());
        pelm::PelmLanguage::setPreferredLanguagesProvider(
            [] { return std::vector<std::string>{"en-US"}; });
    }
    void TearDown() override {
        application_.reset();
        pelm::PelmLanguage::setPreferredLanguagesProvider({});
        pelm::PelmUserDefaults::setShared(nullptr);
    }

  private:
    char name_[20] = "pelm-design-tests";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
    std::unique_ptr<QGuiApplication> application_;
};

[[maybe_unused]] inline ::testing::Environment* const quickTestApplication =
    ::testing::AddGlobalTestEnvironment(new QuickTestApplication);

// A test's base: fails the test when anything printed a warning while it ran.
class QuickTest : public ::testing::Test {
  protected:
    void SetUp() override { QtWarningLog::instance().take(); }
    void TearDown() override {
        const QStringList warnings = QtWarningLog::instance().take();
        EXPECT_TRUE(warnings.isEmpty()) << warnings.join(QLatin1Char('\n')).toStdString();
    }

    // Creates the object that `qml` describes; null (and the test fails) when it does not load.
    std::unique_ptr<QObject> create(const QByteArray& qml) {
        QQmlComponent component(&engine_);
        component.setData(qml, QUrl(QStringLiteral("file:///pelm-design-test/Test.qml")));
        std::unique_ptr<QObject> object(component.create());
        EXPECT_NE(object, nullptr) << component.errorString().toStdString();
        return object;
    }

    // Shows the item that `qml` describes in a window of `size` and lets it lay itself out.
    // The item is null (and the test fails) when it does not load.
    struct Scene {
        std::unique_ptr<QQuickWindow> window;
        std::unique_ptr<QObject> root;
        QQuickItem* item() const { return qobject_cast<QQuickItem*>(root.get()); }
        template <typename T = QQuickItem>
        T* find(const char* objectName) const {
            return root ? root->findChild<T*>(QString::fromLatin1(objectName)) : nullptr;
        }
        // What the window shows now, in device pixels.
        QImage grab() const {
            QCoreApplication::processEvents();
            return window->grabWindow();
        }
    };
    Scene show(const QByteArray& qml, QSize size) {
        Scene scene;
        scene.window = std::make_unique<QQuickWindow>();
        scene.window->resize(size);
        scene.window->setColor(Qt::transparent);
        scene.root = create(qml);
        if (auto* item = scene.item()) {
            item->setParentItem(scene.window->contentItem());
        }
        scene.window->show();
        QCoreApplication::processEvents();
        return scene;
    }

    QQmlEngine engine_;
};

}  // namespace test_support
