#pragma once

#include <mutex>

namespace pelm {

// Ends a loopback wait at once from any thread: fire() sets the flag, which is the authority,
// and writes a byte to a pipe whose read end the wait polls, so that it wakes without waiting
// for its next time-out. Without a pipe (it could not be opened) the flag alone still works, at
// the wait's next wake-up. A fired signal stays fired.
class PelmLoopbackCancelSignal {
  public:
    PelmLoopbackCancelSignal();
    ~PelmLoopbackCancelSignal();
    PelmLoopbackCancelSignal(const PelmLoopbackCancelSignal&) = delete;
    PelmLoopbackCancelSignal& operator=(const PelmLoopbackCancelSignal&) = delete;

    // Safe at any time, also after close() (then only the flag is set).
    void fire();
    // Closes both ends of the pipe.
    void close();

    bool isCancelled() const;
    // The pipe's read end to poll, -1 when there is none.
    int readFD() const;

  private:
    mutable std::mutex lock_;
    int readFD_ = -1;
    int writeFD_ = -1;
    bool cancelled_ = false;
};

}  // namespace pelm
