/*
 * Joins twelve per-category descriptor tables into one catalog built once, then serves cached
 * views of it: the subset without guided manual tweaks, a lookup by id, per-category copies, and
 * the built-in profiles with lookup by name or alias. Each cache is a function-local static filled
 * on its first call. The id map's string_view keys and pointers point into the single joined
 * vector, so that vector must never change or be freed. Profile lookup compares normalized forms
 * computed once, in profile order.
 */
#include "dovrel/core/catalog/TweakCatalog.h"

#include "dovrel/core/catalog/TweakCatalogTables.h"
#include "dovrel/core/catalog/TweakProfiles.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <array>
#include <iterator>
#include <memory>

namespace dovrel::TweakCatalog {

namespace {

using CategoryList = std::vector<TweakDescriptor> (*)();

// In the order of TweakCategory's cases, so that the catalog order is category order.
constexpr std::array<CategoryList, 12> kCategoryLists = {
    TweakCatalogTables::dockTweaks,       TweakCatalogTables::finderTweaks,
    TweakCatalogTables::screenshotTweaks, TweakCatalogTables::windowTweaks,
    TweakCatalogTables::appearanceTweaks, TweakCatalogTables::inputTweaks,
    TweakCatalogTables::menuBarTweaks,    TweakCatalogTables::performanceTweaks,
    TweakCatalogTables::privacyTweaks,    TweakCatalogTables::appsTweaks,
    TweakCatalogTables::developerTweaks,  TweakCatalogTables::systemTweaks,
};

// The form in which profile names are compared: trimmed, lower-cased, canonically composed.
std::string profileKey(std::string_view text) {
    // Trimming comes first, so " Work " and "work" give the same key; a name of only spaces gives
    // an empty key, which profile rejects.
    return pelm::unicode::canonical(pelm::unicode::lowercased(pelm::unicode::trimmed(text)));
}

struct ProfileKeys {
    std::string id;
    std::vector<std::string> aliases;
};

// The comparison forms of every built-in profile's id and aliases, in profile order.
const std::vector<ProfileKeys>& profileKeys() {
    // Entry i belongs to profiles()[i]; profile depends on that index match when it returns
    // &builtIn[index].
    static const std::vector<ProfileKeys> keys = [] {
        std::vector<ProfileKeys> list;
        for (const TweakProfile& builtIn : profiles()) {
            ProfileKeys entry{profileKey(builtIn.id), {}};
            for (const std::string& alias : builtIn.aliases) {
                entry.aliases.push_back(profileKey(alias));
            }
            list.push_back(std::move(entry));
        }
        return list;
    }();
    return keys;
}

}  // namespace

std::shared_ptr<const std::vector<TweakDescriptor>> sharedAllTweaks() {
    // The shared pointer lets callers keep the catalog alive on their own; this static holds one
    // reference for the whole program, which allTweaks relies on.
    static const auto tweaks = [] {
        std::vector<TweakDescriptor> joined;
        for (CategoryList list : kCategoryLists) {
            std::vector<TweakDescriptor> rows = list();
            joined.insert(joined.end(), std::make_move_iterator(rows.begin()),
                          std::make_move_iterator(rows.end()));
        }
        return std::make_shared<const std::vector<TweakDescriptor>>(std::move(joined));
    }();
    return tweaks;
}

const std::vector<TweakDescriptor>& allTweaks() {
    // Binds to the object the static shared pointer owns, so no copy is made and the reference
    // stays valid.
    static const std::vector<TweakDescriptor>& tweaks = *sharedAllTweaks();
    return tweaks;
}

const std::vector<TweakDescriptor>& executableTweaks() {
    // A separate copy of the descriptors, in catalog order minus the guided manual ones.
    static const std::vector<TweakDescriptor> tweaks = [] {
        std::vector<TweakDescriptor> executable;
        for (const TweakDescriptor& descriptor : allTweaks()) {
            if (descriptor.safetyLevel != TweakSafetyLevel::guidedManual) {
                executable.push_back(descriptor);
            }
        }
        return executable;
    }();
    return tweaks;
}

const std::unordered_map<std::string_view, const TweakDescriptor*>& tweaksByID() {
    static const std::unordered_map<std::string_view, const TweakDescriptor*> byID = [] {
        std::unordered_map<std::string_view, const TweakDescriptor*> map;
        map.reserve(allTweaks().size());
        for (const TweakDescriptor& descriptor : allTweaks()) {
            // emplace keeps the first descriptor when ids repeat, so a later duplicate cannot be
            // reached by id, unlike the audit's own index, which aborts on the same case.
            map.emplace(descriptor.id, &descriptor);
        }
        return map;
    }();
    return byID;
}

const TweakDescriptor* tweak(std::string_view id) {
    const auto& byID = tweaksByID();
    auto found = byID.find(id);
    return found == byID.end() ? nullptr : found->second;
}

// Copies the matching descriptors on each call, in catalog order.
std::vector<TweakDescriptor> tweaks(TweakCategory category) {
    std::vector<TweakDescriptor> inCategory;
    for (const TweakDescriptor& descriptor : allTweaks()) {
        if (descriptor.category == category) {
            inCategory.push_back(descriptor);
        }
    }
    return inCategory;
}

const std::vector<TweakProfile>& profiles() {
    static const std::vector<TweakProfile> builtIn = TweakProfiles::builtInProfiles();
    return builtIn;
}

std::vector<TweakProfile> quickModeProfiles() {
    std::vector<TweakProfile> quickModes;
    for (const TweakProfile& builtIn : profiles()) {
        if (builtIn.tier == TweakProfileTier::quickMode) {
            quickModes.push_back(builtIn);
        }
    }
    return quickModes;
}

std::vector<TweakProfile> workflowProfiles() {
    std::vector<TweakProfile> others;
    for (const TweakProfile& builtIn : profiles()) {
        // Every tier other than quickMode counts here, so the two lists split profiles() with no
        // overlap.
        if (builtIn.tier != TweakProfileTier::quickMode) {
            others.push_back(builtIn);
        }
    }
    return others;
}

const TweakProfile* profile(std::string_view nameOrAlias) {
    const std::string key = profileKey(nameOrAlias);
    if (key.empty()) {
        return nullptr;
    }
    const std::vector<TweakProfile>& builtIn = profiles();
    const std::vector<ProfileKeys>& keys = profileKeys();
    // Profiles are tried in order, each one's id before its aliases, so if one profile's alias
    // equals a later profile's id, the earlier profile wins.
    for (std::size_t index = 0; index < builtIn.size(); ++index) {
        if (keys[index].id == key) {
            return &builtIn[index];
        }
        for (const std::string& alias : keys[index].aliases) {
            if (alias == key) {
                return &builtIn[index];
            }
        }
    }
    return nullptr;
}

}  // namespace dovrel::TweakCatalog
