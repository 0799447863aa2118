#include "dovrel/cli/ArgumentParsing.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <iterator>
#include <system_error>

namespace dovrel::cli::ArgumentParsing {
namespace {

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
    return std::find(arguments.begin(), arguments.end(), endOfOptions);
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
    std::string digits = negative ? "-" : "";
    digits.append(magnitude);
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

}  // namespace

std::optional<std::string> optionValue(std::string_view flag,
                                       const std::vector<std::string>& arguments) {
    const auto end = endOfOptionsIn(arguments);
    const auto found = std::find(arguments.begin(), end, flag);
    if (found == end || std::next(found) == end) {
        return std::nullopt;
    }
    return *std::next(found);
}

bool hasFlag(std::string_view flag, const std::vector<std::string>& arguments) {
    const auto end = endOfOptionsIn(arguments);
    return std::find(arguments.begin(), end, flag) != end;
}

std::vector<std::string> collectPositionals(const std::vector<std::string>& arguments,
                                            const std::set<std::string>& flagsWithValues) {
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

std::optional<TweakValue> parseValue(const std::string& text, const TweakValueType& type) {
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

std::optional<bool> parseTriBool(const std::string& text) {
    const std::string normalized = pelm::unicode::lowercased(pelm::unicode::trimmed(text));
    if (isOneOf(normalized, {"true", "1", "on", "yes"})) {
        return true;
    }
    if (isOneOf(normalized, {"false", "0", "off", "no"})) {
        return false;
    }
    return std::nullopt;
}

}  // namespace dovrel::cli::ArgumentParsing
