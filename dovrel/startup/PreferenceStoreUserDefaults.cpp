/*
 * Implements the kit's user-defaults interface on platform::PreferenceStore, opening a new store
 * at the current root for every read and write. Reads turn a thrown std::exception, a missing key
 * or a value of another property-list type into nothing. Writes go through write, which prints a
 * thrown exception to standard error instead of passing it on. Booleans and lists of texts are
 * built as libplist nodes and set into the domain's dictionary inside modifyDomain.
 * installPreferenceStoreUserDefaults makes an instance with the default root the shared defaults.
 */
#include "dovrel/startup/PreferenceStoreUserDefaults.h"

#include "pelmkit/core/plist/PelmPlist.h"
#include "platform/prefstore/PreferenceStore.h"

#include <plist/plist.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace dovrel {
namespace {

// A domain name the store refuses holds nothing, as an unreadable file does.
pelm::PelmPlistPtr readNode(const std::filesystem::path& root, const std::string& domain,
                            const std::string& key) {
    try {
        // A store is built for each call, so root() is evaluated again every time.
        return platform::PreferenceStore(root).readKey(domain, key, false);
    } catch (const std::exception&) {
        return nullptr;
    }
}

// Writes never throw: a failure is reported on standard error and the domain stays as it was.
void write(const std::filesystem::path& root, const std::string& domain, const std::string& key,
           const std::function<void(platform::PreferenceStore& store)>& change) {
    try {
        platform::PreferenceStore store(root);
        change(store);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "[PelmUserDefaults] could not write %s in %s: %s\n", key.c_str(),
                     domain.c_str(), error.what());
    }
}

// The dictionary takes the new node over.
void setNode(const std::filesystem::path& root, const std::string& domain, const std::string& key,
             const std::function<plist_t()>& makeNode) {
    // makeNode runs only inside modifyDomain's callback, so no node is built when opening the
    // store throws. plist_dict_set_item replaces any value already under the key.
    write(root, domain, key, [&](platform::PreferenceStore& store) {
        store.modifyDomain(domain, false, [&](plist_t dictionary) {
            plist_dict_set_item(dictionary, key.c_str(), makeNode());
        });
    });
}

}  // namespace

PreferenceStoreUserDefaults::PreferenceStoreUserDefaults(std::optional<std::filesystem::path> root)
    : root_(std::move(root)) {}

std::filesystem::path PreferenceStoreUserDefaults::root() const {
    // With no root given, defaultRoot is asked again at every call rather than once at
    // construction.
    return root_ ? *root_ : platform::PreferenceStore::defaultRoot();
}

std::optional<std::string> PreferenceStoreUserDefaults::string(const std::string& domain,
                                                               const std::string& key) const {
    try {
        // Strings use the store's own reader, and any exception from it reads as nothing, like a
        // missing key.
        return platform::PreferenceStore(root()).readString(domain, key);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<bool> PreferenceStoreUserDefaults::boolean(const std::string& domain,
                                                         const std::string& key) const {
    const pelm::PelmPlistPtr node = readNode(root(), domain, key);
    // A key holding another type, such as the string "true" or an integer, reads as nothing rather
    // than being converted.
    if (!node || plist_get_node_type(node.get()) != PLIST_BOOLEAN) {
        return std::nullopt;
    }
    return pelm::PelmPlist::boolValue(node.get());
}

std::optional<std::vector<std::string>> PreferenceStoreUserDefaults::stringArray(
    const std::string& domain, const std::string& key) const {
    const pelm::PelmPlistPtr node = readNode(root(), domain, key);
    if (!node || plist_get_node_type(node.get()) != PLIST_ARRAY) {
        return std::nullopt;
    }
    std::vector<std::string> texts;
    // Non-string items are skipped, so a mixed array yields only its texts. An array with no texts
    // yields an empty list, not nothing.
    for (std::uint32_t index = 0; index < plist_array_get_size(node.get()); ++index) {
        const plist_t item = plist_array_get_item(node.get(), index);
        if (plist_get_node_type(item) == PLIST_STRING) {
            texts.push_back(pelm::PelmPlist::stringValue(item));
        }
    }
    return texts;
}

void PreferenceStoreUserDefaults::setString(const std::string& domain, const std::string& key,
                                            const std::string& value) {
    write(root(), domain, key,
          [&](platform::PreferenceStore& store) { store.writeString(domain, key, value); });
}

void PreferenceStoreUserDefaults::setBool(const std::string& domain, const std::string& key,
                                          bool value) {
    // Stored as a property-list Boolean rather than as text or a number.
    setNode(root(), domain, key, [value] { return plist_new_bool(value ? 1 : 0); });
}

void PreferenceStoreUserDefaults::setStringArray(const std::string& domain, const std::string& key,
                                                 const std::vector<std::string>& value) {
    // value is captured by reference; the lambda runs inside setNode, before this method returns.
    setNode(root(), domain, key, [&value] {
        plist_t array = plist_new_array();
        for (const std::string& text : value) {
            plist_array_append_item(array, plist_new_string(text.c_str()));
        }
        return array;
    });
}

void PreferenceStoreUserDefaults::removeObject(const std::string& domain, const std::string& key) {
    write(root(), domain, key,
          [&](platform::PreferenceStore& store) { store.removeKey(domain, key); });
}

void installPreferenceStoreUserDefaults() {
    pelm::PelmUserDefaults::setShared(std::make_shared<PreferenceStoreUserDefaults>());
}

}  // namespace dovrel
