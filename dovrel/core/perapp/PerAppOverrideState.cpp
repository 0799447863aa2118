/*
 * Maps each override key to its `defaults` key name through the row table and counts the overrides
 * a state holds. kKeyNames lists one name for each case, in the order the enum declares them.
 */
#include "dovrel/core/perapp/PerAppOverrideState.h"

#include "pelmkit/core/text/PelmRawValueTable.h"

#include <utility>

namespace dovrel {

namespace {

constexpr std::array<std::string_view, 4> kKeyNames = {
    "AppleLanguages", "ApplePressAndHoldEnabled", "NSAppSleepDisabled", "NSQuitAlwaysKeepsWindows"};

}  // namespace

const std::array<PerAppOverrideKey, 4>& allPerAppOverrideKeys() {
    static constexpr auto cases = pelm::allCasesOf<PerAppOverrideKey, 4>();
    return cases;
}

std::string_view rawValue(PerAppOverrideKey key) {
    return pelm::rowOf(kKeyNames, key);
}

std::optional<PerAppOverrideKey> perAppOverrideKeyFromRaw(std::string_view raw) {
    return pelm::caseForRaw<PerAppOverrideKey>(kKeyNames, raw);
}

PerAppOverrideState PerAppOverrideState::empty(std::string bundleIdentifier) {
    PerAppOverrideState state;
    state.bundleIdentifier = std::move(bundleIdentifier);
    return state;
}

int PerAppOverrideState::activeOverrideCount() const {
    // An empty language code counts as no override. A Boolean counts whenever it is present, even
    // when false. For example, languageCode "de" with appNapDisabled false gives 2.
    int count = (languageCode && !languageCode->empty()) ? 1 : 0;
    for (const auto& flag : {pressAndHoldEnabled, appNapDisabled, quitAlwaysKeepsWindows}) {
        count += flag.has_value() ? 1 : 0;
    }
    return count;
}

}  // namespace dovrel
