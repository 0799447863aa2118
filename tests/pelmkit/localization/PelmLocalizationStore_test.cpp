#include "pelmkit/core/localization/PelmLocalizationStore.h"

#include "pelmkit/core/localization/PelmLZFSE.h"
#include "pelmkit/core/localization/PelmLocalizationPack.h"
#include "tests/support/IsolatedHomeEnvironment.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::TemporaryDirectory;
using test_support::writeFile;

const fs::path kStreams = fs::path(DOVREL_TEST_DATA_DIR) / "lzfse";

std::string le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return bytes;
}

// `raw` as an LZFSE stream of one stored block.
std::string storedStream(const std::string& raw) {
    return "bvx-" + le32(static_cast<std::uint32_t>(raw.size())) + raw + "bvx$";
}

// A valid LZFSE stream that decodes to `size` bytes of "a": one literal, then LZVN matches
// at distance 1 (far more output than a pack may hold from a small stream).
std::string expandingStream(std::uint32_t size) {
    std::string payload;
    const auto op = [&payload](unsigned byte) { payload += static_cast<char>(byte); };
    op(0xe1);  // one literal
    op('a');
    op(0x00);  // 3 bytes at distance 1
    op(0x01);
    for (std::uint32_t left = size - 4; left > 0;) {
        const std::uint32_t length = std::min<std::uint32_t>(left, 271);
        if (length >= 16) {
            op(0xf0);
            op(length - 16);
        } else {
            op(0xf0 | length);
        }
        left -= length;
    }
    op(0x06);  // end, eight bytes in all
    payload += std::string(7, '\0');
    return "bvxn" + le32(size) + le32(static_cast<std::uint32_t>(payload.size())) + payload +
           "bvx$";
}

std::string flatPack(std::initializer_list<std::pair<const char*, const char*>> entries) {
    nlohmann::json json = nlohmann::json::object();
    for (const auto& [key, text] : entries) {
        json[key] = text;
    }
    return json.dump();
}

std::string stringsPack(std::initializer_list<std::pair<const char*, const char*>> entries) {
    return R"({"code": "de", "isRTL": false, "strings": )" + flatPack(entries) + "}";
}

// Pack folders in a temporary tree: two given at creation, a bundle's resources, and the
// user's shared and custom folders (inside the test's own XDG_DATA_HOME).
class PelmLocalizationStoreFolders : public ::testing::Test {
  protected:
    void TearDown() override {
        std::error_code ignored;
        fs::remove_all(PelmLocalizationStore::sharedSuiteLocalizationsDirectory(), ignored);
    }

    fs::path folder(const std::string& name) const {
        if (name == "shared") {
            return PelmLocalizationStore::sharedSuiteLocalizationsDirectory();
        }
        if (name == "custom") {
            return PelmLocalizationStore::customLanguagePacksDirectory();
        }
        if (name == "bundle") {
            return root_.path() / "App.app/Contents/Resources/Localizations";
        }
        return root_.path() / name;
    }

    void write(const std::string& folderName, const std::string& fileName,
               const std::string& content) {
        const fs::path target = folder(folderName);
        fs::create_directories(target);
        writeFile(target / fileName, content);
    }

    PelmLocalizationStore makeStore() const {
        return PelmLocalizationStore({folder("given1"), folder("given2")},
                                     root_.path() / "App.app/Contents/Resources");
    }

    std::string german(PelmLocalizationStore& store, const char* en) const {
        return store.resolve(std::nullopt, en, "", PelmLanguage::de);
    }

    TemporaryDirectory root_;
};

