#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace dovrel::cli {

// How a command ends early: thrown by CommandOutput::emitError after the message is written,
// caught by the tool's entry, which returns the status. Unwinding (rather than exiting on the
// spot) lets every owner flush and close what it holds.
struct CommandExit {
    int status = 0;
};

// The output conventions of the `dovrel` tool, shared by its frame and its commands.
namespace CommandOutput {

// Writes `text` to standard output as it is.
void writeStandardOutput(std::string_view text);
// Writes `text` to standard error as it is.
void writeStandardError(std::string_view text);
// Writes one warning line ("Warning: <message>") to standard error.
void writeWarning(std::string_view message);

// One compact line of JSON with sorted keys and "\/" for every slash, then a newline, on standard
// output. Text that is not valid UTF-8 is written with replacement characters; when no output can
// be produced at all the command fails with status 1 instead of pretending it succeeded.
void printJSON(const nlohmann::json& record);
// Exactly the text printJSON writes, without the newline. Throws nlohmann::json::exception when
// the record cannot be encoded.
std::string encodeJSON(const nlohmann::json& record);

// Writes the failure (the error record on standard output in JSON mode, "Error: <message>" on
// standard error otherwise, with every control in the message escaped, so that the one line
// stays one and steers no terminal) and ends the command with `exitCode`.
[[noreturn]] void emitError(const std::string& message, bool jsonMode, int exitCode);

}  // namespace CommandOutput
}  // namespace dovrel::cli
