#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pelm {

// The translations of one language, immutable once built, so lookups need no lock. Keys and
// English texts are compared in canonical (NFC) form, and character counts are counts of
// user-perceived characters.
class LoadedLanguageCatalog {
  public:
    using TextMap = std::unordered_map<std::string, std::string>;
    // Templates by English source; compiled in the map's order.
    using TemplateMap = std::map<std::string, std::string>;

    LoadedLanguageCatalog();
    explicit LoadedLanguageCatalog(const TextMap& strings);
    // Templates that do not compile, or whose translation is empty, are left out.
    LoadedLanguageCatalog(const TextMap& strings, const TemplateMap& templates);

    static const std::shared_ptr<const LoadedLanguageCatalog>& empty();

    bool isEmpty() const;
    // The key's translation, else the English text's; empty translations count as none. Then
    // the heaviest template indexed under the text's first, else its last, 3 or 2 characters
    // that matches the English text (never the key).
    std::optional<std::string> lookup(std::optional<std::string_view> key,
                                      std::string_view en) const;

  private:
    struct TemplateIndex;

    TextMap strings_;
    std::shared_ptr<const TemplateIndex> templates_;
};

// The process-wide source of texts for the languages other than English and Turkish, and of
// the custom overrides that beat every language. A language's catalog is merged from its pack
// files ("<code>.json.lzfse", else "<code>.json") in the search folders, read at its first use
// and cached. A store can be given its own catalog loader in place of the folders.
class PelmLocalizationStore {
  public:
    using CatalogLoader =
        std::function<std::shared_ptr<const LoadedLanguageCatalog>(std::string_view code)>;

    // An empty loader means the pack folders, with no extra folders.
    explicit PelmLocalizationStore(CatalogLoader loader = {});
    // Reads packs from `searchDirectories` (highest priority first) ahead of the standard
    // folders. `bundleResources` is the main bundle's resources folder, whose "Localizations"
    // folder ranks between the custom and the shared folder; absent when there is no bundle.
    explicit PelmLocalizationStore(
        const std::vector<std::filesystem::path>& searchDirectories,
        std::optional<std::filesystem::path> bundleResources = mainBundleResourcesDirectory());
    PelmLocalizationStore(const PelmLocalizationStore&) = delete;
    PelmLocalizationStore& operator=(const PelmLocalizationStore&) = delete;

    static PelmLocalizationStore& shared();

    // "Fennimor/Localizations" in the user's Application Support folder.
    static std::filesystem::path sharedSuiteLocalizationsDirectory();
    // "Custom" inside the shared folder.
    static std::filesystem::path customLanguagePacksDirectory();
    static std::optional<std::filesystem::path> mainBundleResourcesDirectory();

    // The text to show, chosen as pelmText chooses it, against this store.
    std::string resolve(std::optional<std::string_view> key, std::string_view en,
                        std::string_view tr, PelmLanguage language) const;
    std::string string(std::string_view key, std::string_view en, std::string_view tr,
                       PelmLanguage language) const {
        return resolve(key, en, tr, language);
    }

    // The custom override for the key, else for the English text; empty entries count as none.
    std::optional<std::string> customOverride(std::optional<std::string_view> key,
                                              std::string_view en) const;
    void replaceCustomOverrides(const std::unordered_map<std::string, std::string>& overrides);
    // Replaces the custom overrides by the translations of the pack file (a flat pack, else
    // a pack's "strings"); LZFSE-compressed when its last extension is "lzfse" in any case.
    // Throws std::system_error (read), PelmLZFSEError (decompression) or
    // PelmLocalizationPackError (neither kind of pack), leaving the overrides unchanged.
    void loadJSONPack(const std::filesystem::path& file);
    void clearCustomPack();

    // Puts the folder first in the search order (or leaves it where it is when already
    // registered) and empties the cache.
    void registerSearchDirectory(const std::filesystem::path& folder);

    // Loaded on first use and cached until reloadCatalogs() or registerSearchDirectory().
    std::shared_ptr<const LoadedLanguageCatalog> catalog(PelmLanguage language) const;
    void preloadIfNeeded(PelmLanguage language) const;
    void reloadCatalogs();

  private:
    // Highest priority first.
    std::vector<std::filesystem::path> candidateDirectories(
        const std::vector<std::filesystem::path>& extraSearchDirectories) const;
    static std::shared_ptr<const LoadedLanguageCatalog> loadCatalogFromDisk(
        std::string_view code, const std::vector<std::filesystem::path>& directories);

    CatalogLoader loader_;
    std::optional<std::filesystem::path> bundleResources_;
    mutable std::mutex lock_;
    std::unordered_map<std::string, std::string> customOverrides_;
    mutable std::unordered_map<std::string, std::shared_ptr<const LoadedLanguageCatalog>>
        loadedCatalogs_;
    std::vector<std::filesystem::path> extraSearchDirectories_;
    // Bumped by every reset of the cache, so a load that started before the reset is handed to
    // its caller but never cached over the reset.
    mutable std::uint64_t cacheGeneration_ = 0;
};

}  // namespace pelm
