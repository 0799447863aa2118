#pragma once

#include <string_view>

namespace dovrel {

// What stands, until the first live values have been read, where a view would show what they say
// (a count of modified tweaks, a score, a mode's progress): nothing that was not read is shown as
// read, not even as the macOS defaults.
struct LiveValuesLoading {
    static constexpr std::string_view textEN = "Reading live macOS preferences…";
    static constexpr std::string_view textTR = "Canlı macOS tercihleri okunuyor…";
    // Where there is room for a word only.
    static constexpr std::string_view shortEN = "Reading…";
    static constexpr std::string_view shortTR = "Okunuyor…";
    // In place of a number.
    static constexpr std::string_view mark = "…";
    // The answer to an action that needs the values (a capture, an export) while they are read.
    static constexpr std::string_view stillReadingEN =
        "The live values are still being read — try again in a moment.";
    static constexpr std::string_view stillReadingTR =
        "Canlı değerler hâlâ okunuyor — birazdan yeniden deneyin.";
};

}  // namespace dovrel
