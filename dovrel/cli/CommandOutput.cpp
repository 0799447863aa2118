#include "dovrel/cli/CommandOutput.h"

#include "dovrel/core/models/WarningSink.h"
#include "pelmkit/core/text/PelmTerminalText.h"

#include <cstdio>
#include <exception>

namespace dovrel::cli::CommandOutput {

void writeStandardOutput(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void writeStandardError(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stderr);
}

void writeWarning(std::string_view message) {
    writeWarningToStandardError("Warning: ", message);
}

std::string encodeJSON(const nlohmann::json& record) {
    const std::string compact =
        record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // A slash occurs only inside strings, and never as part of an escape sequence.
    std::string escaped;
    escaped.reserve(compact.size() + 16);
    for (const char character : compact) {
        if (character == '/') {
            escaped += "\\/";
        } else {
            escaped += character;
        }
    }
    return pelm::terminal::jsonWithSteeringEscaped(escaped);
}

void printJSON(const nlohmann::json& record) {
    std::string line;
    try {
        line = encodeJSON(record);
    } catch (const std::exception& error) {
        writeStandardError("Error: Could not encode the JSON output: " +
                           pelm::terminal::escapedControls(error.what()) + "\n");
        throw CommandExit{1};
    }
    writeStandardOutput(line + "\n");
}

void emitError(const std::string& message, bool jsonMode, int exitCode) {
    if (jsonMode) {
        printJSON(nlohmann::json{{"ok", false}, {"error", message}, {"summary", message}});
    } else {
        writeStandardError("Error: " + pelm::terminal::escapedControls(message) + "\n");
    }
    throw CommandExit{exitCode};
}

}  // namespace dovrel::cli::CommandOutput
