/*
 * Tests the localization store and the pelmText helper. The fixture builds a store whose loader
 * looks each language code up in packs_ and records every code it is asked for. Tests can
 * therefore check both the resolved text and how often a catalog was loaded. The cases cover
 * literal English and Turkish, lookup in packs, regional fallback, custom overrides and Unicode
 * equivalence. They also cover caching and reload, a reload that overlaps a load, and concurrent
 * resolution. The last test drives pelmText through the shared user defaults and a stubbed
 * preferred-languages provider.
 */
#include "pelmkit/core/localization/PelmLocalization.h"

#include "pelmkit/core/localization/PelmLocalizationStore.h"
#include "pelmkit/core/system/PelmUserDefaults.h"
#include "tests/support/IsolatedHomeEnvironment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

namespace pelm {
namespace {

using Strings = std::unordered_map<std::string, std::string>;

// A store whose packs come from a map of language code to translations, counting every load.
class PelmLocalizationStoreTest : public ::testing::Test {
  protected:
    // The lock keeps loads_ consistent if loads run at once. A code with no entry in packs_ gets
    // LoadedLanguageCatalog::empty() rather than failing, so resolve falls back to the English
    // text.
    PelmLocalizationStoreTest()
        : store_([this](std::string_view code) {
              const std::lock_guard guard(loadsLock_);
              loads_.emplace_back(code);
              const auto found = packs_.find(std::string(code));
              return found == packs_.end()
                         ? LoadedLanguageCatalog::empty()
                         : std::make_shared<const LoadedLanguageCatalog>(found->second);
          }) {}

    // Returns a copy taken under the lock, so the caller never reads loads_ while a load appends
    // to it.
    std::vector<std::string> loads() {
        const std::lock_guard guard(loadsLock_);
        return loads_;
    }

