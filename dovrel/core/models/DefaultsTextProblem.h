#pragma once

#include "dovrel/core/models/TweakValue.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// Why a text cannot be written as one argument of `defaults write`. Every value the system
// stores (a profile, a snapshot, a change record) may later travel that road, so a text that
// cannot is refused where it enters instead of being kept and failing, or worse, being written
// cut short, later.
enum class DefaultsTextProblem {
    // A program's arguments end at their first NUL: the key would get a shortened text while
    // the history and the exported files kept the whole one.
    containsNul,
    // Linux refuses to start a program with one argument of 128 KiB or more (MAX_ARG_STRLEN),
    // and the whole command line is limited as well; a longer value could never be applied.
    tooLong,
    // Bytes that are not UTF-8 cannot be kept in the baseline, the history or a profile, whose
    // JSON holds text only: the change would fail half made, its original already saved.
    notUTF8,
};

// Bytes of UTF-8. Half of what one argument can carry: room for what the system adds to a
// value on the way (a home folder in front of a "~/"), and far beyond any real setting.
inline constexpr std::size_t kMaximumDefaultsTextLength = 64 * 1024;

std::optional<DefaultsTextProblem> defaultsTextProblem(std::string_view text);
// The problem of a string value; nothing for every other kind of value.
std::optional<DefaultsTextProblem> defaultsTextProblem(const TweakValue& value);

// A sentence that names the tweak and the problem, for the messages of the engine's and the
// imports' refusals; in the current interface language unless one is given.
std::string describeDefaultsTextProblem(DefaultsTextProblem problem, std::string_view tweakId,
                                        std::optional<pelm::PelmLanguage> language = std::nullopt);

}  // namespace dovrel