TEST_F(PelmLocalizationStoreFolders, LaterRegisteredFoldersWinThenGivenThenCustomBundleShared) {
    // Highest priority first. Each round leaves the "Save" of one more folder out.
    const char* const all[] = {"registered2", "registered1", "given1", "given2",
                               "custom",      "bundle",      "shared"};
    PelmLocalizationStore store = makeStore();
    store.registerSearchDirectory(folder("registered1"));
    store.registerSearchDirectory(folder("registered2"));
    for (std::size_t first = 0; first < std::size(all); ++first) {
        for (const char* name : all) {
            fs::remove_all(folder(name));
        }
        for (std::size_t i = first; i < std::size(all); ++i) {
            write(all[i], "de.json", flatPack({{"Save", all[i]}}));
        }
        // Translations merge key by key: the lowest folder alone knows "Open".
        write("shared", "de.json", flatPack({{"Save", "shared"}, {"Open", "Öffnen"}}));
        store.reloadCatalogs();
        SCOPED_TRACE(all[first]);
        EXPECT_EQ(german(store, "Save"), all[first]);
        EXPECT_EQ(german(store, "Open"), "Öffnen");
    }
}

TEST_F(PelmLocalizationStoreFolders, AFolderContributesTheCompressedFileOnlyWhenItLoads) {
    const std::string plain = flatPack({{"Apply", "plain"}});
    struct Case {
        const char* name;
        std::optional<std::string> compressed;  // content of de.json.lzfse; absent: no file
        std::string expected;
    };
    const std::string realStream = readFile(kStreams / "de.json.lzfse");  // "Anwenden"
    const Case cases[] = {
        {"valid stream", realStream, "Anwenden"},
        {"missing", std::nullopt, "plain"},
        {"truncated stream", realStream.substr(0, realStream.size() / 2), "plain"},
        {"plain JSON, not LZFSE", plain, "plain"},
        {"decodes to something not JSON", storedStream("not json"), "plain"},
        {"decodes to JSON of neither kind", storedStream(R"({"strings": 5, "x": 1})"), "plain"},
        {"decodes past the size limit", expandingStream((32u << 20) + 1), "plain"},
        // An empty object is a usable flat pack with nothing in it: the folder is done.
        {"decodes to an empty object", storedStream("{}"), "Apply"},
    };
    PelmLocalizationStore store = makeStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder("given1"));
        write("given1", "de.json", plain);
        if (c.compressed) {
            write("given1", "de.json.lzfse", *c.compressed);
        }
        store.reloadCatalogs();
        EXPECT_EQ(german(store, "Apply"), c.expected);
    }

    // A folder in place of the compressed file is unreadable: the plain file is used.
    fs::remove_all(folder("given1"));
    write("given1", "de.json", plain);
    fs::create_directories(folder("given1") / "de.json.lzfse");
    store.reloadCatalogs();
    EXPECT_EQ(german(store, "Apply"), "plain");
}

TEST_F(PelmLocalizationStoreFolders, PackKindsAndEmptyTranslations) {
    struct Case {
        const char* name;
        std::string content;
        const char* en;
        std::string expected;
    };
    const Case cases[] = {
        {"flat pack", flatPack({{"Save", "Speichern"}}), "Save", "Speichern"},
        {"pack strings", stringsPack({{"Save", "Speichern"}}), "Save", "Speichern"},
        {"pack template", R"({"templates": {"Applied {0} tweaks": "{0} angewendet"}})",
         "Applied 3 tweaks", "3 angewendet"},
        // Only the names: the pack has no translations, so it is read as a flat pack.
        {"names only", R"({"code": "de", "nativeName": "Deutsch", "englishName": "German"})",
         "englishName", "German"},
        {"names only, code", R"({"code": "de", "nativeName": "Deutsch", "englishName": "German"})",
         "code", "de"},
        {"isRTL of the wrong type", R"({"isRTL": "no", "strings": {"Save": "Speichern"}})", "Save",
         "Save"},
        {"not an object", R"(["Save", "Speichern"])", "Save", "Save"},
        {"invalid UTF-8", "{\"Save\": \"Speichern\xff\"}", "Save", "Save"},
    };
    PelmLocalizationStore store = makeStore();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write("given1", "de.json", c.content);
        store.reloadCatalogs();
        EXPECT_EQ(german(store, c.en), c.expected);
    }

    // A higher folder's empty translation leaves the lower one in place.
    write("given1", "de.json", stringsPack({{"Save", ""}, {"Open", "Aufmachen"}}));
    write("shared", "de.json", stringsPack({{"Save", "Speichern"}, {"Open", "Öffnen"}}));
    store.reloadCatalogs();
    EXPECT_EQ(german(store, "Save"), "Speichern");
    EXPECT_EQ(german(store, "Open"), "Aufmachen");
}

