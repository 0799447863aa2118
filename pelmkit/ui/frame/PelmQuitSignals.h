#pragma once

#include <QObject>

#include <array>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <thread>

class QSocketNotifier;

namespace pelm {

// How long the quit that PelmQuitSignals starts may take, step by step.
struct PelmQuitPatience {
    // From the signal until the event loop starts the quit.
    std::chrono::milliseconds toBegin{std::chrono::seconds(5)};
    // From the start of the quit until it has finished.
    std::chrono::milliseconds toEnd{std::chrono::seconds(20)};
};

// Quits the application the way its Quit entry does when the session asks it to end: SIGTERM (a
// logout, a shutdown, `kill`), SIGHUP (the terminal it was started from went away) and SIGINT
// (Control-C). Without this their default action ends the process on the spot, skipping every
// clean-up. The handler only notes the signal in a pipe; the event loop reads it and calls `quit`.
// A second of these signals ends the process at once, by that signal, as it would have without
// this object: a quit that hangs can always be cut short.
//
// The session's first signal is never left waiting on the GUI thread either: a watchdog thread
// gives the event loop `toBegin` to start the quit and the quit `toEnd` to finish (this object
// destroyed). When either runs out the GUI thread cannot quit (it is stuck, or far too busy), so
// the watchdog says `lastWords` on its own thread and ends the process by the signal.
//
// One object at a time; while it lives it owns the three signals' handling, and when it ends
// their earlier handling comes back. Made and destroyed on the GUI thread, after the application
// object.
class PelmQuitSignals : public QObject {
    Q_OBJECT

  public:
    static constexpr std::array<int, 3> handledSignals{SIGTERM, SIGINT, SIGHUP};

    using Patience = PelmQuitPatience;

    // Without `quit`: QCoreApplication::quit(). `lastWords` runs on the watchdog's thread, while
    // the GUI thread may be anywhere: it touches only what is safe from any thread.
    explicit PelmQuitSignals(std::function<void(int signal)> quit = {},
                             std::function<void()> lastWords = {}, Patience patience = {},
                             QObject* parent = nullptr);
    ~PelmQuitSignals() override;

    PelmQuitSignals(const PelmQuitSignals&) = delete;
    PelmQuitSignals& operator=(const PelmQuitSignals&) = delete;

  private:
    void readNotes();
    void watch();
    // The watchdog's next note (a signal's number, the quit begun or ended); none once
    // `deadline` has passed.
    std::optional<unsigned char> nextWatchNote(
        std::chrono::steady_clock::time_point deadline) const;
    [[noreturn]] void endNow(int signal);

    std::function<void(int signal)> quit_;
    std::function<void()> lastWords_;
    Patience patience_;
    std::array<int, 2> pipe_{-1, -1};
    std::array<int, 2> watchPipe_{-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, handledSignals.size()> previous_{};
    std::thread watchdog_;
};

}  // namespace pelm
