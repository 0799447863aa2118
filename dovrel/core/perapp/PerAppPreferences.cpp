/*
 * Fills a PerAppOverrideState from a libplist dictionary node: the language from the
 * AppleLanguages array, and each of the three Booleans through the parser that reads `defaults`
 * output. Both helpers give nothing when the item is missing, so an absent key leaves its field
 * empty.
 */
#include "dovrel/core/perapp/PerAppPreferences.h"

#include "dovrel/core/engine/DefaultsOutputParsing.h"
#include "dovrel/core/models/TweakValue.h"
#include "pelmkit/core/plist/PelmPlist.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <cstdint>
#include <optional>

namespace dovrel::per_app_preferences {

namespace {

// Only a list made entirely of texts counts, as macOS reads the key.
std::optional<std::string> firstLanguage(plist_t languages) {
    // A non-array value, such as a single string, is not an override.
    if (languages == nullptr || plist_get_node_type(languages) != PLIST_ARRAY) {
        return std::nullopt;
    }
    const std::uint32_t count = plist_array_get_size(languages);
    if (count == 0) {
        return std::nullopt;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        // One non-text item anywhere, as in ["en", 1], throws out the whole list, even though its
        // first item is a text.
        if (plist_get_node_type(plist_array_get_item(languages, index)) != PLIST_STRING) {
            return std::nullopt;
        }
    }
    // Only the first item is kept, so ["  de ", "en"] gives "de". A blank first item gives no
    // override; it does not fall through to the second.
    std::string code =
        pelm::unicode::trimmed(pelm::PelmPlist::stringValue(plist_array_get_item(languages, 0)));
    if (code.empty()) {
        return std::nullopt;
    }
    return code;
}

std::optional<bool> booleanOverride(plist_t dictionary, PerAppOverrideKey key) {
    const plist_t node = pelm::PelmPlist::dictionaryItem(dictionary, std::string(rawValue(key)));
    if (node == nullptr) {
        return std::nullopt;
    }
    return DefaultsOutputParsing::parsePlistObject(node, TweakValueType::boolType()).boolValue();
}

}  // namespace

PerAppOverrideState overrideState(const std::string& bundleIdentifier, plist_t dictionary) {
    PerAppOverrideState state = PerAppOverrideState::empty(bundleIdentifier);
    state.languageCode = firstLanguage(pelm::PelmPlist::dictionaryItem(
        dictionary, std::string(rawValue(PerAppOverrideKey::appleLanguages))));
    // Each field is read on its own, so a rejected language list leaves the Booleans unaffected.
    state.pressAndHoldEnabled = booleanOverride(dictionary, PerAppOverrideKey::pressAndHoldEnabled);
    state.appNapDisabled = booleanOverride(dictionary, PerAppOverrideKey::appNapDisabled);
    state.quitAlwaysKeepsWindows =
        booleanOverride(dictionary, PerAppOverrideKey::quitAlwaysKeepsWindows);
    return state;
}

}  // namespace dovrel::per_app_preferences
