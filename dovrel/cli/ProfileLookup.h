#pragma once

#include "dovrel/cli/Invocation.h"
#include "dovrel/core/models/TweakProfile.h"

#include <optional>
#include <string>

namespace dovrel::cli {

// Which kind of profile wins when a built-in and a custom profile answer to the same name:
// applying and scripting prefer the built-in one, exporting prefers the user's own.
enum class ProfileOrder { builtInFirst, customFirst };

// A profile by id or alias (trimmed, any letter case), built-in or custom.
std::optional<TweakProfile> findProfile(Invocation& invocation, const std::string& reference,
                                        ProfileOrder order);

}  // namespace dovrel::cli
