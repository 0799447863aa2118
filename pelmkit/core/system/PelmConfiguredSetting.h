#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// The value of the environment variable `name`; absent when it is not set (a set but empty
// variable is present).
std::optional<std::string> environmentValue(std::string_view name);

// A setting that a caller, the environment and the user's defaults may each give, in that order:
// the first of `override`, the variable `environmentVariable` and the standard user default
// under `defaultsKey` that is not blank, trimmed of white space; absent when none is.
std::optional<std::string> configuredSetting(const std::optional<std::string>& override,
                                             std::string_view environmentVariable,
                                             std::string_view defaultsKey);

}  // namespace pelm
