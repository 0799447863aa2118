#pragma once

// Including this header gives the whole test program a QApplication, made before the first test
// on Qt's offscreen platform (unless the program chose another platform first), with Qt Quick's
// software renderer, and a record of every QML warning: a view that warns fails its test.

#include "tests/support/QtEventLoop.h"

#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace test_support {

// The QML warnings printed since the last call.
inline std::vector<std::string> takeQmlWarnings();

namespace detail {

inline std::mutex& qmlWarningsMutex() {
    static std::mutex mutex;
    return mutex;
}

inline std::vector<std::string>& qmlWarnings() {
    static std::vector<std::string> warnings;
    return warnings;
}

inline void recordQtMessage(QtMsgType type, const QMessageLogContext& context,
                            const QString& message) {
    const QString file = QString::fromUtf8(context.file != nullptr ? context.file : "");
    const QString category = QString::fromUtf8(context.category != nullptr ? context.category : "");
    const bool fromQml =
        file.endsWith(QLatin1String(".qml")) || category.startsWith(QLatin1String("qml")) ||
        category.startsWith(QLatin1String("js")) || message.contains(QLatin1String("qrc:/"));
    if (type != QtDebugMsg && type != QtInfoMsg && fromQml) {
        std::lock_guard lock(qmlWarningsMutex());
        qmlWarnings().push_back(message.toStdString());
    }
    fprintf(stderr, "%s\n", qPrintable(message));
}

}  // namespace detail

inline std::vector<std::string> takeQmlWarnings() {
    std::lock_guard lock(detail::qmlWarningsMutex());
    return std::exchange(detail::qmlWarnings(), {});
}

class QtGuiTestApplication : public ::testing::Environment {
  public:
    void SetUp() override {
        // The files of one test program share its application object: one that includes another
        // application header belongs in a program of its own (see its folder's CMakeLists.txt).
        ASSERT_EQ(QCoreApplication::instance(), nullptr)
            << "a second Qt application object in one test program";
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        qInstallMessageHandler(detail::recordQtMessage);
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }
    void TearDown() override { application_.reset(); }

  private:
    char name_[20] = "dovrel-studio-tests";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
    std::unique_ptr<QApplication> application_;
};

[[maybe_unused]] inline ::testing::Environment* const qtGuiTestApplication =
    ::testing::AddGlobalTestEnvironment(new QtGuiTestApplication);

}  // namespace test_support
