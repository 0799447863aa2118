#pragma once

#include "dovrel/core/models/TweakValue.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace dovrel::cli {

// How a command ends early: thrown by emitError after the message is written, caught by main,
// which returns the status. Unwinding (rather than exiting on the spot) lets every owner flush
// and close what it holds.
struct CommandExit {
    int status = 0;
};

// The frame of the `dovrel` tool: process entry, dispatch, output conventions and the small
// parsers every command shares. A type without instances.
class DovrelCLI {
  public:
    DovrelCLI() = delete;

    // Runs the one command named by the arguments and returns the process exit status: 0 when it
    // finished, 1 for a runtime failure, 2 for a usage error.
    static int main(int argc, const char* const* argv);

    // One compact line of JSON with sorted keys and "\/" for every slash, then a newline, on
    // standard output. Text that is not valid UTF-8 is written with replacement characters;
    // when no output can be produced at all the command fails with status 1 instead of
    // pretending it succeeded.
    static void printJSON(const nlohmann::json& record);
    // Exactly the text printJSON writes, without the newline. Throws nlohmann::json::exception
    // when the record cannot be encoded.
    static std::string encodeJSON(const nlohmann::json& record);

    // Writes the failure (the error record on standard output in JSON mode, "Error: <message>"
    // on standard error otherwise) and ends the command with `exitCode`.
    [[noreturn]] static void emitError(const std::string& message, bool jsonMode, int exitCode);

    // A value typed on the command line, read for a tweak of `type`; nothing when the text is
    // not a value of that type. "unset", "default" and "delete" mean unset for every type.
    static std::optional<TweakValue> parseValue(const std::string& text,
                                                const TweakValueType& type);
    // "true"/"1"/"on"/"yes" and "false"/"0"/"off"/"no" after trimming, in any letter case.
    static std::optional<bool> parseTriBool(const std::string& text);

    // The element after the first `flag` of the options (the arguments before "--"); nothing
    // when the flag is absent or has no value before the end of the options.
    static std::optional<std::string> optionValue(std::string_view flag,
                                                  const std::vector<std::string>& arguments);
    // Whether `flag` is among the options (the arguments before "--").
    static bool hasFlag(std::string_view flag, const std::vector<std::string>& arguments);
    // The operands that are not options, in order. A flag of `flagsWithValues` takes the element
    // after it along; any other element beginning with "-" is an option unless it reads as a
    // number (so "-1" is a value); everything after "--" is an operand.
    static std::vector<std::string> collectPositionals(
        const std::vector<std::string>& arguments, const std::set<std::string>& flagsWithValues);

    // "v<short version> (<build>)" of the application bundle the tool lives in, else of the
    // tool's own bundle, with the fallbacks "1.0.0" and "100".
    static std::string resolvedBundleVersion(const char* programPath);

    // The 17 lines of the help text joined by newlines, without a final newline.
    static std::string usageText();

    // The end of the options in a list of operands.
    static constexpr std::string_view endOfOptions = "--";
};

}  // namespace dovrel::cli
