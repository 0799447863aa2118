/*
 * Resolves display texts in a fixed order: a custom override, then the English or Turkish text
 * given by the caller, then the language's catalog, then its fallback parent's catalog, and
 * finally English. Overrides and catalog keys are stored in canonical form, so keys that differ
 * only in Unicode normalization match. The mutex guards the override map, the catalog cache and
 * the generation counter. Catalogs are immutable and shared by pointer, so their lookups run
 * outside the lock. A catalog is loaded without the lock and cached only if reloadCatalogs did not
 * run during the load.
 */
#include "pelmkit/core/PelmLocalizationStore.h"

#include "pelmkit/core/PelmUnicode.h"

#include <utility>

namespace pelm {
namespace {

std::unordered_map<std::string, std::string> canonicalKeys(
    const std::unordered_map<std::string, std::string>& entries) {
    std::unordered_map<std::string, std::string> result;
    result.reserve(entries.size());
    for (const auto& [key, text] : entries) {
        // Keys that canonicalize alike collapse into one entry, and which text survives depends on
        // the map's iteration order.
        result.insert_or_assign(unicode::canonical(key), text);
    }
    return result;
}

// The non-empty text held for `text` in canonical form.
const std::string* nonEmptyEntry(const std::unordered_map<std::string, std::string>& entries,
                                 std::string_view text) {
    const auto found = entries.find(unicode::canonical(text));
    // An empty text counts as missing, so the lookup falls through to the next source instead of
    // showing nothing.
    if (found == entries.end() || found->second.empty()) {
        return nullptr;
    }
    return &found->second;
}

std::optional<std::string> lookupKeyThenEnglish(
    const std::unordered_map<std::string, std::string>& entries,
    std::optional<std::string_view> key, std::string_view en) {
    // Skips canonicalizing the key and the English text when there is nothing to search.
    if (entries.empty()) {
        return std::nullopt;
    }
    // The key comes first: when both the key and the English text have entries, the key's entry is
    // used.
    if (key) {
        if (const std::string* text = nonEmptyEntry(entries, *key)) {
            return *text;
        }
    }
    if (const std::string* text = nonEmptyEntry(entries, en)) {
        return *text;
    }
    return std::nullopt;
}

}  // namespace

LoadedLanguageCatalog::LoadedLanguageCatalog(
    const std::unordered_map<std::string, std::string>& strings)
    : strings_(canonicalKeys(strings)) {}

const std::shared_ptr<const LoadedLanguageCatalog>& LoadedLanguageCatalog::empty() {
    // One empty catalog, built on first use, stands for every language without a pack and for
    // every load that returned null.
    static const std::shared_ptr<const LoadedLanguageCatalog> emptyCatalog =
        std::make_shared<const LoadedLanguageCatalog>();
    return emptyCatalog;
}

std::optional<std::string> LoadedLanguageCatalog::lookup(std::optional<std::string_view> key,
                                                         std::string_view en) const {
    return lookupKeyThenEnglish(strings_, key, en);
}

PelmLocalizationStore::PelmLocalizationStore(CatalogLoader loader) : loader_(std::move(loader)) {}

PelmLocalizationStore& PelmLocalizationStore::shared() {
    // A function-local static: built on first call with the disk loader, and initialized exactly
    // once even when first called from several threads.
    static PelmLocalizationStore store;
    return store;
}

std::string PelmLocalizationStore::resolve(std::optional<std::string_view> key, std::string_view en,
                                           std::string_view tr, PelmLanguage language) const {
    // Overrides beat every language, English and Turkish included.
    if (std::optional<std::string> overridden = customOverride(key, en)) {
        return *std::move(overridden);
    }
    if (language == PelmLanguage::en) {
        return std::string(en);
    }
    if (language == PelmLanguage::tr) {
        // An empty Turkish text falls back to English.
        return std::string(tr.empty() ? en : tr);
    }
    if (std::optional<std::string> found = catalog(language)->lookup(key, en)) {
        return *std::move(found);
    }
    // Only the two regional variants borrow from another pack; every other gap shows English.
    if (const std::optional<PelmLanguage> parent = language.fallbackParent()) {
        if (std::optional<std::string> found = catalog(*parent)->lookup(key, en)) {
            return *std::move(found);
        }
    }
    return std::string(en);
}

std::optional<std::string> PelmLocalizationStore::customOverride(
    std::optional<std::string_view> key, std::string_view en) const {
    const std::lock_guard guard(lock_);
    return lookupKeyThenEnglish(customOverrides_, key, en);
}

void PelmLocalizationStore::replaceCustomOverrides(
    const std::unordered_map<std::string, std::string>& overrides) {
    auto canonicalOverrides = canonicalKeys(overrides);
    const std::lock_guard guard(lock_);
    customOverrides_ = std::move(canonicalOverrides);
}

void PelmLocalizationStore::clearCustomPack() {
    const std::lock_guard guard(lock_);
    customOverrides_.clear();
}

std::shared_ptr<const LoadedLanguageCatalog> PelmLocalizationStore::catalog(
    PelmLanguage language) const {
    const std::string code(language.rawValue());
    std::uint64_t generation = 0;
    {
        const std::lock_guard guard(lock_);
        if (const auto cached = loadedCatalogs_.find(code); cached != loadedCatalogs_.end()) {
            return cached->second;
        }
        // The generation is noted before unlocking, so a reset during the load can be detected
        // afterwards.
        generation = cacheGeneration_;
    }
    // Loaded without the lock so a slow pack never holds up texts of cached languages.
    std::shared_ptr<const LoadedLanguageCatalog> loaded =
        loader_ ? loader_(code) : loadCatalogFromDisk(code);
    // A null from the loader becomes the empty catalog, so callers never get a null pointer and
    // the miss is cached like any other load.
    if (!loaded) {
        loaded = LoadedLanguageCatalog::empty();
    }
    const std::lock_guard guard(lock_);
    // If reloadCatalogs ran meanwhile, the result still reaches this caller but is not cached. Two
    // threads that miss the same language may both load it, and the later insert replaces the
    // earlier one.
    if (generation == cacheGeneration_) {
        loadedCatalogs_.insert_or_assign(code, loaded);
    }
    return loaded;
}

void PelmLocalizationStore::preloadIfNeeded(PelmLanguage language) const {
    // English and Turkish texts come from the call site and never need a catalog.
    if (language == PelmLanguage::en || language == PelmLanguage::tr) {
        return;
    }
    (void)catalog(language);
}

void PelmLocalizationStore::reloadCatalogs() {
    const std::lock_guard guard(lock_);
    // Bumping the generation keeps loads that started before this clear from caching their result.
    loadedCatalogs_.clear();
    ++cacheGeneration_;
}

std::shared_ptr<const LoadedLanguageCatalog> PelmLocalizationStore::loadCatalogFromDisk(
    std::string_view /*code*/) const {
    // The pack reader (folders, LZFSE, templates) is not part of the kit yet.
    return LoadedLanguageCatalog::empty();
}

}  // namespace pelm
