/*
 * Keeps two Studio settings, a Boolean and a list of strings, in a preference store under the
 * program's application domain. Each read and each write opens a new PreferenceStore on the root
 * resolved at that moment. A read that throws is logged to standard error and treated like a
 * missing key, so the getters fall back to false and to an empty list. A write that throws is only
 * logged, so the setters never throw.
 */
#include "dovrel/app/viewmodels/PreferenceStoreStudioSettings.h"

#include "pelmkit/core/system/PelmUserDefaults.h"
#include "platform/prefstore/PreferenceStore.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <functional>
#include <iostream>
#include <utility>

namespace dovrel {

namespace {

// Any std::exception from opening the store or reading the key is logged and turned into a null
// node, so callers cannot tell a failed read from a key that was never stored.
platform::PlistPtr readSetting(const std::filesystem::path& root, const char* key) {
    try {
        return platform::PreferenceStore(root).readKey(pelm::PelmUserDefaults::applicationDomain(),
                                                       key, false);
    } catch (const std::exception& error) {
        std::cerr << "dovrel: could not read the setting " << key << ": " << error.what() << '\n';
        return nullptr;
    }
}

// The new node is handed over to the domain's dictionary.
void writeSetting(const std::filesystem::path& root, const char* key,
                  const std::function<plist_t()>& makeNode) {
    // makeNode is called inside the modifying callback, so a node is built only once the domain's
    // dictionary is open for the change; a failure is logged and the setter still returns
    // normally.
    try {
        platform::PreferenceStore(root).modifyDomain(
            pelm::PelmUserDefaults::applicationDomain(), false,
            [&](plist_t dictionary) { plist_dict_set_item(dictionary, key, makeNode()); });
    } catch (const std::exception& error) {
        std::cerr << "dovrel: could not store the setting " << key << ": " << error.what() << '\n';
    }
}

}  // namespace

PreferenceStoreStudioSettings::PreferenceStoreStudioSettings(
    std::optional<std::filesystem::path> root)
    : root_(std::move(root)) {}

std::filesystem::path PreferenceStoreStudioSettings::root() const {
    return root_ ? *root_ : platform::PreferenceStore::defaultRoot();
}

bool PreferenceStoreStudioSettings::includeProtectedAppsInModes() const {
    const auto node = readSetting(root(), kIncludeProtectedAppsKey);
    // Starting at 0 means a missing key, a failed read or a node of another type, such as the
    // string "true", all read as false.
    std::uint8_t value = 0;
    if (node && plist_get_node_type(node.get()) == PLIST_BOOLEAN) {
        plist_get_bool_val(node.get(), &value);
    }
    return value != 0;
}

void PreferenceStoreStudioSettings::setIncludeProtectedAppsInModes(bool include) {
    writeSetting(root(), kIncludeProtectedAppsKey,
                 [include] { return plist_new_bool(include ? 1 : 0); });
}

std::vector<std::string> PreferenceStoreStudioSettings::favoriteTweakIDs() const {
    const auto node = readSetting(root(), kFavoriteTweakIDsKey);
    std::vector<std::string> ids;
    // A missing or non-array value gives an empty list rather than an error.
    if (!node || plist_get_node_type(node.get()) != PLIST_ARRAY) {
        return ids;
    }
    for (std::uint32_t index = 0; index < plist_array_get_size(node.get()); ++index) {
        plist_t item = plist_array_get_item(node.get(), index);
        // Items of other types are skipped without comment, so a stored ["a", 3, "b"] reads back
        // as {"a", "b"}.
        if (plist_get_node_type(item) == PLIST_STRING) {
            char* text = nullptr;
            plist_get_string_val(item, &text);
            if (text) {
                ids.emplace_back(text);
                // plist_get_string_val hands back an allocated copy, which is released here once
                // it has been copied into the vector.
                std::free(text);
            }
        }
    }
    return ids;
}

void PreferenceStoreStudioSettings::setFavoriteTweakIDs(const std::vector<std::string>& ids) {
    // The whole array is replaced on each call; an empty vector stores an empty array rather than
    // removing the key.
    writeSetting(root(), kFavoriteTweakIDsKey, [&ids] {
        plist_t array = plist_new_array();
        for (const auto& id : ids) {
            plist_array_append_item(array, plist_new_string(id.c_str()));
        }
        return array;
    });
}

}  // namespace dovrel
