/*
 * Resolves a string setting from three sources in a fixed order of priority. A value that is blank
 * after trimming counts as not given.
 */
#include "pelmkit/core/system/PelmConfiguredSetting.h"

#include "pelmkit/core/system/PelmUserDefaults.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <cstdlib>

namespace pelm {

std::optional<std::string> environmentValue(std::string_view name) {
    // The name is copied to gain the terminating NUL a string_view lacks. The result is copied at
    // once, since the storage getenv returns may change with later changes to the environment.
    const char* value = std::getenv(std::string(name).c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

std::optional<std::string> configuredSetting(const std::optional<std::string>& override,
                                             std::string_view environmentVariable,
                                             std::string_view defaultsKey) {
    // Example: "  " trims to empty and counts as absent, so the next source is tried; " dark "
    // yields "dark".
    const auto nonBlank = [](const std::optional<std::string>& candidate) {
        std::optional<std::string> trimmed =
            candidate ? std::optional(unicode::trimmed(*candidate)) : std::nullopt;
        return trimmed && !trimmed->empty() ? trimmed : std::nullopt;
    };
    if (std::optional<std::string> value = nonBlank(override)) {
        return value;
    }
    if (std::optional<std::string> value = nonBlank(environmentValue(environmentVariable))) {
        return value;
    }
    return nonBlank(PelmUserDefaults::standardString(std::string(defaultsKey)));
}

}  // namespace pelm
