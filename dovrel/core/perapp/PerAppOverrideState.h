#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// The four values an application may carry in its own defaults domain to differ from the
// system-wide setting. The raw value is the defaults key.
enum class PerAppOverrideKey {
    appleLanguages,
    pressAndHoldEnabled,
    appNapDisabled,
    quitAlwaysKeepsWindows
};

const std::array<PerAppOverrideKey, 4>& allPerAppOverrideKeys();
// "AppleLanguages", "ApplePressAndHoldEnabled", "NSAppSleepDisabled", "NSQuitAlwaysKeepsWindows".
std::string_view rawValue(PerAppOverrideKey key);
// Exact and case-sensitive.
std::optional<PerAppOverrideKey> perAppOverrideKeyFromRaw(std::string_view raw);

// One application's overrides, in memory only. An absent field means no override.
struct PerAppOverrideState {
    std::string bundleIdentifier;             // also the application's defaults domain
    std::optional<std::string> languageCode;  // first entry of AppleLanguages, trimmed
    std::optional<bool> pressAndHoldEnabled;
    std::optional<bool> appNapDisabled;
    std::optional<bool> quitAlwaysKeepsWindows;

    static PerAppOverrideState empty(std::string bundleIdentifier);

    // 1 for a present, non-empty language code plus 1 for each present Boolean (0 to 4).
    int activeOverrideCount() const;
    bool hasAnyOverride() const { return activeOverrideCount() > 0; }

    friend bool operator==(const PerAppOverrideState&, const PerAppOverrideState&) = default;
};

}  // namespace dovrel
