#include "pelmkit/ui/frame/PelmDisplayLossGuard.h"

#include <QGuiApplication>

#include <xcb/xcb.h>

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <stdexcept>
#include <utility>

namespace pelm {

namespace {

// Reached from Qt's message handler on any thread and from exit(); only plain pointers and
// atomics, which nothing destroys.
std::atomic<std::function<void()>*> armedLastWords{nullptr};
std::atomic<xcb_connection_t*> watchedConnection{nullptr};
std::atomic<QtMessageHandler> forwardedHandler{nullptr};
std::once_flag exitHandlerRegistered;

[[noreturn]] void endNow() {
    std::function<void()>* lastWords = armedLastWords.exchange(nullptr);
    if (lastWords != nullptr) {
        (*lastWords)();
    }
    std::fflush(nullptr);
    ::_exit(EXIT_FAILURE);
}

void onExit() {
    if (armedLastWords.load() != nullptr) {
        endNow();
    }
}

void onQtMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (const QtMessageHandler forward = forwardedHandler.load()) {
        forward(type, context, message);
    }
    if (armedLastWords.load() != nullptr && PelmDisplayLossGuard::displayLost()) {
        endNow();
    }
}

}  // namespace

PelmDisplayLossGuard::PelmDisplayLossGuard(std::function<void()> lastWords) {
    if (armedLastWords.load() != nullptr) {
        throw std::logic_error("PelmDisplayLossGuard: another guard is in place");
    }
    if (auto* application = qGuiApp;
        application != nullptr && QGuiApplication::platformName() == QLatin1String("xcb")) {
        if (auto* x11 = application->nativeInterface<QNativeInterface::QX11Application>()) {
            watchedConnection = x11->connection();
        }
    }
    armedLastWords = new std::function<void()>(std::move(lastWords));
    previousHandler_ = qInstallMessageHandler(&onQtMessage);
    forwardedHandler = previousHandler_;
    // Once per process: exit() keeps every function it was given.
    std::call_once(exitHandlerRegistered, [] { std::atexit(&onExit); });
}

PelmDisplayLossGuard::~PelmDisplayLossGuard() {
    qInstallMessageHandler(previousHandler_);
    forwardedHandler = nullptr;
    watchedConnection = nullptr;
    delete armedLastWords.exchange(nullptr);
}

bool PelmDisplayLossGuard::displayLost() {
    xcb_connection_t* connection = watchedConnection.load();
    return connection != nullptr && xcb_connection_has_error(connection) != 0;
}

}  // namespace pelm
