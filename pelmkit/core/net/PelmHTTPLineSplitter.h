#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace pelm {

// Cuts a streamed body into lines, whatever the pieces it arrives in: a line may be split
// anywhere, inside a UTF-8 sequence too, and a CR LF pair may be split between two pieces. A
// line ends at LF, CR or CR LF; the break is not part of it. A line longer than the cap throws
// PelmHTTPTransferError instead of growing without bound when a peer never ends its line.
class PelmHTTPLineSplitter {
  public:
    using LineHandler = std::function<void(std::string_view line)>;

    PelmHTTPLineSplitter(std::size_t maximumLineSize, LineHandler onLine);

    void feed(std::string_view bytes);
    // At the end of the body: the last line, when it has no break after it.
    void finish();

  private:
    void append(std::string_view bytes);
    void emitLine();

    std::size_t maximumLineSize_;
    LineHandler onLine_;
    std::string pending_;
    bool pendingCarriageReturn_ = false;
};

}  // namespace pelm
