/*
 * Tests exporting and importing snapshots and custom profiles, both as JSON text and as files.
 * They cover envelope contents and member order, a new id for each import, acceptance of bare
 * records, refusals that write nothing, refusal of non-regular or oversized files, filtering of
 * profile values against a small catalog, and slugged ids that avoid every taken name. The fixture
 * builds one store with a fixed clock, silent warnings and an id source that plays scripted UUIDs
 * before random ones. storeErrorOf turns a thrown store error into a value a table of cases can
 * compare. A store folder that never appears shows that nothing was written.
 */
#include "dovrel/core/store/TweakSnapshotStore.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/store/TweakSnapshotStoreError.h"
#include "tests/dovrel/core/store/StoreTestSupport.h"
#include "tests/support/ScopedTestHome.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <deque>
#include <regex>

namespace dovrel {
namespace {

using namespace store_testing;
using test_support::readFile;
using test_support::ScopedTestHome;
using test_support::writeFile;
using ::testing::HasSubstr;
using ::testing::MatchesRegex;

// Member order matters. home_ precedes folder_ because folder_'s initializer reads it, and store_
// comes last so it is destroyed first, before the deque its makeUuid reads.
class TweakExportFilesTest : public ::testing::Test {
  protected:
    TweakExportFilesTest() : folder_(home_.root() / "Dovrel") {
        TweakSnapshotStore::Options options;
        options.warn = [](const std::string&) {};
        // The fixed clock makes every export's exportedAt the text for at(5), five seconds past
        // the base instant.
        options.now = [] { return at(5); };
        // Scripted identifiers first, random ones after.
        options.makeUuid = [this] {
            if (scriptedUuids_.empty()) {
                return Uuid::random();
            }
            const Uuid next = scriptedUuids_.front();
            scriptedUuids_.pop_front();
            return next;
        };
        // Built last, after the deque that its makeUuid lambda reads.
        store_ = std::make_unique<TweakSnapshotStore>(folder_, 500, options);
    }

