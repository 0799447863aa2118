#include "dovrel/core/perapp/PerAppOverrideState.h"

#include <cstddef>
#include <utility>

namespace dovrel {

namespace {

constexpr std::array<std::string_view, 4> kKeyNames = {
    "AppleLanguages", "ApplePressAndHoldEnabled", "NSAppSleepDisabled", "NSQuitAlwaysKeepsWindows"};

}  // namespace

const std::array<PerAppOverrideKey, 4>& allPerAppOverrideKeys() {
    static const std::array<PerAppOverrideKey, 4> cases{
        PerAppOverrideKey::appleLanguages, PerAppOverrideKey::pressAndHoldEnabled,
        PerAppOverrideKey::appNapDisabled, PerAppOverrideKey::quitAlwaysKeepsWindows};
    return cases;
}

std::string_view rawValue(PerAppOverrideKey key) {
    return kKeyNames.at(static_cast<std::size_t>(key));
}

std::optional<PerAppOverrideKey> perAppOverrideKeyFromRaw(std::string_view raw) {
    for (const PerAppOverrideKey key : allPerAppOverrideKeys()) {
        if (rawValue(key) == raw) {
            return key;
        }
    }
    return std::nullopt;
}

PerAppOverrideState PerAppOverrideState::empty(std::string bundleIdentifier) {
    PerAppOverrideState state;
    state.bundleIdentifier = std::move(bundleIdentifier);
    return state;
}

int PerAppOverrideState::activeOverrideCount() const {
    int count = (languageCode && !languageCode->empty()) ? 1 : 0;
    for (const auto& flag : {pressAndHoldEnabled, appNapDisabled, quitAlwaysKeepsWindows}) {
        count += flag.has_value() ? 1 : 0;
    }
    return count;
}

}  // namespace dovrel
