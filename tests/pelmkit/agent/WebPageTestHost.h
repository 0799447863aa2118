#pragma once

// A headless browser engine for the page-script tests: Qt WebEngine on Qt's offscreen platform,
// one page shared by the whole program (the engine starts once). Chromium's sandbox is turned
// off (QTWEBENGINE_DISABLE_SANDBOX): it refuses to run as root, as CI does, and needs user
// namespaces that containers often lack; the pages are our own fixtures.
//
// The engine keeps caches and profile data under the home and XDG folders, so the temporary home
// of IsolatedHomeEnvironment.h must be in place before the application exists. It is: its
// environment is registered by the include below, ahead of this one, and GoogleTest sets
// environments up in the order they were registered.
#include "tests/support/IsolatedHomeEnvironment.h"

#include "tests/support/AddressSanitizerDetection.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineScript>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>

#if DOVREL_ADDRESS_SANITIZER
// Chromium inside Qt WebEngine frees some objects through a base type of another size, which
// AddressSanitizer reports as a new/delete mismatch on tearing a page down, and it keeps objects
// to the end of the process on purpose (so does fontconfig, which it loads). Neither is ours to
// mend; our own code stays checked.
extern "C" const char* __asan_default_options() {
    return "new_delete_type_mismatch=0";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libQt6WebEngineCore\nleak:libfontconfig\n";
}
#endif

namespace pelm::testing {

class WebPageTestHost : public ::testing::Environment {
  public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
        QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        homeAtStart_ = qEnvironmentVariable("HOME").toStdString();
        cacheHomeAtStart_ = qEnvironmentVariable("XDG_CACHE_HOME").toStdString();
        application_ = std::make_unique<QGuiApplication>(argc_, argv_);
        page_ = std::make_unique<QWebEnginePage>();
        instance_ = this;
    }
    void TearDown() override {
        instance_ = nullptr;
        page_.reset();
        application_.reset();
    }

    static WebPageTestHost& instance() { return *instance_; }
    // HOME and XDG_CACHE_HOME as the engine found them when it started.
    const std::string& homeAtStart() const { return homeAtStart_; }
    const std::string& cacheHomeAtStart() const { return cacheHomeAtStart_; }

    // Shows `html` as the page at `address`; false when it did not load.
    bool load(const std::string& html, const std::string& address = "https://fixture.test/page") {
        bool loaded = false;
        QEventLoop loop;
        const auto connection =
            QObject::connect(page_.get(), &QWebEnginePage::loadFinished, &loop, [&](bool ok) {
                loaded = ok;
                loop.quit();
            });
        page_->setHtml(QString::fromStdString(html), QUrl(QString::fromStdString(address)));
        waitIn(loop);
        QObject::disconnect(connection);
        return loaded;
    }

    // Runs a program in the given script world and gives back what it returned, as text.
    std::string runText(const std::string& script,
                        quint32 world = QWebEngineScript::ApplicationWorld) {
        std::string result;
        QEventLoop loop;
        page_->runJavaScript(QString::fromStdString(script), world, [&](const QVariant& value) {
            result = value.toString().toStdString();
            loop.quit();
        });
        waitIn(loop);
        return result;
    }

    // The same for the kit's programs, whose result is a JSON text.
    nlohmann::json run(const std::string& script,
                       quint32 world = QWebEngineScript::ApplicationWorld) {
        const std::string text = runText(script, world);
        nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
        EXPECT_FALSE(parsed.is_discarded()) << "not JSON: " << text;
        return parsed;
    }

    // Lets timers of the page run for `milliseconds`.
    void settle(int milliseconds) {
        QEventLoop loop;
        QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
        loop.exec();
    }

  private:
    // A hang ends the wait after 10 s instead of the test run.
    static void waitIn(QEventLoop& loop) {
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }

    char name_[24] = "pelmkit-agent-web-tests";
    char* argv_[2] = {name_, nullptr};
    int argc_ = 1;
    std::string homeAtStart_;
    std::string cacheHomeAtStart_;
    std::unique_ptr<QGuiApplication> application_;
    std::unique_ptr<QWebEnginePage> page_;
    static inline WebPageTestHost* instance_ = nullptr;
};

[[maybe_unused]] inline ::testing::Environment* const webPageTestHost =
    ::testing::AddGlobalTestEnvironment(new WebPageTestHost);

}  // namespace pelm::testing
