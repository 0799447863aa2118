#include "dovrel/cli/DovrelCLI.h"

#include "dovrel/cli/CommandTable.h"
#include "dovrel/cli/Invocation.h"
#include "pelmkit/core/version/PelmAppVersion.h"
#include "pelmkit/core/version/PelmBundle.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <system_error>

namespace dovrel::cli {
namespace {

constexpr std::array<std::string_view, 17> kUsageLines = {
    "Dovrel CLI (dovrel) — Headless macOS System Defaults & Profiles CLI",
    "",
    "USAGE:",
    "  dovrel list [--category "
    "<dock|finder|screenshots|windows|appearance|input|menubar|performance|privacy|apps|developer|"
    "system>] [--json]",
    "  dovrel profiles | modes [--json]",
    "  dovrel get <tweak-id> [--json]",
    "  dovrel set <tweak-id> <value|unset> [--restart] [--json]",
    "  dovrel rollback <tweak-id> [--json]",
    "  dovrel mode <defaults|recommended|pro-performance|ultra-producer> [--restart] [--json]",
    "  dovrel apply-profile <profile-id> [--restart] [--json]",
    "  dovrel audit [--apply] [--restart] [--include-protected] [--json]",
    "  dovrel export-script <profile-id> [--rollback] [--json]",
    "  dovrel export-profile <profile-id>",
    "  dovrel import-profile <profile.json> [--json]",
    "  dovrel per-app <bundle-id> [--lang <code|default>] [--key-repeat <on|off|default>] "
    "[--no-app-nap <on|off|default>] [--keep-windows <on|off|default>] [--reset] [--json]",
    "  dovrel hot-corners [--tl <action[:cmd|opt|ctrl|shift]>] [--tr ...] [--bl ...] [--br ...] "
    "[--clear] [--restart] [--json]",
    "  dovrel --version",
};

bool isDigit(char character) {
    return std::isdigit(static_cast<unsigned char>(character)) != 0;
}

// A negative number typed as a value ("-1", "-0.5", "-.5") must reach the command as an operand;
// the catalog has options whose only spelling is negative.
bool looksLikeNegativeNumber(std::string_view text) {
    if (text.size() < 2 || text[0] != '-') {
        return false;
    }
    if (isDigit(text[1])) {
        return true;
    }
    return text[1] == '.' && text.size() > 2 && isDigit(text[2]);
}

// The arguments up to the first "--": the part in which options are looked for.
std::vector<std::string>::const_iterator endOfOptionsIn(const std::vector<std::string>& arguments) {
    return std::find(arguments.begin(), arguments.end(), DovrelCLI::endOfOptions);
}

bool isOneOf(std::string_view text, std::initializer_list<std::string_view> words) {
    return std::find(words.begin(), words.end(), text) != words.end();
}

std::optional<TweakValue> parseInteger(const std::string& text) {
    std::string_view magnitude = text;
    const bool negative = !magnitude.empty() && magnitude.front() == '-';
    if (!magnitude.empty() && (magnitude.front() == '+' || negative)) {
        magnitude.remove_prefix(1);
    }
    if (magnitude.empty() || !std::all_of(magnitude.begin(), magnitude.end(), isDigit)) {
        return std::nullopt;
    }
    const std::string digits = (negative ? "-" : "") + std::string(magnitude);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;  // out of the 64-bit range
    }
    return TweakValue::makeInt(value);
}

std::optional<TweakValue> parseFloat(const std::string& text) {
    // strtod would skip leading blanks; a value typed with them is not a number as typed.
    if (text.empty() || std::isspace(static_cast<unsigned char>(text.front())) != 0) {
        return std::nullopt;
    }
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end != text.c_str() + text.size()) {
        return std::nullopt;
    }
    return TweakValue::makeFloat(value);
}

std::optional<TweakValue> parseChoice(const std::string& text,
                                      const std::vector<TweakOption>& options) {
    const std::string folded = pelm::unicode::lowercased(text);
    for (const TweakOption& option : options) {
        if (pelm::unicode::lowercased(option.id) == folded ||
            pelm::unicode::lowercased(option.value.compactDisplay()) == folded) {
            return option.value;
        }
    }
    // The engine's validation refuses it with its own message.
    return TweakValue::makeString(text);
}

std::string describeFailure(const std::exception& error) {
    if (const auto* fileError = dynamic_cast<const std::filesystem::filesystem_error*>(&error)) {
        std::string message = fileError->code().message();
        if (!fileError->path1().empty()) {
            message += ": " + fileError->path1().string();
        }
        return message;
    }
    return error.what();
}

// Anything printed that never reached the terminal or file is a failure, not a success.
int finishOutput(int status) {
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0) {
        std::fputs("Error: Could not write to standard output.\n", stderr);
        return status == 0 ? 1 : status;
    }
    return status;
}

void runCommand(Invocation& invocation) {
    const Command* command = findCommand(invocation.command());
    if (command == nullptr) {
        invocation.fail("Unknown command '" + invocation.command() + "'. Run `dovrel --help`.", 2);
    }
    command->execute(invocation);
}

}  // namespace

