#pragma once

#include <QObject>

#include <array>
#include <csignal>
#include <functional>

class QSocketNotifier;

namespace pelm {

// Quits the application the way its Quit entry does when the session asks it to end: SIGTERM (a
// logout, a shutdown, `kill`), SIGHUP (the terminal it was started from went away) and SIGINT
// (Control-C). Without this their default action ends the process on the spot, skipping every
// clean-up. The handler only notes the signal in a pipe; the event loop reads it and calls `quit`.
// A second of these signals ends the process at once, by that signal, as it would have without
// this object: a quit that hangs can always be cut short.
//
// One object at a time; while it lives it owns the three signals' handling, and when it ends
// their earlier handling comes back. Made and destroyed on the GUI thread, after the application
// object.
class PelmQuitSignals : public QObject {
    Q_OBJECT

  public:
    static constexpr std::array<int, 3> handledSignals{SIGTERM, SIGINT, SIGHUP};

    // Without `quit`: QCoreApplication::quit().
    explicit PelmQuitSignals(std::function<void(int signal)> quit = {}, QObject* parent = nullptr);
    ~PelmQuitSignals() override;

    PelmQuitSignals(const PelmQuitSignals&) = delete;
    PelmQuitSignals& operator=(const PelmQuitSignals&) = delete;

  private:
    void readNotes();

    std::function<void(int signal)> quit_;
    std::array<int, 2> pipe_{-1, -1};
    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, handledSignals.size()> previous_{};
};

}  // namespace pelm
