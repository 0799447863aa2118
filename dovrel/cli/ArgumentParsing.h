#pragma once

#include "dovrel/core/models/TweakValue.h"

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// The small parsers every command of the `dovrel` tool shares: options and operands of the
// command line, and the values typed there. They know nothing of the tool's frame or output.
namespace dovrel::cli::ArgumentParsing {

// The end of the options in a list of operands.
inline constexpr std::string_view endOfOptions = "--";

// The element after the first `flag` of the options (the arguments before "--"); nothing when the
// flag is absent or has no value before the end of the options.
std::optional<std::string> optionValue(std::string_view flag,
                                       const std::vector<std::string>& arguments);
// Whether `flag` is among the options (the arguments before "--").
bool hasFlag(std::string_view flag, const std::vector<std::string>& arguments);
// The operands that are not options, in order. A flag of `flagsWithValues` takes the element
// after it along; any other element beginning with "-" is an option unless it reads as a number
// (so "-1" is a value); everything after "--" is an operand.
std::vector<std::string> collectPositionals(const std::vector<std::string>& arguments,
                                            const std::set<std::string>& flagsWithValues);

// A value typed on the command line, read for a tweak of `type`; nothing when the text is not a
// value of that type. "unset", "default" and "delete" mean unset for every type.
std::optional<TweakValue> parseValue(const std::string& text, const TweakValueType& type);
// "true"/"1"/"on"/"yes" and "false"/"0"/"off"/"no" after trimming, in any letter case.
std::optional<bool> parseTriBool(const std::string& text);

}  // namespace dovrel::cli::ArgumentParsing
