#include "pelmkit/ui/frame/PelmQuitSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <optional>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace pelm {

namespace {

using Clock = std::chrono::steady_clock;

// What the handler may touch: lock-free atomics and a few system calls.
std::atomic<int> noteDescriptor{-1};
std::atomic<int> watchDescriptor{-1};
std::atomic<bool> quitAsked{false};

// The watchdog's notes besides the signal's number, which no handled signal has.
constexpr unsigned char kQuitBegun = 0xFE;
constexpr unsigned char kQuitEnded = 0xFF;

void note(int descriptor, unsigned char byte) {
    if (descriptor >= 0) {
        // Non-blocking: a full pipe already holds notes enough.
        [[maybe_unused]] const auto written = ::write(descriptor, &byte, 1);
    }
}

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
    // The watchdog first: the event loop's note that the quit has begun must come after this.
    note(watchDescriptor.load(), byte);
    note(noteDescriptor.load(), byte);
    errno = savedErrno;
}

void openPipe(std::array<int, 2>& ends) {
    if (::pipe2(ends.data(), O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::system_error(errno, std::generic_category(), "pipe2");
    }
}

}  // namespace

PelmQuitSignals::PelmQuitSignals(std::function<void(int signal)> quit,
                                 std::function<void()> lastWords, Patience patience,
                                 QObject* parent)
    : QObject(parent),
      quit_(std::move(quit)),
      lastWords_(std::move(lastWords)),
      patience_(patience) {
    if (!quit_) {
        quit_ = [](int) { QCoreApplication::quit(); };
    }
    if (noteDescriptor.load() >= 0) {
        throw std::logic_error("PelmQuitSignals: another object handles the quit signals");
    }
    openPipe(pipe_);
    try {
        openPipe(watchPipe_);
    } catch (...) {
        ::close(pipe_[0]);
        ::close(pipe_[1]);
        throw;
    }
    noteDescriptor = pipe_[1];
    watchDescriptor = watchPipe_[1];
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
    watchdog_ = std::thread([this] { watch(); });
}

PelmQuitSignals::~PelmQuitSignals() {
    for (std::size_t index = 0; index < handledSignals.size(); ++index) {
        ::sigaction(handledSignals[index], &previous_[index], nullptr);
    }
    noteDescriptor = -1;
    watchDescriptor = -1;
    note(watchPipe_[1], kQuitEnded);
    watchdog_.join();
    delete notifier_;
    for (const int descriptor : {pipe_[0], pipe_[1], watchPipe_[0], watchPipe_[1]}) {
        ::close(descriptor);
    }
}

void PelmQuitSignals::readNotes() {
    unsigned char byte = 0;
    int signal = 0;
    while (::read(pipe_[0], &byte, 1) == 1) {
        signal = byte;
    }
    if (signal != 0) {
        note(watchPipe_[1], kQuitBegun);
        quit_(signal);
    }
}

// Asleep until a signal comes; then the quit has its two spans of patience, each from the last
// step it took.
void PelmQuitSignals::watch() {
    int signal = 0;
    auto deadline = Clock::time_point::max();
    for (;;) {
        const std::optional<unsigned char> heard = nextWatchNote(deadline);
        if (!heard) {
            endNow(signal != 0 ? signal : SIGTERM);
        }
        if (*heard == kQuitEnded) {
            return;
        }
        if (*heard == kQuitBegun) {
            deadline = Clock::now() + patience_.toEnd;
        } else if (signal == 0) {
            signal = *heard;
            deadline = Clock::now() + patience_.toBegin;
        }
    }
}

std::optional<unsigned char> PelmQuitSignals::nextWatchNote(Clock::time_point deadline) const {
    for (;;) {
        int timeout = -1;
        if (deadline != Clock::time_point::max()) {
            const auto left =
                std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) {
                return std::nullopt;
            }
            timeout = static_cast<int>(std::min<long long>(left, INT_MAX));
        }
        pollfd readable{watchPipe_[0], POLLIN, 0};
        if (::poll(&readable, 1, timeout) > 0) {
            unsigned char byte = 0;
            if (::read(watchPipe_[0], &byte, 1) == 1) {
                return byte;
            }
        }
        // A time-out, a signal handled on this thread, a note read elsewhere: look again.
    }
}

void PelmQuitSignals::endNow(int signal) {
    if (lastWords_) {
        lastWords_();
    }
    // By the signal, as its default action would have ended the process: the session sees the
    // end it asked for.
    ::signal(signal, SIG_DFL);
    sigset_t only{};
    sigemptyset(&only);
    sigaddset(&only, signal);
    ::pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(signal);
    ::_exit(128 + signal);
}

}  // namespace pelm