    // The loader reads this map only when a language is loaded, so edits made after a language is
    // cached stay unseen until reloadCatalogs.
    std::map<std::string, Strings> packs_;
    std::mutex loadsLock_;
    std::vector<std::string> loads_;
    // Declared last so packs_, loadsLock_ and loads_ already exist when the store is built around
    // a loader that captures this.
    PelmLocalizationStore store_;
};

// For English the English literal is returned, and for Turkish the Turkish literal, falling back
// to English when it is empty. Preloading either language never calls the loader, so loads stays
// empty even though packs for both exist.
TEST_F(PelmLocalizationStoreTest, EnglishAndTurkishComeFromTheLiteralsWithoutReadingPacks) {
    packs_["en"] = {{"Save", "from a pack"}};
    packs_["tr"] = {{"Save", "pakettan"}};
    EXPECT_EQ(store_.resolve(std::nullopt, "Save", "Kaydet", PelmLanguage::en), "Save");
    EXPECT_EQ(store_.resolve(std::nullopt, "Save", "Kaydet", PelmLanguage::tr), "Kaydet");
    EXPECT_EQ(store_.resolve(std::nullopt, "Save", "", PelmLanguage::tr), "Save");
    store_.preloadIfNeeded(PelmLanguage::en);
    store_.preloadIfNeeded(PelmLanguage::tr);
    EXPECT_TRUE(loads().empty());
}

// For other languages the key is tried first, then the English text, and the English text is shown
// when neither has a non-empty translation. pt-PT borrows the pt-BR pack and zh-Hant borrows
// zh-Hans, while es, with an empty pack, shows English.
TEST_F(PelmLocalizationStoreTest, PackLookupOrderAndRegionalFallback) {
    packs_["de"] = {{"toolbar.save", "Sichern"}, {"Save", "Speichern"}, {"Open", ""}};
    packs_["pt-BR"] = {{"Save", "Salvar"}};
    packs_["zh-Hans"] = {{"Save", "保存"}};
    packs_["es"] = {};
    struct Case {
        std::optional<std::string_view> key;
        std::string_view en;
        PelmLanguage language;
        std::string expected;
    };
    const Case cases[] = {
        {"toolbar.save", "Save", PelmLanguage::de, "Sichern"},
        {"missing.key", "Save", PelmLanguage::de, "Speichern"},
        {std::nullopt, "Save", PelmLanguage::de, "Speichern"},
        {std::nullopt, "Open", PelmLanguage::de, "Open"},  // an empty translation is none
        {std::nullopt, "Quit", PelmLanguage::de, "Quit"},
        {std::nullopt, "Save", PelmLanguage::ptPT, "Salvar"},
        {std::nullopt, "Save", PelmLanguage::zhHant, "保存"},
        // Only the two regional variants borrow; Spanish shows English.
        {std::nullopt, "Save", PelmLanguage::es, "Save"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the text and the language code, so one bad row is identifiable.
        SCOPED_TRACE(std::string(c.en) + " in " + std::string(c.language.rawValue()));
        EXPECT_EQ(store_.resolve(c.key, c.en, "Kaydet", c.language), c.expected);
    }
}

// Overrides win over the literals and over packs alike. They are matched by key first, then by
// English text: "menu.quit" hits its key entry, while "other.key" misses and falls through to the
// "Quit" entry.
TEST_F(PelmLocalizationStoreTest, CustomOverridesBeatEveryLanguage) {
    packs_["de"] = {{"Save", "Speichern"}};
    store_.replaceCustomOverrides(
        {{"Save", "Store it"}, {"menu.quit", "Leave"}, {"Quit", "Exit"}, {"Open", ""}});
    for (const PelmLanguage language : {PelmLanguage::en, PelmLanguage::tr, PelmLanguage::de}) {
        SCOPED_TRACE(std::string(language.rawValue()));
        EXPECT_EQ(store_.resolve(std::nullopt, "Save", "Kaydet", language), "Store it");
        EXPECT_EQ(store_.resolve("menu.quit", "Quit", "Çık", language), "Leave");
        EXPECT_EQ(store_.resolve("other.key", "Quit", "Çık", language), "Exit");
    }
    // An empty override counts as none, so the Turkish literal shows.
    EXPECT_EQ(store_.resolve(std::nullopt, "Open", "Aç", PelmLanguage::tr), "Aç");
    store_.clearCustomPack();
    // With the overrides cleared, the Turkish literal is back.
    EXPECT_EQ(store_.resolve(std::nullopt, "Save", "Kaydet", PelmLanguage::tr), "Kaydet");
}

// Packs and overrides both compare canonically equivalent forms, so e followed by U+0301 matches a
// precomposed U+00E9, and the reverse.
TEST_F(PelmLocalizationStoreTest, CanonicallyEquivalentTextsMatch) {
    // "Café" written with a combining accent finds the entry written precomposed, and back.
    packs_["fr"] = {{"Caf\u00e9", "Bistrot"}};
    store_.replaceCustomOverrides({{"Re\u0301sume\u0301", "CV"}});
    EXPECT_EQ(store_.resolve(std::nullopt, "Cafe\u0301", "", PelmLanguage::fr), "Bistrot");
    EXPECT_EQ(store_.resolve(std::nullopt, "R\u00e9sum\u00e9", "", PelmLanguage::en), "CV");
}

// The first resolve loads "it" once, and the preload and second resolve reuse the cache, so loads
// is exactly ["it"].
TEST_F(PelmLocalizationStoreTest, CatalogsAreLoadedOnceUntilReloaded) {
    packs_["it"] = {{"Save", "Salva"}};
    EXPECT_EQ(store_.resolve(std::nullopt, "Save", "", PelmLanguage::it), "Salva");
    store_.preloadIfNeeded(PelmLanguage::it);
    EXPECT_EQ(store_.resolve(std::nullopt, "Save", "", PelmLanguage::it), "Salva");
    EXPECT_THAT(loads(), ::testing::ElementsAre("it"));

    // This change stays hidden until reloadCatalogs drops the cache; the next resolve loads again,
    // for two loads in all.
    packs_["it"] = {{"Save", "Salvare"}};
    EXPECT_EQ(store_.resolve(std::nullopt, "Save", "", PelmLanguage::it), "Salva");
    store_.reloadCatalogs();
    EXPECT_EQ(store_.resolve(std::nullopt, "Save", "", PelmLanguage::it), "Salvare");
    EXPECT_EQ(loads().size(), 2u);
}

// The first load triggers a reload before it returns. Its result still reaches that caller but is
// not cached, so the second resolve loads again and gets "fresh", and the third hits the cache:
// two loads.
TEST(PelmLocalizationStore, ALoadOverlappingAReloadIsNotCachedOverIt) {
    int loadCount = 0;
    PelmLocalizationStore* self = nullptr;
    PelmLocalizationStore store([&](std::string_view) {
        ++loadCount;
        // The cache is emptied while this (now stale) load is still running.
        if (loadCount == 1) {
            self->reloadCatalogs();
            return std::make_shared<const LoadedLanguageCatalog>(Strings{{"Save", "stale"}});
        }
        return std::make_shared<const LoadedLanguageCatalog>(Strings{{"Save", "fresh"}});
    });
    self = &store;
    EXPECT_EQ(store.resolve(std::nullopt, "Save", "", PelmLanguage::ko), "stale");
    EXPECT_EQ(store.resolve(std::nullopt, "Save", "", PelmLanguage::ko), "fresh");
    EXPECT_EQ(store.resolve(std::nullopt, "Save", "", PelmLanguage::ko), "fresh");
    EXPECT_EQ(loadCount, 2);
}

// Eight threads each resolve 500 texts across many languages while sometimes replacing the
// overrides. Every result must be the literal for en or tr, or the loader's "Save/<code>" for the
// rest; mismatches are counted atomically.
TEST(PelmLocalizationStore, ConcurrentTextsOfManyLanguages) {
    PelmLocalizationStore store([](std::string_view code) {
        return std::make_shared<const LoadedLanguageCatalog>(
            Strings{{"Save", "Save/" + std::string(code)}});
    });
    std::vector<std::thread> threads;
    std::atomic<int> wrong{0};
    for (int t = 0; t < 8; ++t) {
        threads.emplace_back([&store, &wrong, t] {
            for (int i = 0; i < 500; ++i) {
                // Indexes 0 to 36 of allCases are used in turn, and the offset t puts threads on
                // different languages at once: t=3, i=40 gives 43 % 37 = 6.
                const PelmLanguage language =
                    PelmLanguage::allCases()[static_cast<std::size_t>(i + t) % 37];
                if (i % 50 == 0) {
                    // Runs at i = 0, 50, …, 450, so ten replacements per thread race with the
                    // other threads' resolves.
                    store.replaceCustomOverrides({});
                }
                const std::string text = store.resolve(std::nullopt, "Save", "Kaydet", language);
                std::string expected = language == PelmLanguage::en   ? "Save"
                                       : language == PelmLanguage::tr ? "Kaydet"
                                                                      : "Save/";
                if (language != PelmLanguage::en && language != PelmLanguage::tr) {
                    expected += std::string(language.rawValue());
                }
                wrong += text == expected ? 0 : 1;
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

// With nothing stored and a provider reporting "en", the current language is English. Storing "tr"
// under the language defaults key switches it to Turkish, and an explicit language argument
// overrides the stored one.
TEST(PelmText, UsesTheCurrentLanguageUnlessOneIsGiven) {
    auto defaults = std::make_shared<PelmInMemoryUserDefaults>();
    PelmUserDefaults::setShared(defaults);
    PelmLanguage::setPreferredLanguagesProvider([] { return std::vector<std::string>{"en"}; });

    EXPECT_EQ(pelmText("Cancelled", "İptal edildi"), "Cancelled");
    defaults->setString(PelmUserDefaults::applicationDomain(),
                        std::string(PelmLanguage::defaultsKey), "tr");
    EXPECT_EQ(pelmText("Cancelled", "İptal edildi"), "İptal edildi");
    EXPECT_EQ(pelmText("Cancelled", "İptal edildi", std::nullopt, PelmLanguage::en), "Cancelled");
    // The test home holds no language pack, so every other language shows English.
    EXPECT_EQ(pelmText("Cancelled", "İptal edildi", "process.cancelled", PelmLanguage::de),
              "Cancelled");

    // Resets both globals so later tests do not inherit this test's language setup.
    PelmLanguage::setPreferredLanguagesProvider({});
    PelmUserDefaults::setShared(nullptr);
}

}  // namespace
}  // namespace pelm
