#include "dovrel/core/models/WarningSink.h"

#include <cstdio>
#include <utility>

namespace dovrel {

WarningSink standardErrorWarningSink(std::string prefix) {
    return [prefix = std::move(prefix)](const std::string& message) {
        writeWarningToStandardError(prefix, message);
    };
}

void writeWarningToStandardError(std::string_view prefix, std::string_view message) {
    // One write for the whole line, so that warnings of several threads never interleave.
    std::string line;
    line.reserve(prefix.size() + message.size() + 1);
    line.append(prefix).append(message).push_back('\n');
    std::fwrite(line.data(), 1, line.size(), stderr);
}

}  // namespace dovrel
