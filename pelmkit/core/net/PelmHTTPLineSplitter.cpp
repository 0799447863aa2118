/*
 * feed() carries an unfinished line in pending_ from one piece to the next and hands each line to
 * the handler as soon as its break arrives. finish() must be called once at the end, so that a
 * last line with no break after it is still handed on.
 */
#include "pelmkit/core/net/PelmHTTPLineSplitter.h"

#include "pelmkit/core/net/PelmHTTPSession.h"

#include <utility>

namespace pelm {

PelmHTTPLineSplitter::PelmHTTPLineSplitter(std::size_t maximumLineSize, LineHandler onLine)
    : maximumLineSize_(maximumLineSize), onLine_(std::move(onLine)) {}

void PelmHTTPLineSplitter::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        // The LF of a CR LF pair whose CR ended the previous piece.
        if (pendingCarriageReturn_) {
            pendingCarriageReturn_ = false;
            if (bytes.front() == '\n') {
                bytes.remove_prefix(1);
                continue;
            }
        }
        const std::size_t lineBreak = bytes.find_first_of("\r\n");
        if (lineBreak == std::string_view::npos) {
            append(bytes);
            return;
        }
        append(bytes.substr(0, lineBreak));
        emitLine();
        if (bytes[lineBreak] == '\r') {
            if (lineBreak + 1 < bytes.size()) {
                // Both bytes of a CR LF pair are dropped at once: for "a\r\nb" lineBreak is 1, so
                // three bytes go and "b" is left.
                bytes.remove_prefix(lineBreak + (bytes[lineBreak + 1] == '\n' ? 2 : 1));
                continue;
            }
            // A CR that ends the piece may be half of a CR LF pair. The flag lets the next feed()
            // skip its LF instead of emitting an empty line.
            pendingCarriageReturn_ = true;
        }
        bytes.remove_prefix(lineBreak + 1);
    }
}

void PelmHTTPLineSplitter::finish() {
    if (!pending_.empty()) {
        emitLine();
    }
}

void PelmHTTPLineSplitter::append(std::string_view bytes) {
    // The cap counts the line so far plus the new bytes. pending_ is emptied before the throw.
    if (pending_.size() + bytes.size() > maximumLineSize_) {
        pending_.clear();
        throw PelmHTTPTransferError("A streamed line is longer than " +
                                    std::to_string(maximumLineSize_) + " bytes");
    }
    pending_.append(bytes);
}

void PelmHTTPLineSplitter::emitLine() {
    // exchange empties pending_ before the handler runs, so the next line starts empty even if the
    // handler throws.
    const std::string line = std::exchange(pending_, {});
    onLine_(line);
}

}  // namespace pelm
