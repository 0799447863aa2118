#pragma once

#include "pelmkit/core/PelmLanguage.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace pelm {

// The translations of one language, immutable once built, so lookups need no lock.
class LoadedLanguageCatalog {
  public:
    LoadedLanguageCatalog() = default;
    // Keys and texts are taken as given; keys are compared in canonical (NFC) form.
    explicit LoadedLanguageCatalog(const std::unordered_map<std::string, std::string>& strings);

    static const std::shared_ptr<const LoadedLanguageCatalog>& empty();

    bool isEmpty() const { return strings_.empty(); }
    // The key's translation, else the English text's; empty translations count as none.
    std::optional<std::string> lookup(std::optional<std::string_view> key,
                                      std::string_view en) const;

  private:
    std::unordered_map<std::string, std::string> strings_;
};

// The process-wide source of texts for the languages other than English and Turkish, and of
// the custom overrides that beat every language. Language packs are not read from disk yet:
// every language loads as the empty catalog until the pack reader arrives, so its texts fall
// back to English. A store can be given its own catalog loader.
class PelmLocalizationStore {
  public:
    using CatalogLoader =
        std::function<std::shared_ptr<const LoadedLanguageCatalog>(std::string_view code)>;

    // An empty loader means the disk loader.
    explicit PelmLocalizationStore(CatalogLoader loader = {});
    PelmLocalizationStore(const PelmLocalizationStore&) = delete;
    PelmLocalizationStore& operator=(const PelmLocalizationStore&) = delete;

    static PelmLocalizationStore& shared();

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
    void clearCustomPack();

    // Loaded on first use and cached until reloadCatalogs().
    std::shared_ptr<const LoadedLanguageCatalog> catalog(PelmLanguage language) const;
    void preloadIfNeeded(PelmLanguage language) const;
    void reloadCatalogs();

  private:
    std::shared_ptr<const LoadedLanguageCatalog> loadCatalogFromDisk(std::string_view code) const;

    CatalogLoader loader_;
    mutable std::mutex lock_;
    std::unordered_map<std::string, std::string> customOverrides_;
    mutable std::unordered_map<std::string, std::shared_ptr<const LoadedLanguageCatalog>>
        loadedCatalogs_;
    // Bumped by every reset of the cache, so a load that started before the reset is handed to
    // its caller but never cached over the reset.
    mutable std::uint64_t cacheGeneration_ = 0;
};

}  // namespace pelm
