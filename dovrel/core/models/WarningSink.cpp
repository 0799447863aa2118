#include "dovrel/core/models/WarningSink.h"

#include "pelmkit/core/text/PelmTerminalText.h"

#include <cstdio>
#include <utility>

namespace dovrel {

WarningSink standardErrorWarningSink(std::string prefix) {
    return [prefix = std::move(prefix)](const std::string& message) {
        writeWarningToStandardError(prefix, message);
    };
}

void writeWarningToStandardError(std::string_view prefix, std::string_view message) {
    // One write for the whole line, so that warnings of several threads never interleave. A
    // warning may quote a file or a value: its controls are escaped, so it stays one line and
    // steers no terminal.
    std::string line(prefix);
    line.append(pelm::terminal::escapedControls(message)).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace dovrel
