#include "pelmkit/core/credits/PelmLoopbackCancelSignal.h"

#include <fcntl.h>
#include <unistd.h>

namespace pelm {

PelmLoopbackCancelSignal::PelmLoopbackCancelSignal() {
    int ends[2] = {-1, -1};
    // Close-on-exec: the browser opener's child must not keep the pipe; non-blocking: a second
    // fire() on a full pipe must not block the thread that cancels.
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0) {
        readFD_ = ends[0];
        writeFD_ = ends[1];
    }
}

PelmLoopbackCancelSignal::~PelmLoopbackCancelSignal() {
    close();
}

void PelmLoopbackCancelSignal::fire() {
    const std::lock_guard<std::mutex> guard(lock_);
    cancelled_ = true;
    if (writeFD_ != -1) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(writeFD_, &byte, 1);
    }
}

void PelmLoopbackCancelSignal::close() {
    const std::lock_guard<std::mutex> guard(lock_);
    for (int* end : {&readFD_, &writeFD_}) {
        if (*end != -1) {
            ::close(*end);
            *end = -1;
        }
    }
}

bool PelmLoopbackCancelSignal::isCancelled() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return cancelled_;
}

int PelmLoopbackCancelSignal::readFD() const {
    const std::lock_guard<std::mutex> guard(lock_);
    return readFD_;
}

}  // namespace pelm