int DovrelCLI::main(int argc, const char* const* argv) {
    std::vector<std::string> arguments;
    for (int index = 1; index < argc; ++index) {
        arguments.emplace_back(argv[index]);
    }
    if (arguments.empty()) {
        writeStandardOutput(usageText() + "\n");
        return finishOutput(0);
    }
    const std::string programPath = argc > 0 && argv[0] != nullptr ? argv[0] : "";
    bool jsonMode = false;
    try {
        Invocation invocation(programPath, std::move(arguments));
        jsonMode = invocation.jsonMode();
        runCommand(invocation);
        return finishOutput(0);
    } catch (const CommandExit& exit) {
        return finishOutput(exit.status);
    } catch (const std::exception& error) {
        try {
            emitError(describeFailure(error), jsonMode, 1);
        } catch (const CommandExit& exit) {
            return finishOutput(exit.status);
        }
    }
    return finishOutput(1);
}

std::string DovrelCLI::encodeJSON(const nlohmann::json& record) {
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
    return escaped;
}

void DovrelCLI::printJSON(const nlohmann::json& record) {
    std::string line;
    try {
        line = encodeJSON(record);
    } catch (const std::exception& error) {
        std::fputs(("Error: Could not encode the JSON output: " + std::string(error.what()) + "\n")
                       .c_str(),
                   stderr);
        throw CommandExit{1};
    }
    writeStandardOutput(line + "\n");
}

void DovrelCLI::emitError(const std::string& message, bool jsonMode, int exitCode) {
    if (jsonMode) {
        printJSON(nlohmann::json{{"ok", false}, {"error", message}, {"summary", message}});
    } else {
        std::fputs(("Error: " + message + "\n").c_str(), stderr);
    }
    throw CommandExit{exitCode};
}

std::optional<TweakValue> DovrelCLI::parseValue(const std::string& text,
                                                const TweakValueType& type) {
    const std::string normalized = pelm::unicode::lowercased(pelm::unicode::trimmed(text));
    if (isOneOf(normalized, {"unset", "default", "delete"})) {
        return TweakValue::makeUnset();
    }
    switch (type.kind()) {
        case TweakValueType::Kind::boolean:
            if (const std::optional<bool> flag = parseTriBool(text)) {
                return TweakValue::makeBool(*flag);
            }
            return std::nullopt;
        case TweakValueType::Kind::integer:
            return parseInteger(text);
        case TweakValueType::Kind::floating:
            return parseFloat(text);
        case TweakValueType::Kind::string:
            return TweakValue::makeString(text);
        case TweakValueType::Kind::choice:
            return parseChoice(text, type.options());
    }
    return std::nullopt;
}

std::optional<bool> DovrelCLI::parseTriBool(const std::string& text) {
    const std::string normalized = pelm::unicode::lowercased(pelm::unicode::trimmed(text));
    if (isOneOf(normalized, {"true", "1", "on", "yes"})) {
        return true;
    }
    if (isOneOf(normalized, {"false", "0", "off", "no"})) {
        return false;
    }
    return std::nullopt;
}

std::optional<std::string> DovrelCLI::optionValue(std::string_view flag,
                                                  const std::vector<std::string>& arguments) {
    const auto end = endOfOptionsIn(arguments);
    const auto found = std::find(arguments.begin(), end, flag);
    if (found == end || std::next(found) == end) {
        return std::nullopt;
    }
    return *std::next(found);
}

bool DovrelCLI::hasFlag(std::string_view flag, const std::vector<std::string>& arguments) {
    const auto end = endOfOptionsIn(arguments);
    return std::find(arguments.begin(), end, flag) != end;
}

std::vector<std::string> DovrelCLI::collectPositionals(
    const std::vector<std::string>& arguments, const std::set<std::string>& flagsWithValues) {
    std::vector<std::string> positionals;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == endOfOptions) {
            positionals.insert(positionals.end(), arguments.begin() + static_cast<long>(index) + 1,
                               arguments.end());
            break;
        }
        if (flagsWithValues.count(argument) != 0) {
            // The flag's value goes with it, unless the options end there.
            if (index + 1 < arguments.size() && arguments[index + 1] != endOfOptions) {
                ++index;
            }
            continue;
        }
        if (!argument.empty() && argument.front() == '-' && !looksLikeNegativeNumber(argument)) {
            continue;
        }
        positionals.push_back(argument);
    }
    return positionals;
}

std::string DovrelCLI::resolvedBundleVersion(const char* programPath) {
    const auto versionOf = [](const pelm::PelmBundle& bundle) {
        return pelm::PelmAppVersion::current(bundle, "1.0.0", "100").detailedDisplay();
    };
    if (programPath != nullptr && *programPath != '\0') {
        std::error_code error;
        const std::filesystem::path resolved = std::filesystem::canonical(programPath, error);
        if (!error) {
            const pelm::PelmBundle bundle = pelm::PelmBundle::forExecutable(resolved);
            if (bundle.bundlePath() && std::filesystem::is_directory(*bundle.bundlePath(), error)) {
                return versionOf(bundle);
            }
        }
    }
    return versionOf(pelm::PelmBundle::main());
}

std::string DovrelCLI::usageText() {
    std::string text;
    for (std::size_t index = 0; index < kUsageLines.size(); ++index) {
        if (index > 0) {
            text += '\n';
        }
        text += kUsageLines[index];
    }
    return text;
}

}  // namespace dovrel::cli