    ScopedTestHome home_;
    fs::path folder_;
    std::deque<Uuid> scriptedUuids_;
    std::unique_ptr<TweakSnapshotStore> store_;
};

TweakSnapshot notedSnapshot() {
    // A fixed id lets the import tests prove the imported copy does not reuse it.
    TweakSnapshot saved = snapshot("Trip", 0, uuidFromText("11111111-2222-4333-8444-555555555555"));
    saved.notes = "before the trip";
    saved.entries = {{"dock.autohide", TweakValue::makeBool(true)},
                     {"dock.tilesize", TweakValue::makeInt(48)},
                     {"finder.path-bar", TweakValue()}};
    return saved;
}

template <class Function>
TweakSnapshotStoreError storeErrorOf(Function&& function) {
    try {
        function();
    } catch (const TweakSnapshotStoreError& error) {
        return error;
    }
    ADD_FAILURE() << "no TweakSnapshotStoreError was thrown";
    return TweakSnapshotStoreError::emptySnapshotName();
}

void expectMembersInOrder(const std::string& text, const std::vector<std::string>& keys) {
    // Compares the first occurrence of each quoted key with the previous one's position. This
    // works only where each key's first occurrence is its top-level member, which holds here
    // because the envelope keys come before the nested record.
    std::size_t previous = 0;
    for (const std::string& key : keys) {
        const std::size_t position = text.find("\"" + key + "\"");
        ASSERT_NE(position, std::string::npos) << key;
        EXPECT_GE(position, previous) << key << " out of order";
        previous = position;
    }
}

// --- Snapshot export files ------------------------------------------------------------------

TEST_F(TweakExportFilesTest, SnapshotEnvelopeCarriesSchemaAppDateAndTheSnapshot) {
    const std::string text = store_->exportSnapshotData(notedSnapshot());
    const auto document = nlohmann::json::parse(text);
    // JSON equality ignores member order, so the textual order is checked separately on the next
    // line.
    EXPECT_EQ(document, (nlohmann::json{{"app", "Dovrel"},
                                        {"exportedAt", "2025-03-01T09:30:05Z"},
                                        {"schemaVersion", 1},
                                        {"snapshot", notedSnapshot()}}));
    // The expected order is alphabetical.
    expectMembersInOrder(text, {"app", "exportedAt", "schemaVersion", "snapshot"});
    // An export returns text only and never creates the store's folder.
    EXPECT_FALSE(fs::exists(folder_)) << "an export leaves the store's folder alone";
}

TEST_F(TweakExportFilesTest, AnImportedSnapshotKeepsItsContentUnderANewId) {
    const std::string exported = store_->exportSnapshotData(notedSnapshot());
    // Each import draws a new id through makeUuid (random here), so importing the same bytes twice
    // stores two snapshots.
    const TweakSnapshot first = store_->importSnapshotData(exported);
    const TweakSnapshot second = store_->importSnapshotData(exported);

    EXPECT_NE(first.id, notedSnapshot().id);
    EXPECT_NE(first.id, second.id);
    for (const TweakSnapshot& imported : {first, second}) {
        EXPECT_EQ(imported.name, "Trip");
        EXPECT_EQ(imported.createdAt, at(0));
        EXPECT_EQ(imported.notes, notedSnapshot().notes);
        EXPECT_EQ(imported.entries, notedSnapshot().entries);
    }
    const auto stored = store_->loadSnapshots();
    ASSERT_EQ(stored.size(), 2u);
    // loadSnapshots lists the later import first.
    EXPECT_EQ(stored[0], second);
    EXPECT_EQ(stored[1], first);
}

TEST_F(TweakExportFilesTest, TheFractionOfASecondDoesNotSurviveExport) {
    TweakSnapshot saved = notedSnapshot();
    // 900 ms past a whole second; export writes whole seconds, so the import reads back at(0).
    saved.createdAt = at(0) + std::chrono::milliseconds(900);
    const TweakSnapshot imported = store_->importSnapshotData(store_->exportSnapshotData(saved));
    EXPECT_EQ(imported.createdAt, at(0));
}

TEST_F(TweakExportFilesTest, SnapshotImportAcceptsEnvelopesOfAnyVersionAndBareSnapshots) {
    nlohmann::json envelope = nlohmann::json::parse(store_->exportSnapshotData(notedSnapshot()));
    // Neither schemaVersion nor app is checked, so a changed version and a different app name
    // still import.
    envelope["schemaVersion"] = 7;
    envelope["app"] = "Something else";
    EXPECT_EQ(store_->importSnapshotData(envelope.dump()).entries, notedSnapshot().entries);

    TweakSnapshot bare = notedSnapshot();
    // Surrounding spaces and the newline are trimmed on import, giving "Padded name".
    bare.name = "  Padded name \n";
    const TweakSnapshot imported = store_->importSnapshotData(nlohmann::json(bare).dump());
    EXPECT_EQ(imported.name, "Padded name");
    EXPECT_EQ(imported.notes, bare.notes);
    EXPECT_EQ(imported.createdAt, bare.createdAt);
    // A bare record is re-identified like an enveloped one.
    EXPECT_NE(imported.id, bare.id);
    // The two imports in this test are both stored.
    EXPECT_EQ(store_->loadSnapshots().size(), 2u);
}

TEST_F(TweakExportFilesTest, RefusedSnapshotImportsWriteNothing) {
    const nlohmann::json envelope =
        nlohmann::json::parse(store_->exportSnapshotData(notedSnapshot()));
    // Builds a copy of the valid envelope with one member dropped, leaving the original intact for
    // the other cases.
    const auto without = [&](const char* key) {
        nlohmann::json copy = envelope;
        copy.erase(key);
        return copy.dump();
    };
    // Builds a copy with one member replaced, for the type and format cases.
    const auto with = [&](const char* key, nlohmann::json value) {
        nlohmann::json copy = envelope;
        copy[key] = std::move(value);
        return copy.dump();
    };
    nlohmann::json blank = notedSnapshot();
    // A name made only of whitespace trims to empty, which is refused as an empty name, not as bad
    // JSON.
    blank["name"] = " \n\t";

    struct Case {
        const char* label;
        std::string bytes;
        TweakSnapshotStoreError::Case expected;
        const char* messagePart;
    };
    // The first three cases break the envelope. The text is then read as a bare snapshot, so the
    // error names its missing "id" member.
    const std::vector<Case> cases = {
        // Not an envelope any more, and not a bare snapshot either: the error names the
        // bare-record failure.
        {"no exportedAt", without("exportedAt"), TweakSnapshotStoreError::Case::invalidSnapshotJSON,
         "\"id\""},
        {"text version", with("schemaVersion", "1"),
         TweakSnapshotStoreError::Case::invalidSnapshotJSON, "\"id\""},
        {"offset date", with("exportedAt", "2025-03-01T10:30:05+01:00"),
         TweakSnapshotStoreError::Case::invalidSnapshotJSON, "\"id\""},
        {"not JSON", "{\"snapshot\": ", TweakSnapshotStoreError::Case::invalidSnapshotJSON,
         "not valid JSON"},
        // Copying or writing a value this deep would overflow the stack.
        {"nested too deep", R"({"schemaVersion": 1, "snapshot": )" + nestedTooDeep() + "}",
         TweakSnapshotStoreError::Case::invalidSnapshotJSON, "not valid JSON"},
        {"array", "[]", TweakSnapshotStoreError::Case::invalidSnapshotJSON, "object"},
        {"blank name", blank.dump(), TweakSnapshotStoreError::Case::emptySnapshotName, ""},
    };
    // Each case gets its own trace label, so a failure names the input that caused it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TweakSnapshotStoreError error =
            storeErrorOf([&] { store_->importSnapshotData(c.bytes); });
        EXPECT_EQ(error.errorCase(), c.expected);
        EXPECT_THAT(error.message(), HasSubstr(c.messagePart));
    }
    // None of the refused imports created the store's folder.
    EXPECT_FALSE(fs::exists(folder_));
    // Checks the English description wording of an invalid-JSON error.
    EXPECT_THAT(TweakSnapshotStoreError::invalidSnapshotJSON("why").errorDescription(
                    pelm::PelmLanguage::en),
                "Could not import snapshot JSON: why");
}

TEST_F(TweakExportFilesTest, SnapshotFilesAreWrittenAndReadWhole) {
    const fs::path file = home_.root() / "trip.dovrel.json";
    writeFile(file, "an older export");
    // The export replaces the older content of an existing file.
    store_->exportSnapshot(notedSnapshot(), file);
    EXPECT_EQ(readFile(file), store_->exportSnapshotData(notedSnapshot()));
    // A std::set holds each name at most once, so this only confirms the file is present under its
    // own name.
    EXPECT_EQ(fileNames(home_.root()).count("trip.dovrel.json"), 1u);

    EXPECT_EQ(store_->importSnapshot(file).name, "Trip");
    // A missing file surfaces as a std::filesystem error.
    EXPECT_THROW(store_->importSnapshot(home_.root() / "missing.json"), fs::filesystem_error);
    // A chosen file that is no regular one, or far too large for an export, is refused before
    // it is read: a FIFO would block, /dev/zero would never end.
    const fs::path fifo = home_.root() / "fifo.json";
    // A FIFO is refused before any read; a read from it would block with no writer.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_THROW(store_->importSnapshot(fifo), fs::filesystem_error);
    // The profile import applies the same file checks.
    EXPECT_THROW(store_->importCustomProfile(fifo, TweakCatalog::allTweaks()),
                 fs::filesystem_error);
    // The link leads to a character device, and it is refused even when reached through a symlink.
    fs::create_symlink("/dev/zero", home_.root() / "zero.json");
    EXPECT_THROW(store_->importSnapshot(home_.root() / "zero.json"), fs::filesystem_error);
    const fs::path huge = home_.root() / "huge.json";
    writeFile(huge, "");
    // resize_file makes the file 4 * 1024 * 1024 + 1 bytes long without writing any data; the
    // import refuses it on size alone.
    fs::resize_file(huge, 4 * 1024 * 1024 + 1);
    EXPECT_THROW(store_->importSnapshot(huge), fs::filesystem_error);
    // The parent folder does not exist, so writing the export fails.
    EXPECT_THROW(store_->exportSnapshot(notedSnapshot(), home_.root() / "no" / "such.json"),
                 fs::filesystem_error);
}

// --- Custom-profile export files ------------------------------------------------------------

// A small catalog with one tweak of every shape the import checks.
std::vector<TweakDescriptor> testCatalog() {
    // Starts from a default descriptor and sets only the id and the value type.
    const auto descriptor = [](const char* id, TweakValueType type) {
        TweakDescriptor made;
        made.id = id;
        made.valueType = std::move(type);
        return made;
    };
    std::vector<TweakDescriptor> catalog = {
        descriptor("t.anchor", TweakValueType::stringType()),
        descriptor("t.bool", TweakValueType::boolType()),
        descriptor("t.float", TweakValueType::floatType()),
        descriptor("t.int", TweakValueType::intType()),
        descriptor("t.string", TweakValueType::stringType()),
        descriptor("t.choice",
                   TweakValueType::choice({{.id = "a", .value = TweakValue::makeInt(0)},
                                           {.id = "b", .value = TweakValue::makeInt(2)}})),
        descriptor("t.fchoice",
                   TweakValueType::choice({{.id = "half", .value = TweakValue::makeFloat(0.5)}})),
        descriptor("t.guided", TweakValueType::boolType()),
    };
    // Indices follow the list above: [2] is t.float, limited to 0 to 1 in steps of 0.1; [3] is
    // t.int, limited to 1 to 10.
    catalog[2].numericRange = TweakNumericRange{.min = 0, .max = 1, .step = 0.1};
    catalog[3].numericRange = TweakNumericRange{.min = 1, .max = 10, .step = 1};
    // [7] is t.guided. Its safety level makes the import drop its value whatever the value is.
    catalog[7].safetyLevel = TweakSafetyLevel::guidedManual;
    return catalog;
}

// Serializes a bare profile with a quick-mode tier, an alias and blank descriptions. Importing it
// therefore exercises the trimming, the tier change and the dropping of aliases.
std::string bareProfile(const std::string& id, TweakProfile::Values values,
                        const std::string& nameEN = "Focus", const std::string& nameTR = "Odak") {
    TweakProfile profile =
        TweakProfile::make(id, nameEN, nameTR, "Short", "Kısa", "MINE", "BENİM", "", "  ", "  ",
                           TweakProfileTier::quickMode, {"alias-one"}, std::move(values));
    return nlohmann::json(profile).dump();
}

// One valid t.anchor value keeps the import from being refused for having no values.
std::string bareProfile(const std::string& id) {
    return bareProfile(id, {{"t.anchor", TweakValue::makeString("x")}});
}

TEST_F(TweakExportFilesTest, ProfileEnvelopeCarriesSchemaAppKindDateAndTheProfile) {
    const TweakProfile profile = customProfile("work", {"job"});
    const std::string text = store_->exportCustomProfileData(profile);
    EXPECT_EQ(nlohmann::json::parse(text), (nlohmann::json{{"app", "Dovrel"},
                                                           {"exportedAt", "2025-03-01T09:30:05Z"},
                                                           {"kind", "custom-profile"},
                                                           {"profile", profile},
                                                           {"schemaVersion", 1}}));
    // Profile envelope members also come out in alphabetical order.
    expectMembersInOrder(text, {"app", "exportedAt", "kind", "profile", "schemaVersion"});

    const fs::path file = home_.root() / "work.dovrel-profile.json";
    store_->exportCustomProfile(profile, file);
    EXPECT_EQ(readFile(file), text);
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(TweakExportFilesTest, AnImportedProfileIsRebuiltAsACustomProfile) {
    nlohmann::json envelope = nlohmann::json::parse(store_->exportCustomProfileData(
        TweakProfile::make("Work", " Focus\n", "", "Short", "Kısa", "MINE", "BENİM", "", " \t ", "",
                           TweakProfileTier::workflow, {"alias-one"},
                           {{"t.bool", TweakValue::makeBool(true)},
                            {"t.int", TweakValue::makeInt(4)},
                            {"t.guided", TweakValue::makeBool(true)}})));
    // Any kind is accepted.
    envelope["kind"] = "anything";  // read, never checked
    const TweakProfile imported = store_->importCustomProfileData(envelope.dump(), testCatalog());

    // Expected result: "Work" is lowercased to "work"; " Focus\n" is trimmed, and that name fills
    // the blank second name and both short labels. Tier, symbol and labels are replaced, aliases
    // are cleared, and t.guided is dropped. The descriptions therefore count 2 kept values, not 3.
    const TweakProfile expected = TweakProfile::make(
        "work", "Focus", "Focus", "Focus", "Focus", "CUSTOM", "ÖZEL",
        "Imported custom profile with 2 macOS tweaks.",
        "2 macOS ayarı içeren içe aktarılmış özel profil.", "star.fill", TweakProfileTier::custom,
        {}, {{"t.bool", TweakValue::makeBool(true)}, {"t.int", TweakValue::makeInt(4)}});
    EXPECT_EQ(imported, expected);
    ASSERT_EQ(store_->loadCustomProfiles().size(), 1u);
    EXPECT_EQ(store_->loadCustomProfiles()[0], expected);
    // The lookup finds "work" when asked for "WORK".
    EXPECT_EQ(store_->customProfile("WORK"), expected);

    // The file form reads the same bytes.
    const fs::path file = home_.root() / "in.json";
    writeFile(file, bareProfile("other"));
    // importCustomProfile reads the file and follows the same path as the text form.
    EXPECT_EQ(store_->importCustomProfile(file, testCatalog()).id, "other");
}

TEST_F(TweakExportFilesTest, ABlankNameIsTakenFromTheOtherLanguage) {
    // The first name is a single space and the second is "Odak", so the second language's name
    // fills every name and short label.
    const TweakProfile imported = store_->importCustomProfileData(
        bareProfile("p", {{"t.anchor", TweakValue::makeString("x")}}, " ", "Odak"), testCatalog());
    EXPECT_EQ(imported.nameEN, "Odak");
    EXPECT_EQ(imported.nameTR, "Odak");
    EXPECT_EQ(imported.shortLabelEN, "Odak");
    EXPECT_EQ(imported.shortLabelTR, "Odak");
    EXPECT_EQ(imported.symbolName, "star.fill");
}

TEST_F(TweakExportFilesTest, OnlyValuesTheCatalogCanApplyAreKept) {
    struct Case {
        const char* tweakId;
        TweakValue value;
        bool kept;
    };
    // t.float accepts about 0.0001 of slack: 1.00005 and -0.00009 are kept, 1.0002 is not. t.int
    // accepts only ints from 1 to 10. A choice value must equal an option's value: 2 matches "b",
    // 1 matches nothing. A float option allows similar slack (0.5004 kept, 0.501 not). A default
    // value is kept except on the guided tweak.
    const std::vector<Case> cases = {
        {"t.guided", TweakValue::makeBool(true), false},
        {"t.guided", TweakValue(), false},
        {"not.in.catalog", TweakValue::makeBool(true), false},
        {"t.bool", TweakValue::makeString("true"), false},
        {"t.bool", TweakValue(), true},
        {"t.float", TweakValue::makeInt(1), false},
        {"t.float", TweakValue::makeFloat(1.00005), true},
        {"t.float", TweakValue::makeFloat(-0.00009), true},
        {"t.float", TweakValue::makeFloat(1.0002), false},
        {"t.int", TweakValue::makeInt(10), true},
        {"t.int", TweakValue::makeInt(11), false},
        {"t.int", TweakValue::makeInt(0), false},
        {"t.int", TweakValue::makeFloat(5), false},
        {"t.choice", TweakValue::makeInt(2), true},
        {"t.choice", TweakValue::makeInt(1), false},
        {"t.choice", TweakValue::makeString("2"), false},
        {"t.choice", TweakValue(), true},
        {"t.fchoice", TweakValue::makeFloat(0.5004), true},
        {"t.fchoice", TweakValue::makeFloat(0.501), false},
        {"t.string", TweakValue::makeString(""), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tweakId) + " " + c.value.compactDisplay());
        const TweakProfile imported = store_->importCustomProfileData(
            bareProfile("p", {{"t.anchor", TweakValue::makeString("x")}, {c.tweakId, c.value}}),
            testCatalog());
        EXPECT_EQ(imported.values.contains(c.tweakId), c.kept);
        if (c.kept) {
            // Values within the tolerance are kept as written, not rounded to a step or to an
            // option.
            EXPECT_EQ(imported.values.at(c.tweakId), c.value) << "kept values are not changed";
        }
    }
}

TEST_F(TweakExportFilesTest, RefusedProfileImportsWriteNothing) {
    struct Case {
        const char* label;
        std::string bytes;
        TweakSnapshotStoreError::Case expected;
    };
    // In "no valid value", t.guided is always dropped and 99 lies outside 1 to 10, so nothing is
    // left. In "no name", both names trim to empty. {"id": "p"} lacks the other members of a
    // profile.
    const std::vector<Case> cases = {
        {"no valid value",
         bareProfile(
             "p", {{"t.guided", TweakValue::makeBool(true)}, {"t.int", TweakValue::makeInt(99)}}),
         TweakSnapshotStoreError::Case::emptyProfileValues},
        {"no name", bareProfile("p", {{"t.anchor", TweakValue::makeString("x")}}, " ", "\n"),
         TweakSnapshotStoreError::Case::emptyProfileName},
        {"not a profile", R"({"id": "p"})", TweakSnapshotStoreError::Case::invalidProfileJSON},
        {"not JSON", "profile", TweakSnapshotStoreError::Case::invalidProfileJSON},
        {"nested too deep", R"({"kind": "custom-profile", "profile": )" + nestedTooDeep() + "}",
         TweakSnapshotStoreError::Case::invalidProfileJSON},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(storeErrorOf([&] {
                      store_->importCustomProfileData(c.bytes, testCatalog());
                  }).errorCase(),
                  c.expected);
    }
    // None of the refused profile imports created the folder.
    EXPECT_FALSE(fs::exists(folder_));
}

// --- Imported profile ids -------------------------------------------------------------------

TEST_F(TweakExportFilesTest, ImportedIdsAreSlugsThatAvoidEveryTakenName) {
    // "studio" must resolve through the catalog, or the built-in alias case below would prove
    // nothing.
    ASSERT_NE(TweakCatalog::profile("studio"), nullptr) << "a built-in alias this test relies on";
    // Takes both the id "mine" and the alias "Focus", which the case list then collides with.
    store_->saveCustomProfile(customProfile("mine", {"Focus"}));

    struct Case {
        const char* importedId;
        const char* expected;  // a regular expression
    };
    // Traced from the cases: the id is lowercased, each run of other characters becomes one "-",
    // and "-" at either end is trimmed. An empty result gets "custom-" plus six hex digits. A
    // taken slug gets "custom-" (never doubled) plus four hex digits, and a long base is cut short
    // first. "Çalışma" therefore yields "al-ma".
    const std::vector<Case> cases = {
        {"Deep Focus!", "deep-focus"},
        {"Deep Focus!", "custom-deep-focus-[0-9a-f]{4}"},  // now taken by the first import
        {"!!!", "custom-[0-9a-f]{6}"},
        {"", "custom-[0-9a-f]{6}"},
        {"Çalışma", "al-ma"},  // non-ASCII letters go like punctuation; "-" is trimmed
        {"RECOMMENDED", "custom-recommended-[0-9a-f]{4}"},  // a built-in id
        {"Studio", "custom-studio-[0-9a-f]{4}"},            // a built-in alias
        {"focus", "custom-focus-[0-9a-f]{4}"},              // a stored alias
        {"MINE", "custom-mine-[0-9a-f]{4}"},                // a stored id
        {"custom-x", "custom-x"},
        {"custom-x", "custom-x-[0-9a-f]{4}"},  // "custom-" is not doubled
        {"a-very-long-profile-identifier-that-goes-on",
         "a-very-long-profile-identifier-that-goes-on"},
        {"a-very-long-profile-identifier-that-goes-on", "custom-a-very-long-profile-[0-9a-f]{4}"},
    };
    for (const Case& c : cases) {
        const TweakProfile imported =
            store_->importCustomProfileData(bareProfile(c.importedId), testCatalog());
        EXPECT_TRUE(std::regex_match(imported.id, std::regex(c.expected)))
            << "'" << c.importedId << "' became '" << imported.id << "'";
    }
    std::set<std::string> storedIds;
    for (const TweakProfile& stored : store_->loadCustomProfiles()) {
        storedIds.insert(stored.id);
    }
    // Thirteen imports plus the stored "mine" gives fourteen distinct ids.
    EXPECT_EQ(storedIds.size(), cases.size() + 1) << "every import stored under an id of its own";
}

TEST_F(TweakExportFilesTest, AnAlternativeIdThatIsTakenIsDrawnAgain) {
    // Occupies both the plain slug "work" and the alternative that the first scripted UUID yields.
    store_->saveCustomProfile(customProfile("custom-work-aaaa"));
    store_->saveCustomProfile(customProfile("work"));
    // The first UUID gives "custom-work-aaaa", which is taken, so the store draws again; the
    // second gives "custom-work-bbbb".
    scriptedUuids_ = {uuidFromText("AAAAAAAA-0000-4000-8000-000000000000"),
                      uuidFromText("BBBBBBBB-0000-4000-8000-000000000000")};
    const TweakProfile imported =
        store_->importCustomProfileData(bareProfile("Work"), testCatalog());
    EXPECT_EQ(imported.id, "custom-work-bbbb");
    // An alternative id that is already taken is never overwritten.
    EXPECT_EQ(store_->loadCustomProfiles().size(), 3u) << "nothing was replaced";
    EXPECT_EQ(store_->customProfile("custom-work-aaaa")->nameEN, "Name");
}

TEST_F(TweakExportFilesTest, ConcurrentImportsOfOneIdAllGetIdsOfTheirOwn) {
    std::vector<std::thread> threads;
    for (int index = 0; index < 6; ++index) {
        threads.emplace_back([this] {
            // Each thread uses a store object of its own, so only the store's file locking can
            // keep the six ids distinct.
            TweakSnapshotStore other(folder_,
                                     500);  // a store object of its own, as another process
            other.importCustomProfileData(bareProfile("shared"), testCatalog());
        });
    }
    for (std::thread& thread : threads) {
        thread.join();
    }
    std::set<std::string> storedIds;
    for (const TweakProfile& stored : store_->loadCustomProfiles()) {
        storedIds.insert(stored.id);
    }
    // One import gets "shared" and the other five get alternatives, giving six distinct ids.
    EXPECT_EQ(storedIds.size(), 6u);
    EXPECT_TRUE(storedIds.contains("shared"));
}

}  // namespace
}  // namespace dovrel