TEST_F(PelmLocalizationStoreFolders, CompressedPacksFromTheIndependentEncoder) {
    // Two "bvx2" blocks holding 1200 strings and 200 templates; an LZVN block of Arabic.
    write("custom", "de.json.lzfse", readFile(kStreams / "de-large.json.lzfse"));
    write("shared", "ar.json.lzfse", readFile(kStreams / "ar.json.lzfse"));
    PelmLocalizationStore store = makeStore();
    EXPECT_EQ(german(store, "Apply cursor #1199"), "Menüleiste Verlauf #1199");
    // Of the 200 templates under "App", the one whose literals fit: " tweaks in 4" does not.
    EXPECT_EQ(german(store, "Applied 3 of 10 tweaks in 42"),
              "3 von 10 Einstellungen in 42 angewendet");
    EXPECT_EQ(store.resolve(std::nullopt, "Apply", "", PelmLanguage::ar), "تطبيق");
}

TEST_F(PelmLocalizationStoreFolders, CacheLivesUntilReloadOrRegistration) {
    PelmLocalizationStore store = makeStore();
    write("given1", "de.json", flatPack({{"Save", "first"}}));
    EXPECT_EQ(german(store, "Save"), "first");
    write("given1", "de.json", flatPack({{"Save", "second"}}));
    EXPECT_EQ(german(store, "Save"), "first");
    store.reloadCatalogs();
    EXPECT_EQ(german(store, "Save"), "second");

    // Registering again keeps the order (given1 stays below "late") but empties the cache.
    write("late", "de.json", flatPack({{"Save", "late"}}));
    store.registerSearchDirectory(folder("late"));
    EXPECT_EQ(german(store, "Save"), "late");
    store.registerSearchDirectory(folder("given1"));
    store.registerSearchDirectory(folder("late"));
    write("late", "de.json", flatPack({{"Save", "late again"}}));
    store.registerSearchDirectory(folder("late").string() + "/");
    EXPECT_EQ(german(store, "Save"), "late again");
}

TEST_F(PelmLocalizationStoreFolders, EnglishAndTurkishPacksAreNeverRead) {
    write("given1", "en.json", flatPack({{"Save", "from a pack"}}));
    write("given1", "tr.json", flatPack({{"Save", "paketten"}}));
    PelmLocalizationStore store = makeStore();
    EXPECT_EQ(store.resolve(std::nullopt, "Save", "Kaydet", PelmLanguage::en), "Save");
    EXPECT_EQ(store.resolve(std::nullopt, "Save", "Kaydet", PelmLanguage::tr), "Kaydet");
}

TEST_F(PelmLocalizationStoreFolders, RegionalVariantsFallBackToTheParentPack) {
    write("given1", "pt-BR.json", flatPack({{"Save", "Salvar"}}));
    write("given1", "pt-PT.json", flatPack({{"Open", "Abrir (PT)"}}));
    PelmLocalizationStore store = makeStore();
    EXPECT_EQ(store.resolve(std::nullopt, "Save", "", PelmLanguage::ptPT), "Salvar");
    EXPECT_EQ(store.resolve(std::nullopt, "Open", "", PelmLanguage::ptPT), "Abrir (PT)");
    EXPECT_EQ(store.resolve(std::nullopt, "Save", "", PelmLanguage::es), "Save");
}

