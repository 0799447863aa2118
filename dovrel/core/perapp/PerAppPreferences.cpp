#include "dovrel/core/perapp/PerAppPreferences.h"

#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/models/TweakValue.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace dovrel::per_app_preferences {

namespace {

std::string plistString(plist_t node) {
    char* text = nullptr;
    plist_get_string_val(node, &text);
    std::string result = text != nullptr ? text : "";
    std::free(text);  // NOLINT: libplist hands out malloc'ed text
    return result;
}

// Only a list made entirely of texts counts, as macOS reads the key.
std::optional<std::string> firstLanguage(plist_t languages) {
    if (languages == nullptr || plist_get_node_type(languages) != PLIST_ARRAY) {
        return std::nullopt;
    }
    const std::uint32_t count = plist_array_get_size(languages);
    if (count == 0) {
        return std::nullopt;
    }
    for (std::uint32_t index = 0; index < count; ++index) {
        if (plist_get_node_type(plist_array_get_item(languages, index)) != PLIST_STRING) {
            return std::nullopt;
        }
    }
    std::string code = pelm::unicode::trimmed(plistString(plist_array_get_item(languages, 0)));
    if (code.empty()) {
        return std::nullopt;
    }
    return code;
}

std::optional<bool> booleanOverride(plist_t dictionary, PerAppOverrideKey key) {
    const plist_t node = plist_dict_get_item(dictionary, std::string(rawValue(key)).c_str());
    if (node == nullptr) {
        return std::nullopt;
    }
    return SystemDefaultsExecutor::parsePlistObject(node, TweakValueType::boolType()).boolValue();
}

}  // namespace

PlistPtr parseDictionary(const std::string& bytes) {
    if (bytes.empty() || bytes.size() > UINT32_MAX) {
        return nullptr;
    }
    plist_t root = nullptr;
    plist_from_memory(bytes.data(), static_cast<std::uint32_t>(bytes.size()), &root);
    PlistPtr owned(root);
    if (root == nullptr || plist_get_node_type(root) != PLIST_DICT) {
        return nullptr;
    }
    return owned;
}

PerAppOverrideState overrideState(const std::string& bundleIdentifier, plist_t dictionary) {
    PerAppOverrideState state = PerAppOverrideState::empty(bundleIdentifier);
    state.languageCode = firstLanguage(plist_dict_get_item(
        dictionary, std::string(rawValue(PerAppOverrideKey::appleLanguages)).c_str()));
    state.pressAndHoldEnabled = booleanOverride(dictionary, PerAppOverrideKey::pressAndHoldEnabled);
    state.appNapDisabled = booleanOverride(dictionary, PerAppOverrideKey::appNapDisabled);
    state.quitAlwaysKeepsWindows =
        booleanOverride(dictionary, PerAppOverrideKey::quitAlwaysKeepsWindows);
    return state;
}

}  // namespace dovrel::per_app_preferences
