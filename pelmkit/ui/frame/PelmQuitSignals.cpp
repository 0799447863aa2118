#include "pelmkit/ui/frame/PelmQuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace pelm {

namespace {

// What the handler may touch: lock-free atomics and two system calls.
std::atomic<int> noteDescriptor{-1};
std::atomic<bool> quitAsked{false};

extern "C" void noteQuitSignal(int signal) {
    if (quitAsked.exchange(true)) {
        // The second: the default action, now. The signal stays blocked until this handler
        // returns, and is then delivered again with nothing in its way.
        ::signal(signal, SIG_DFL);
        ::raise(signal);
        return;
    }
    const int savedErrno = errno;
    const auto byte = static_cast<unsigned char>(signal);
    if (const int descriptor = noteDescriptor.load(); descriptor >= 0) {
        // Non-blocking: a full pipe already holds a note, and one is all that is needed.
        [[maybe_unused]] const auto written = ::write(descriptor, &byte, 1);
    }
    errno = savedErrno;
}

}  // namespace

PelmQuitSignals::PelmQuitSignals(std::function<void(int signal)> quit, QObject* parent)
    : QObject(parent), quit_(std::move(quit)) {
    if (!quit_) {
        quit_ = [](int) { QCoreApplication::quit(); };
    }
    if (noteDescriptor.load() >= 0) {
        throw std::logic_error("PelmQuitSignals: another object handles the quit signals");
    }
    if (::pipe2(pipe_.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
    noteDescriptor = pipe_[1];
    quitAsked = false;
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &PelmQuitSignals::readNotes);

    struct sigaction action {};
    action.sa_handler = &noteQuitSignal;
    sigemptyset(&action.sa_mask);
    // Child processes, reads and waits go on after a note; only the event loop acts on it.
    action.sa_flags = SA_RESTART;
    for (std::size_t index = 0; index < handledSignals.size(); ++index) {
        ::sigaction(handledSignals[index], &action, &previous_[index]);
    }
}

PelmQuitSignals::~PelmQuitSignals() {
    for (std::size_t index = 0; index < handledSignals.size(); ++index) {
        ::sigaction(handledSignals[index], &previous_[index], nullptr);
    }
    noteDescriptor = -1;
    delete notifier_;
    ::close(pipe_[0]);
    ::close(pipe_[1]);
}

void PelmQuitSignals::readNotes() {
    unsigned char byte = 0;
    int signal = 0;
    while (::read(pipe_[0], &byte, 1) == 1) {
        signal = byte;
    }
    if (signal != 0) {
        quit_(signal);
    }
}

}  // namespace pelm