TEST_F(PelmLocalizationStoreFolders, CustomPackFiles) {
    write("packs", "flat.json", flatPack({{"Save", "Store it"}, {"menu.quit", "Leave"}}));
    write("packs", "pack.json", stringsPack({{"Save", "Keep"}, {"Open", ""}}));
    write("packs", "pack.json.LZFSE", storedStream(flatPack({{"Save", "Packed"}})));
    write("packs", "broken.json.lzfse", readFile(kStreams / "de.json.lzfse").substr(0, 40));
    write("packs", "text.json", "Save = Speichern");
    write("packs", "wrong.json", R"({"strings": ["Save"]})");
    write("given1", "de.json", flatPack({{"Save", "Speichern"}}));

    struct Case {
        const char* file;
        std::string expected;  // "Save" in German
    };
    const Case loads[] = {
        {"flat.json", "Store it"},
        {"pack.json", "Keep"},
        {"pack.json.LZFSE", "Packed"},
    };
    PelmLocalizationStore store = makeStore();
    for (const Case& c : loads) {
        SCOPED_TRACE(c.file);
        store.loadJSONPack(folder("packs") / c.file);
        EXPECT_EQ(german(store, "Save"), c.expected);
        // Overrides beat English and Turkish too, and survive a reload of the catalogs.
        EXPECT_EQ(store.resolve(std::nullopt, "Save", "Kaydet", PelmLanguage::tr), c.expected);
        store.reloadCatalogs();
        EXPECT_EQ(store.resolve(std::nullopt, "Save", "", PelmLanguage::en), c.expected);
    }
    // An empty entry of a pack's strings is kept but never shown.
    store.loadJSONPack(folder("packs") / "pack.json");
    EXPECT_EQ(store.resolve(std::nullopt, "Open", "Aç", PelmLanguage::tr), "Aç");

    // Failures leave the overrides as they were.
    EXPECT_THROW(store.loadJSONPack(folder("packs") / "missing.json"), std::system_error);
    EXPECT_THROW(store.loadJSONPack(folder("packs") / "broken.json.lzfse"), PelmLZFSEError);
    EXPECT_THROW(store.loadJSONPack(folder("packs") / "text.json"), PelmLocalizationPackError);
    EXPECT_THROW(store.loadJSONPack(folder("packs") / "wrong.json"), PelmLocalizationPackError);
    EXPECT_EQ(german(store, "Save"), "Keep");

    store.clearCustomPack();
    EXPECT_EQ(german(store, "Save"), "Speichern");
}

// Templates, through the catalog that indexes them.
TEST(LoadedLanguageCatalogTemplates, ApplyAsCompiled) {
    const LoadedLanguageCatalog catalog(
        {{"Deleted everything", "Alles gelöscht"}},
        {
            {"Deleted {0} of {1} items", "{1} Elemente, davon {0} gelöscht"},
            {"Deleted {0}", "{0} gelöscht"},
            {"{0} files", "{0} Dateien"},
            {"Size {0}{1} total", "never"},
            {"Hello {1}", "never"},
            {"a{0}b", "never"},
            {"Hi{0}", "Moin{0}"},
            {"Rename {0} to {1}", "{0} heißt jetzt {1}"},
            {"Move {0} to {2}", "{0} nach {2}"},
            {"👍🏽 {0} likes", "{0} × 👍🏽"},
            {"Cafe\u0301 {0}", "Kaffee {0}"},
            {"Empty {0}", ""},
            {"{0} and {1}", "{1} und {0}"},
        });
    struct Case {
        const char* en;
        std::optional<std::string> expected;
    };
    const Case cases[] = {
        {"Deleted 3 of 10 items", "10 Elemente, davon 3 gelöscht"},
        // The heavier template is tried first; the lighter one still catches the rest.
        {"Deleted old files", "old files gelöscht"},
        {"Deleted everything", "Alles gelöscht"},  // exact translations come first
        {"12 files", "12 Dateien"},
        {"files", std::nullopt},   // shorter than the template's literals
        {" files", std::nullopt},  // only the literal: empty capture
        {"Size 5MB total", std::nullopt},
        {"Hello you", std::nullopt},
        {"aXb", std::nullopt},
        {"Hi Bob", "Moin Bob"},  // listed under its 2-character start
        // A capture holding a later token is substituted too.
        {"Rename {1} to x", "x heißt jetzt x"},
        // "{1}" is missing, so "{2}" stays part of the last literal.
        {"Move a to {2}", "a nach {2}"},
        {"Move a to b", std::nullopt},
        // Indexed by user-perceived characters: the thumb with its skin tone is one.
        {"👍🏽 12 likes", "12 × 👍🏽"},
        // Canonically equivalent texts match: the source was written decomposed.
        {"Caf\u00e9 au lait", "Kaffee au lait"},
        {"Empty box", std::nullopt},
        // No first literal: found under its end, the middle literal splits the captures.
        {"tea and cake", std::nullopt},
        {"ab", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.en);
        EXPECT_EQ(catalog.lookup(std::nullopt, c.en), c.expected);
    }
}

