#pragma once

// For a test program that needs a real X server: an Xvfb of its own and the QApplication on it
// (the xcb platform, Qt Quick's software renderer), made once for the test suite, and a way to
// press keys as a keyboard would (xdotool, through the XTEST extension).

#include "tests/support/ChildProcess.h"
#include "tests/support/PrivateXServer.h"
#include "tests/support/TemporaryDirectory.h"

#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace test_support {

// This process's environment as "NAME=value" entries, for a child that sees what we see.
inline std::vector<std::string> currentEnvironment() {
    std::vector<std::string> environment;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        environment.emplace_back(*entry);
    }
    return environment;
}

class X11TestApplication {
  public:
    X11TestApplication() {
        // A program of its own: the offscreen application of the other frame tests would take
        // this one's place.
        if (QCoreApplication::instance() != nullptr) {
            throw std::logic_error("a second Qt application object in one test program");
        }
        qputenv("QT_QPA_PLATFORM", "xcb");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        application_ = std::make_unique<QApplication>(argc_, argv_);
    }

  private:
    PrivateXServer server_;
    char name_[24] = "dovrel-x11-tests";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
    std::unique_ptr<QApplication> application_;
};

}  // namespace test_support