TEST(LoadedLanguageCatalogTemplates, TemplatesMatchTheEnglishTextNeverTheKey) {
    const LoadedLanguageCatalog catalog({{"files.count", ""}}, {{"{0} files", "{0} Dateien"}});
    EXPECT_EQ(catalog.lookup("3 files", "Files"), std::nullopt);
    EXPECT_EQ(catalog.lookup("Files", "Three files"), "Three Dateien");
    EXPECT_EQ(catalog.lookup("files.count", "3 files"), "3 Dateien");
    EXPECT_FALSE(catalog.isEmpty());
    EXPECT_TRUE(LoadedLanguageCatalog({}, {{"no placeholder", "x"}}).isEmpty());
}

TEST(PelmLocalizationStoreGeneration, ARegistrationDuringALoadKeepsItsResultOutOfTheCache) {
    int loads = 0;
    PelmLocalizationStore* self = nullptr;
    PelmLocalizationStore store([&](std::string_view) {
        ++loads;
        if (loads == 1) {
            self->registerSearchDirectory("/nonexistent/packs");
        }
        return std::make_shared<const LoadedLanguageCatalog>(
            LoadedLanguageCatalog::TextMap{{"Save", "load " + std::to_string(loads)}});
    });
    self = &store;
    EXPECT_EQ(store.resolve(std::nullopt, "Save", "", PelmLanguage::fr), "load 1");
    EXPECT_EQ(store.resolve(std::nullopt, "Save", "", PelmLanguage::fr), "load 2");
    EXPECT_EQ(store.resolve(std::nullopt, "Save", "", PelmLanguage::fr), "load 2");
}

TEST_F(PelmLocalizationStoreFolders, ConcurrentLoadsResetsAndRegistrations) {
    write("given1", "de.json", flatPack({{"Save", "Speichern"}}));
    write("given2", "fr.json", flatPack({{"Save", "Enregistrer"}}));
    PelmLocalizationStore store = makeStore();
    std::atomic<bool> stop{false};
    std::thread resetter([&] {
        for (int i = 0; i < 200; ++i) {
            store.reloadCatalogs();
            store.registerSearchDirectory(folder(i % 2 == 0 ? "empty1" : "empty2"));
        }
        stop = true;
    });
    std::atomic<int> wrong{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 4; ++t) {
        readers.emplace_back([&] {
            do {
                wrong += german(store, "Save") == "Speichern" ? 0 : 1;
                wrong += store.resolve(std::nullopt, "Save", "", PelmLanguage::fr) == "Enregistrer"
                             ? 0
                             : 1;
            } while (!stop);
        });
    }
    resetter.join();
    for (std::thread& reader : readers) {
        reader.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

TEST(PelmLocalizationStoreShared, FoldersLieInTheUsersApplicationSupport) {
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    ASSERT_NE(dataHome, nullptr);
    EXPECT_EQ(PelmLocalizationStore::sharedSuiteLocalizationsDirectory(),
              fs::path(dataHome) / "Fennimor/Localizations");
    EXPECT_EQ(PelmLocalizationStore::customLanguagePacksDirectory(),
              fs::path(dataHome) / "Fennimor/Localizations/Custom");
    // The test program runs from no bundle.
    EXPECT_EQ(PelmLocalizationStore::mainBundleResourcesDirectory(), std::nullopt);
}

}  // namespace
}  // namespace pelm
