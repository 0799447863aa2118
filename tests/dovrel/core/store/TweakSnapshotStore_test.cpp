/*
 * Exercises the store that keeps tweak history, the original baseline, snapshots and custom
 * profiles as JSON documents in one folder. The fixture builds each store on a folder under a
 * scoped test home, with a warning sink and a clock fixed at at(0), so set-aside names and written
 * dates are predictable. Most tests call store methods and then inspect the folder directly: file
 * names, raw JSON text, modes and the collected warnings. Row-driven tests wipe the folder before
 * each row, except where a row deliberately builds on the state left by the rows before it.
 */
#include "dovrel/core/store/TweakSnapshotStore.h"

#include "dovrel/core/store/TweakSnapshotStoreError.h"
#include "pelmkit/core/files/PelmFileContents.h"
#include "tests/dovrel/core/store/StoreTestSupport.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/ScopedTestHome.h"
#include "tests/support/ScopedUmask.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <functional>

namespace dovrel {
namespace {

using namespace store_testing;
using test_support::readFile;
using test_support::ScopedTestHome;
using test_support::writeFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Members are initialised in declaration order: home_, then folder_, then warnings_, then store_.
// Moving store_ above any of them would make makeStore() read a folder or sink that does not exist
// yet.
class TweakSnapshotStoreTest : public ::testing::Test {
  protected:
    // The folder lies under the scoped home's root rather than the default data location, so every
    // fixture test gets a fresh, empty place.
    TweakSnapshotStoreTest() : folder_(home_.root() / "store" / "Dovrel") {}

    // Each call builds an independent object over the same folder. Tests use a second object to
    // read back what the first wrote, and to check that one object's writes do not count in
    // another's revision. The limit is the history limit; 500 is the value the full-history test
    // depends on.
    std::unique_ptr<TweakSnapshotStore> makeStore(std::int64_t limit = 500) {
        TweakSnapshotStore::Options options;
        options.warn = warnings_.sink();
        // A fixed clock makes the suffix of a set-aside ".corrupt-" copy the same on every run.
        options.now = [] { return at(0); };
        return std::make_unique<TweakSnapshotStore>(folder_, limit, options);
    }

    // Reads through store_, so the sources come back in stored order, newest first.
    std::vector<std::string> historySources() const {
        std::vector<std::string> sources;
        for (const TweakChangeRecord& record : store_->loadHistory()) {
            sources.push_back(record.source);
        }
        return sources;
    }

    // Parses snapshots.json itself and so gives the order of the file. loadSnapshots() re-sorts by
    // date, which is why both views are checked.
    std::vector<std::string> snapshotNamesInFile() const {
        std::vector<std::string> names;
        for (const auto& element : nlohmann::json::parse(readFile(folder_ / "snapshots.json"))) {
            names.push_back(element.at("name").get<std::string>());
        }
        return names;
    }

    ScopedTestHome home_;
    fs::path folder_;
    // Collects every warning the stores emit. Tests compare counts taken before and after a step,
    // because earlier steps may already have warned.
    WarningLog warnings_;
    // Built last because makeStore() uses folder_ and warnings_.
    std::unique_ptr<TweakSnapshotStore> store_ = makeStore();
};

std::vector<std::string> names(const std::vector<TweakSnapshot>& snapshots) {
    std::vector<std::string> result;
    for (const TweakSnapshot& snapshot : snapshots) {
        result.push_back(snapshot.name);
    }
    return result;
}

std::vector<std::string> ids(const std::vector<TweakProfile>& profiles) {
    std::vector<std::string> result;
    for (const TweakProfile& profile : profiles) {
        result.push_back(profile.id);
    }
    return result;
}

// --- Folder, reads and writes ---------------------------------------------------------------

TEST(TweakSnapshotStoreFolderTest, FreshUserReadsEmptyAndTheFirstWriteCreatesTheDataFolder) {
    // Uses a default-built store rather than the fixture, to check where the store places its
    // folder under the data home when no folder is given.
    ScopedTestHome home;
    TweakSnapshotStore store;
    const fs::path expected = home.dataHome() / "Fennimor" / "Dovrel";
    EXPECT_EQ(store.baseDirectory(), expected);

    EXPECT_TRUE(store.loadOriginalBaseline().empty());
    EXPECT_TRUE(store.loadSnapshots().empty());
    EXPECT_TRUE(store.loadHistory().empty());
    EXPECT_TRUE(store.loadCustomProfiles().empty());
    EXPECT_FALSE(store.customProfile("anything"));
    // An empty append is a write call that has nothing to write, so it must not create the folder
    // either.
    store.appendHistory({});
    EXPECT_FALSE(fs::exists(home.dataHome() / "Fennimor")) << "reads must create nothing";

    // The first real write has to create both the suite's folder and the data folder inside it.
    store.saveSnapshot(snapshot("First", 0));
    const auto stored = nlohmann::json::parse(readFile(expected / "snapshots.json"));
    ASSERT_TRUE(stored.is_array());
    EXPECT_EQ(stored.size(), 1u);
}

// The data folder lies in the suite's folder, which also holds the credits account file with its
// tokens and must stay private: the store makes it 0700 whatever the umask (under 002 it was
// 0775, and every later sign-in of the suite refused it).
TEST(TweakSnapshotStoreFolderTest, TheSuitesFolderTheStoreMakesIsPrivate) {
    ScopedTestHome home;
    // With umask 002 a folder made with mode 0777 would get 0777 & ~002 = 0775. The data folder
    // shows exactly that, while the suite's folder above it must still come out 0700.
    const test_support::ScopedUmask umask(002);
    TweakSnapshotStore store;
    store.saveSnapshot(snapshot("First", 0));
    // Value-initialised so the fields are zero before stat fills them.
    struct stat suite {};
    struct stat data {};
    ASSERT_EQ(::stat((home.dataHome() / "Fennimor").c_str(), &suite), 0);
    ASSERT_EQ(::stat(store.baseDirectory().c_str(), &data), 0);
    EXPECT_EQ(suite.st_mode & 07777, 0700u);
    EXPECT_EQ(data.st_mode & 07777, 0775u);
}

TEST_F(TweakSnapshotStoreTest, WritesPrettyPrintedJsonWithSortedKeysAndWholeSecondUtcDates) {
    TweakChangeRecord record = changeRecord("dock.autohide", 1);
    // 750 ms past a whole second: the writer must drop the fraction rather than round it or write
    // it out.
    record.timestamp = at(0) + std::chrono::milliseconds(750);
    // A float previous value gives the record a nested value object, so the key-order check also
    // runs past nested members.
    record.previousValue = TweakValue::makeFloat(0.5);
    store_->appendHistory({record});

    const std::string text = readFile(folder_ / "history.json");
    EXPECT_THAT(text, HasSubstr("\n    \"id\"")) << "one member per line, indented";
    EXPECT_THAT(text, HasSubstr("\"timestamp\": \"2025-03-01T09:30:00Z\""));
    // The expected top-level keys in alphabetical order. Each key's first position must come after
    // the previous one. The quotes keep "id" from matching inside "tweakId".
    const std::vector<std::string> keysInOrder = {
        "\"id\"",     "\"newValue\"",  "\"previousValue\"",
        "\"source\"", "\"timestamp\"", "\"tweakId\""};
    std::size_t previous = 0;
    for (const std::string& key : keysInOrder) {
        const std::size_t position = text.find(key);
        ASSERT_NE(position, std::string::npos) << key;
        EXPECT_GT(position, previous) << key << " out of order";
        previous = position;
    }
    ASSERT_EQ(store_->loadHistory().size(), 1u);
    // Reading back gives exactly at(0): the stored text holds whole seconds only.
    EXPECT_EQ(store_->loadHistory()[0].timestamp, at(0)) << "the fraction does not survive";
}

TEST_F(TweakSnapshotStoreTest, AFileInTheWayOfTheFolderFailsTheWriteWithTheFileSystemError) {
    // A regular file sits where the folder should be, so creating the folder fails. Both writers
    // must pass that filesystem_error on and leave the file's bytes alone.
    writeFile(folder_, "not a folder");
    EXPECT_THROW(store_->appendHistory({changeRecord("dock.autohide", 1)}), fs::filesystem_error);
    EXPECT_THROW(store_->saveSnapshot(snapshot("S", 0)), fs::filesystem_error);
    EXPECT_EQ(readFile(folder_), "not a folder");
}

TEST_F(TweakSnapshotStoreTest, LeavesNoTemporaryFilesBehind) {
    store_->appendHistory({changeRecord("a", 1)});
    store_->saveSnapshot(snapshot("S", 0));
    store_->saveCustomProfile(customProfile("work"));
    store_->mergeOriginalBaseline({{"a", TweakValue::makeInt(1)}});
    // One write of each of the four documents leaves only the documents and the lock file. A stray
    // temporary name here would mean a writer did not rename or remove its temporary.
    EXPECT_EQ(fileNames(folder_),
              (std::set<std::string>{".lock", "baseline.json", "custom-profiles.json",
                                     "history.json", "snapshots.json"}));
}

// Every writer holds the folder's lock, so the temporary file of the document it writes that
// exists beforehand was left by a writer killed before its rename; nothing else is touched.
TEST_F(TweakSnapshotStoreTest, EachWriterRemovesTheLeftoverTemporariesOfItsDocument) {
    // Each row names the document a writer produces and the writer call. Both the write and the
    // delete or clear forms are covered, since each must do the same clean-up.
    struct Case {
        const char* file;
        std::function<void(TweakSnapshotStore&)> write;
    };
    const Case cases[] = {
        {"history.json", [](auto& s) { s.appendHistory({changeRecord("a", 1)}); }},
        {"history.json", [](auto& s) { s.clearHistory(); }},
        {"baseline.json",
         [](auto& s) {
             s.mergeOriginalBaseline({{"a", TweakValue::makeInt(1)}});
         }},
        {"baseline.json", [](auto& s) { s.removeOriginalBaselineEntries({"a"}); }},
        {"snapshots.json", [](auto& s) { s.saveSnapshot(snapshot("S", 0)); }},
        {"snapshots.json", [](auto& s) { s.deleteSnapshot(Uuid::random()); }},
        {"custom-profiles.json", [](auto& s) { s.saveCustomProfile(customProfile("work")); }},
        {"custom-profiles.json", [](auto& s) { s.deleteCustomProfile("work"); }},
        {"custom-profiles.json",
         [](auto& s) {
             // The trailing callback gives the id to use; this row only needs the call to write
             // custom-profiles.json.
             s.saveCustomProfileUnderFreeId(customProfile("new"), {}, [] { return "x"; });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(folder_);
        // A name in the temporary pattern of this row's document, holding a half-written JSON
        // text.
        const std::string leftover = "." + std::string(c.file) + ".tmp-1a2b3c4d";
        const std::set<std::string> survivors = {
            "." + std::string(c.file) + ".tmp-1a2b3c4",  // one digit short: not a temporary name
            c.file == std::string("history.json") ? ".snapshots.json.tmp-1a2b3c4d"
                                                  : ".history.json.tmp-1a2b3c4d",
        };
        writeFile(folder_ / leftover, "[half a docu");
        for (const std::string& name : survivors) {
            writeFile(folder_ / name, "kept");
        }

        // The folder already exists here, so the writer's only other work on the folder is making
        // the lock and the document.
        c.write(*store_);

        std::set<std::string> expected = survivors;
        // What should remain: both survivors, the lock and the written document; the leftover
        // temporary must be gone.
        expected.insert({".lock", c.file});
        EXPECT_EQ(fileNames(folder_), expected);
    }
}

TEST_F(TweakSnapshotStoreTest, NewFilesGetTheDefaultModeLessTheUmask) {
    // With umask 022 a file created with mode 0666 gets 0666 & ~022 = 0644, which the check below
    // expects.
    const mode_t previous = ::umask(022);
    store_->appendHistory({changeRecord("a", 1)});
    ::umask(previous);
    struct stat info {};
    ASSERT_EQ(::stat((folder_ / "history.json").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
}

// --- Baseline -------------------------------------------------------------------------------

TEST_F(TweakSnapshotStoreTest, SavingTheBaselineKeepsTheFirstRecordedOriginalAndNeverErases) {
    // Records false as the first original of dock.autohide.
    store_->saveOriginalBaseline({{"dock.autohide", TweakValue::makeBool(false)}});

    // An engine whose copy is older than the file, and that saw a later value of the same tweak.
    const TweakSnapshotStore::Baseline merged = store_->saveOriginalBaseline(
        {{"dock.autohide", TweakValue::makeBool(true)}, {"finder.path-bar", TweakValue()}});
    const TweakSnapshotStore::Baseline expected = {{"dock.autohide", TweakValue::makeBool(false)},
                                                   {"finder.path-bar", TweakValue()}};
    EXPECT_EQ(merged, expected);
    EXPECT_EQ(store_->loadOriginalBaseline(), expected);

    // Merging an empty map writes the stored map back unchanged and returns it in full.
    EXPECT_EQ(store_->mergeOriginalBaseline({}), expected) << "a smaller map erases nothing";
    EXPECT_EQ(store_->loadOriginalBaseline(), expected);
}

TEST_F(TweakSnapshotStoreTest, RemovingBaselineEntriesIsExplicit) {
    store_->mergeOriginalBaseline({{"a", TweakValue::makeInt(1)},
                                   {"b", TweakValue::makeInt(2)},
                                   {"c", TweakValue::makeInt(3)}});
    // Listed ids that are absent, such as "unknown", are ignored. The call returns what is left
    // after the removal.
    const auto remaining = store_->removeOriginalBaselineEntries({"a", "c", "unknown"});
    const TweakSnapshotStore::Baseline expected = {{"b", TweakValue::makeInt(2)}};
    EXPECT_EQ(remaining, expected);
    EXPECT_EQ(store_->loadOriginalBaseline(), expected);
    // Removed ids can be recorded afresh.
    store_->mergeOriginalBaseline({{"a", TweakValue::makeInt(9)}});
    // Once removed, an id has no stored original, so a later merge takes the new value instead of
    // keeping an old one.
    EXPECT_EQ(store_->loadOriginalBaseline().at("a"), TweakValue::makeInt(9));
}

TEST_F(TweakSnapshotStoreTest, BaselineFileIsAnObjectKeyedByTweakId) {
    // Given as z first and a second, yet the file must list a.first before z.last, since keys are
    // written sorted.
    store_->mergeOriginalBaseline(
        {{"z.last", TweakValue::makeString("x")}, {"a.first", TweakValue::makeInt(3)}});
    const std::string text = readFile(folder_ / "baseline.json");
    const auto document = nlohmann::json::parse(text);
    // Each value is an object with a "type" member and one typed member named after the type.
    EXPECT_EQ(document, nlohmann::json::parse(R"({"a.first": {"intValue": 3, "type": "int"},
                                                 "z.last": {"stringValue": "x", "type": "string"}})"));
    EXPECT_LT(text.find("a.first"), text.find("z.last"));
}

// --- History --------------------------------------------------------------------------------

TEST_F(TweakSnapshotStoreTest, AppendedRecordsGoOnTopLastOneFirst) {
    // Each call puts its batch on top of what is stored, with the last element of the batch first.
    // h2, then h1, gives h1 h2. Adding r1 r2 r3 then gives r3 r2 r1 h1 h2.
    store_->appendHistory({changeRecord("x", 1, "h2")});
    store_->appendHistory({changeRecord("x", 1, "h1")});
    store_->appendHistory(
        {changeRecord("x", 1, "r1"), changeRecord("x", 1, "r2"), changeRecord("x", 1, "r3")});
    EXPECT_THAT(historySources(), ElementsAre("r3", "r2", "r1", "h1", "h2"));
}

TEST_F(TweakSnapshotStoreTest, HistoryLimitNeverGoesBelowTen) {
    struct Case {
        std::int64_t limit;
        std::size_t kept;
    };
    // Limits below ten, including zero and negative ones, act as ten. Ten and twelve are kept as
    // given. Fifteen records per row make any trimming visible.
    for (const Case& c : {Case{3, 10}, Case{0, 10}, Case{-5, 10}, Case{10, 10}, Case{12, 12}}) {
        // Each row starts from an empty folder, so a row's kept count is not mixed with records
        // from an earlier row.
        fs::remove_all(folder_);
        const auto store = makeStore(c.limit);
        std::vector<TweakChangeRecord> records;
        for (int index = 0; index < 15; ++index) {
            records.push_back(changeRecord("x", index, "r" + std::to_string(index)));
        }
        store->appendHistory(records);
        const auto history = store->loadHistory();
        ASSERT_EQ(history.size(), c.kept) << "limit " << c.limit;
        // Trimming removes from the old end, so the last record appended, r14, is always first.
        EXPECT_EQ(history.front().source, "r14") << "the newest stays";
    }
}

TEST_F(TweakSnapshotStoreTest, AFullHistoryDropsItsOldestRecords) {
    std::vector<TweakChangeRecord> records;
    for (int index = 0; index < 500; ++index) {
        records.push_back(changeRecord("x", index, "old" + std::to_string(index)));
    }
    store_->appendHistory(records);  // stored newest first: old499 ... old0
    // 500 stored plus 2 new is 502. Two records over the limit, so old0 and old1 fall off the end
    // and old2 becomes the last one kept.
    store_->appendHistory({changeRecord("x", 1, "new1"), changeRecord("x", 2, "new2")});
    const auto sources = historySources();
    ASSERT_EQ(sources.size(), 500u);
    EXPECT_EQ(sources[0], "new2");
    EXPECT_EQ(sources[1], "new1");
    EXPECT_EQ(sources[2], "old499");
    EXPECT_EQ(sources.back(), "old2");
}

TEST_F(TweakSnapshotStoreTest, AppendingNothingLeavesAMissingFolderMissing) {
    // With nothing to add there is no write at all, so no folder and no lock file appear.
    store_->appendHistory({});
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(TweakSnapshotStoreTest, ClearHistoryWritesAnEmptyListAndLeavesTheRestAlone) {
    store_->appendHistory({changeRecord("x", 1)});
    store_->saveSnapshot(snapshot("S", 0));
    // Clearing writes an empty list rather than removing the file, and touches only history.json.
    store_->clearHistory();
    EXPECT_EQ(nlohmann::json::parse(readFile(folder_ / "history.json")), nlohmann::json::array());
    EXPECT_TRUE(store_->loadHistory().empty());
    EXPECT_EQ(store_->loadSnapshots().size(), 1u);
}

// --- Snapshots ------------------------------------------------------------------------------

TEST_F(TweakSnapshotStoreTest, AJustSavedSnapshotIsFirstInTheFileButLoadsInDateOrder) {
    const Uuid replacedId = Uuid::random();
    // The second argument orders the snapshots by date: 30 loads before 20, and 20 before 10.
    store_->saveSnapshot(snapshot("Middle", 20, replacedId));
    store_->saveSnapshot(snapshot("Newest", 30));
    store_->saveSnapshot(snapshot("Oldest", 10));
    // Every save goes to the front of the file. Middle, then Newest, then Oldest gives Oldest,
    // Newest, Middle.
    EXPECT_THAT(snapshotNamesInFile(), ElementsAre("Oldest", "Newest", "Middle"));
    EXPECT_THAT(names(store_->loadSnapshots()), ElementsAre("Newest", "Middle", "Oldest"));

    // The same id replaces the stored one and moves to the front of the file.
    store_->saveSnapshot(snapshot("Middle renamed", 20, replacedId));
    EXPECT_THAT(snapshotNamesInFile(), ElementsAre("Middle renamed", "Newest", "Oldest"));
    EXPECT_EQ(store_->loadSnapshots().size(), 3u);
}

TEST_F(TweakSnapshotStoreTest, SnapshotsOfTheSameDateKeepTheirFileOrder) {
    // Three equal dates. Front insertion makes the file order A, B, C, and the date sort keeps
    // that order for ties.
    store_->saveSnapshot(snapshot("C", 5));
    store_->saveSnapshot(snapshot("B", 5));
    store_->saveSnapshot(snapshot("A", 5));
    EXPECT_THAT(names(store_->loadSnapshots()), ElementsAre("A", "B", "C"));
}

TEST_F(TweakSnapshotStoreTest, ABlankSnapshotNameIsRefusedAndNothingIsWritten) {
    try {
        // The name is only spaces and a newline, so it counts as blank.
        store_->saveSnapshot(snapshot("  \n ", 0));
        FAIL() << "expected emptySnapshotName";
    } catch (const TweakSnapshotStoreError& error) {
        EXPECT_EQ(error, TweakSnapshotStoreError::emptySnapshotName());
    }
    // The name check comes before any disk work, so not even the folder is created.
    EXPECT_FALSE(fs::exists(folder_));
}

TEST_F(TweakSnapshotStoreTest, SnapshotNamesAreStoredAsGiven) {
    // Only the blank check trims the name; the stored name keeps its spaces.
    store_->saveSnapshot(snapshot("  padded ", 0));
    EXPECT_EQ(store_->loadSnapshots().at(0).name, "  padded ");
}

TEST_F(TweakSnapshotStoreTest, DeletingSnapshots) {
    const Uuid id = Uuid::random();
    // The id is unknown and there is no file yet, but the delete still writes a document, creating
    // the folder and an empty list.
    store_->deleteSnapshot(id);
    EXPECT_EQ(nlohmann::json::parse(readFile(folder_ / "snapshots.json")), nlohmann::json::array())
        << "an unknown id on a missing file still writes an empty list";

    store_->saveSnapshot(snapshot("Keep", 1));
    store_->saveSnapshot(snapshot("Drop", 2, id));
    // Deleting matches on id only, so Keep is left.
    store_->deleteSnapshot(id);
    EXPECT_THAT(names(store_->loadSnapshots()), ElementsAre("Keep"));
}

// --- What the writes give back --------------------------------------------------------------

TEST_F(TweakSnapshotStoreTest, WritesOfSnapshotsAndHistoryGiveBackWhatAReadGivesRightAfter) {
    // A limit of ten makes the twelve-record append below exceed it.
    store_ = makeStore(10);
    // Dates with a fraction of a second: the file keeps whole seconds, and so must the copy.
    auto record = [](const std::string& source) {
        TweakChangeRecord made = changeRecord("x", 1, source);
        made.timestamp += std::chrono::milliseconds(250);
        return made;
    };
    auto fractional = [](const std::string& name, int second, std::optional<Uuid> id = {}) {
        TweakSnapshot made = snapshot(name, second, id);
        made.createdAt += std::chrono::milliseconds(750);
        return made;
    };
    std::vector<TweakChangeRecord> twelve;
    for (int index = 0; index < 12; ++index) {
        twelve.push_back(record("r" + std::to_string(index)));
    }
    const Uuid replaced = Uuid::random();
    struct Case {
        const char* step;
        std::function<std::vector<TweakChangeRecord>()> history;
        std::function<std::vector<TweakSnapshot>()> snapshots;
    };
    // Rows run in order and build on each other: the later snapshot rows depend on the Middle
    // snapshot saved under replaced. Each row sets exactly one of its two callbacks.
    const Case cases[] = {
        {"append onto nothing", [&] { return store_->appendHistory({record("a")}); }, {}},
        {"append beyond the limit", [&] { return store_->appendHistory(twelve); }, {}},
        {"append nothing", [&] { return store_->appendHistory({}); }, {}},
        {"clear", [&] { return store_->clearHistory(); }, {}},
        {"save", {}, [&] { return store_->saveSnapshot(fractional("Middle", 20, replaced)); }},
        {"save an older one, first in the file",
         {},
         [&] { return store_->saveSnapshot(fractional("Oldest", 10)); }},
        {"replace by id",
         {},
         [&] { return store_->saveSnapshot(fractional("Again", 30, replaced)); }},
        {"delete", {}, [&] { return store_->deleteSnapshot(replaced); }},
    };
    // Each result is compared with a read by a fresh store object. That read comes from disk, so
    // the returned copy must match the file after trimming, sorting and the cut to whole seconds.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        if (c.history) {
            const auto given = c.history();
            EXPECT_EQ(given, makeStore()->loadHistory());
        } else {
            const auto given = c.snapshots();
            EXPECT_EQ(given, makeStore()->loadSnapshots());
        }
    }
    // The replaced id was deleted in the last row, so only Oldest remains.
    EXPECT_THAT(names(store_->loadSnapshots()), ElementsAre("Oldest"));
}

TEST_F(TweakSnapshotStoreTest, RevisionCountsTheDocumentsThisObjectWrites) {
    // A second object over the same folder. Its writes must not move store_'s revision.
    const auto other = makeStore();
    const fs::path exported = home_.root() / "exported.json";
    struct Case {
        const char* step;
        std::function<void()> run;
        std::uint64_t written;
    };
    // Each row gives how many documents store_ writes during the step. Deleting an unknown
    // snapshot counts because it still writes the list. A refused save counts nothing, because
    // nothing is written.
    const Case cases[] = {
        {"append", [&] { store_->appendHistory({changeRecord("x", 1)}); }, 1},
        {"append nothing", [&] { store_->appendHistory({}); }, 0},
        {"reads", [&] { (void)store_->loadHistory(), (void)store_->loadSnapshots(); }, 0},
        {"a refused name", [&] { EXPECT_ANY_THROW(store_->saveSnapshot(snapshot(" ", 0))); }, 0},
        {"save a snapshot", [&] { store_->saveSnapshot(snapshot("S", 0)); }, 1},
        {"delete a snapshot", [&] { store_->deleteSnapshot(Uuid::random()); }, 1},
        {"clear", [&] { store_->clearHistory(); }, 1},
        {"baseline",
         [&] {
             store_->mergeOriginalBaseline({{"x", TweakValue::makeInt(1)}});
         },
         1},
        {"profile", [&] { store_->saveCustomProfile(customProfile("work")); }, 1},
        {"import",
         [&] { store_->importSnapshotData(store_->exportSnapshotData(snapshot("I", 0))); }, 1},
        {"export elsewhere", [&] { store_->exportSnapshot(snapshot("E", 0), exported); }, 0},
        {"another store object", [&] { other->appendHistory({changeRecord("x", 2)}); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        // Taken per row, so each row's count stands on its own whatever the rows before it did.
        const std::uint64_t before = store_->revision();
        c.run();
        EXPECT_EQ(store_->revision(), before + c.written);
    }
}

// --- Custom profiles ------------------------------------------------------------------------

TEST_F(TweakSnapshotStoreTest, ProfilesAreReplacedInPlaceAndDeletedIgnoringCase) {
    store_->saveCustomProfile(customProfile("work"));
    store_->saveCustomProfile(customProfile("play"));
    // Each new profile goes to the front, so work then play loads as play, work.
    EXPECT_THAT(ids(store_->loadCustomProfiles()), ElementsAre("play", "work"));

    // "Work" matches "work" ignoring case and replaces it where it stands, second. It takes the
    // new spelling and the new name.
    store_->saveCustomProfile(customProfile("Work", {}, "Renamed"));
    const auto profiles = store_->loadCustomProfiles();
    EXPECT_THAT(ids(profiles), ElementsAre("play", "Work"));
    EXPECT_EQ(profiles[1].nameEN, "Renamed");

    // Written straight to the file so that two spellings of one id exist side by side, which the
    // save path would not produce.
    writeFile(
        folder_ / "custom-profiles.json",
        nlohmann::json::array({customProfile("work"), customProfile("x"), customProfile("Work")})
            .dump());
    // Every entry matching "WORK" ignoring case is removed, not only the first, leaving x.
    store_->deleteCustomProfile("WORK");
    EXPECT_THAT(ids(store_->loadCustomProfiles()), ElementsAre("x"));
}

TEST_F(TweakSnapshotStoreTest, CustomProfileLookUp) {
    // "later" also carries "focus" in its second argument, so a query for focus matches two
    // profiles.
    store_->saveCustomProfile(customProfile("later", {"focus"}));
    store_->saveCustomProfile(customProfile("focus"));  // goes first in the file
    store_->saveCustomProfile(customProfile("deep", {"Zen"}));

    struct Case {
        const char* query;
        std::optional<std::string> found;
    };
    // Queries are trimmed and compared ignoring case. "  Focus \n" returns "focus", which the save
    // put first in the file, rather than "later". "ZEN" reaches deep through its second argument.
    // Blank and empty queries find nothing.
    for (const Case& c :
         {Case{"  Focus \n", "focus"}, Case{"ZEN", "deep"}, Case{"later", "later"},
          Case{"   ", std::nullopt}, Case{"", std::nullopt}, Case{"nothing", std::nullopt}}) {
        const auto profile = store_->customProfile(c.query);
        if (c.found) {
            ASSERT_TRUE(profile) << c.query;
            EXPECT_EQ(profile->id, *c.found) << c.query;
        } else {
            EXPECT_FALSE(profile) << c.query;
        }
    }
}

TEST_F(TweakSnapshotStoreTest, InvalidProfilesAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        std::function<void(TweakProfile&)> spoil;
        TweakSnapshotStoreError expected;
    };
    // Each row spoils one field of an otherwise valid profile. A whitespace-only name in either
    // language gives emptyProfileName. An empty values list gives emptyProfileValues.
    const std::vector<Case> cases = {
        {[](TweakProfile& p) { p.nameEN = " \t"; }, TweakSnapshotStoreError::emptyProfileName()},
        {[](TweakProfile& p) { p.nameTR = "\n"; }, TweakSnapshotStoreError::emptyProfileName()},
        {[](TweakProfile& p) { p.values.clear(); }, TweakSnapshotStoreError::emptyProfileValues()},
    };
    for (const Case& c : cases) {
        TweakProfile profile = customProfile("p");
        c.spoil(profile);
        try {
            store_->saveCustomProfile(profile);
            ADD_FAILURE() << "expected " << c.expected.what();
        } catch (const TweakSnapshotStoreError& error) {
            EXPECT_EQ(error, c.expected);
        }
    }
    // Checked after all rows: no refused save created the folder, so the check runs before any
    // write.
    EXPECT_FALSE(fs::exists(folder_));
}

TEST(TweakSnapshotStoreErrorTest, DescriptionsInEnglishAndTurkish) {
    struct Case {
        TweakSnapshotStoreError error;
        const char* english;
        const char* turkish;
    };
    // The JSON errors put their detail after a colon in both languages. The other errors have
    // fixed texts.
    const std::vector<Case> cases = {
        {TweakSnapshotStoreError::invalidSnapshotJSON("bad"), "Could not import snapshot JSON: bad",
         "Anlık görüntü JSON'u içe aktarılamadı: bad"},
        {TweakSnapshotStoreError::invalidProfileJSON("bad"),
         "Could not import custom profile JSON: bad",
         "Özel profil JSON dosyası içe aktarılamadı: bad"},
        {TweakSnapshotStoreError::emptySnapshotName(), "Snapshot name cannot be empty.",
         "Anlık görüntü adı boş olamaz."},
        {TweakSnapshotStoreError::emptyProfileName(), "Custom profile name cannot be empty.",
         "Özel profil adı boş olamaz."},
        {TweakSnapshotStoreError::emptyProfileValues(),
         "Select a source with at least one valid tweak before saving a custom profile.",
         "Özel profili kaydetmek için en az bir geçerli ayar içeren bir kaynak seçin."},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.error.errorDescription(pelm::PelmLanguage::en), c.english);
        EXPECT_EQ(c.error.errorDescription(pelm::PelmLanguage::tr), c.turkish);
    }
    // Equality compares the detail too, so two invalidSnapshotJSON errors with different details
    // are not equal.
    EXPECT_FALSE(TweakSnapshotStoreError::invalidSnapshotJSON("a") ==
                 TweakSnapshotStoreError::invalidSnapshotJSON("b"));
}

// --- Damaged files --------------------------------------------------------------------------

// One damaged file per row: it reads as empty, the next write of that file first sets it aside
// under "<name>.corrupt-<UTC time>" with its bytes intact and warns, then starts a new file.
struct DamagedFileCase {
    // Shown in the trace, together with the file name.
    const char* label;
    const char* file;
    // The exact bytes written in place of the document; the set-aside copy must match them byte
    // for byte.
    std::string content;
    // A write of the same document. Clears and deletions also count, because they write the file.
    std::function<void(TweakSnapshotStore&)> write;
    // True when the matching read returns nothing for the damaged file.
    std::function<bool(const TweakSnapshotStore&)> readsEmpty;
};

// A history record that reads, used as the base for the damaged rows, each of which changes one
// detail of it.
const std::string kValidRecord =
    R"({"id": "8C1E4B9A-2F3D-4E5A-9B6C-7D8E9F0A1B2C", "tweakId": "dock.autohide",
        "previousValue": {"type": "unset"}, "newValue": {"type": "bool", "boolValue": true},
        "timestamp": "2025-03-01T09:30:00Z", "source": "manual"})";

// Replaces the first occurrence of from, which must appear in the record, and wraps the result in
// a one-element list.
std::string recordWith(const std::string& from, const std::string& to) {
    std::string text = kValidRecord;
    text.replace(text.find(from), from.size(), to);
    return "[" + text + "]";
}

// A snapshot that reads, with an empty entries object; the nesting row swaps that object out.
const std::string kValidSnapshot =
    R"({"id": "8C1E4B9A-2F3D-4E5A-9B6C-7D8E9F0A1B2C", "name": "S",
        "createdAt": "2025-03-01T09:30:00Z", "entries": {}})";

std::vector<DamagedFileCase> damagedFileCases() {
    const auto appendOne = [](TweakSnapshotStore& store) {
        store.appendHistory({changeRecord("x", 1, "new")});
    };
    const auto historyEmpty = [](const TweakSnapshotStore& store) {
        return store.loadHistory().empty();
    };
    const auto mergeOne = [](TweakSnapshotStore& store) {
        store.mergeOriginalBaseline({{"x", TweakValue::makeInt(1)}});
    };
    const auto baselineEmpty = [](const TweakSnapshotStore& store) {
        return store.loadOriginalBaseline().empty();
    };
    const auto saveOne = [](TweakSnapshotStore& store) { store.saveSnapshot(snapshot("new", 0)); };
    const auto snapshotsEmpty = [](const TweakSnapshotStore& store) {
        return store.loadSnapshots().empty();
    };
    const auto saveProfile = [](TweakSnapshotStore& store) {
        store.saveCustomProfile(customProfile("new"));
    };
    const auto profilesEmpty = [](const TweakSnapshotStore& store) {
        return store.loadCustomProfiles().empty();
    };
    const std::string twoRecords = "[" + kValidRecord + "," + kValidRecord + "]";
    // The rows cover a wrong top-level type, cut-off text, dates that are not whole-second UTC
    // with a trailing Z, unknown or mistyped values, and nesting beyond the reader's depth. In the
    // "one bad element" row a single bad element empties the whole list, even though the record
    // before it is valid.
    return {
        {"null", "history.json", "null", appendOne, historyEmpty},
        {"object for a list", "history.json", "{}", appendOne, historyEmpty},
        {"truncated", "history.json", twoRecords.substr(0, twoRecords.size() / 2), appendOne,
         historyEmpty},
        {"fractional seconds", "history.json", recordWith("09:30:00Z", "09:30:00.5Z"), appendOne,
         historyEmpty},
        {"time-zone offset", "history.json", recordWith("09:30:00Z", "10:30:00+01:00"), appendOne,
         historyEmpty},
        {"unknown value type", "history.json",
         recordWith(R"({"type": "unset"})", R"({"type": "date"})"), appendOne, historyEmpty},
        {"fractional int", "history.json",
         recordWith(R"({"type": "unset"})", R"({"type": "int", "intValue": 2.5})"), appendOne,
         historyEmpty},
        {"one bad element", "history.json", "[" + kValidRecord + ", 7]", appendOne, historyEmpty},
        {"cleared", "history.json", "[7]", [](TweakSnapshotStore& s) { s.clearHistory(); },
         historyEmpty},
        {"list for a map", "baseline.json", "[]", mergeOne, baselineEmpty},
        {"bad value", "baseline.json", R"({"a": {"type": "int"}})", mergeOne, baselineEmpty},
        {"removal", "baseline.json", R"({"a": 1})",
         [](TweakSnapshotStore& s) { s.removeOriginalBaselineEntries({"a"}); }, baselineEmpty},
        {"snapshot date", "snapshots.json",
         "[" + std::string(kValidSnapshot).replace(kValidSnapshot.find("00Z"), 3, "00.25Z") + "]",
         saveOne, snapshotsEmpty},
        {"snapshot deletion", "snapshots.json", "[{}]",
         [](TweakSnapshotStore& s) { s.deleteSnapshot(Uuid::random()); }, snapshotsEmpty},
        {"profile", "custom-profiles.json", R"([{"id": "work"}])", saveProfile, profilesEmpty},
        {"not JSON", "custom-profiles.json", "\xff\xfe garbage", saveProfile, profilesEmpty},
        {"nested too deep", "history.json", "[" + kValidRecord + "," + nestedTooDeep() + "]",
         appendOne, historyEmpty},
        {"member nested too deep", "baseline.json", R"({"a": )" + nestedTooDeep() + "}", mergeOne,
         baselineEmpty},
        {"snapshot nested too deep", "snapshots.json",
         "[" + std::string(kValidSnapshot).replace(kValidSnapshot.find("{}"), 2, nestedTooDeep()) +
             "]",
         saveOne, snapshotsEmpty},
        {"profile nested too deep", "custom-profiles.json", "[" + nestedTooDeep() + "]",
         saveProfile, profilesEmpty},
        {"profile deletion", "custom-profiles.json", "[1]",
         [](TweakSnapshotStore& s) { s.deleteCustomProfile("work"); }, profilesEmpty},
    };
}

TEST_F(TweakSnapshotStoreTest, TheDamagedRowsStartFromRecordsThatRead) {
    // Shows the base record and snapshot read as they stand, so every damaged row fails only
    // because of the one thing it changes.
    writeFile(folder_ / "history.json", "[" + kValidRecord + "]");
    writeFile(folder_ / "snapshots.json", "[" + kValidSnapshot + "]");
    EXPECT_EQ(store_->loadHistory().size(), 1u);
    EXPECT_EQ(store_->loadSnapshots().size(), 1u);
}

TEST_F(TweakSnapshotStoreTest, ADamagedFileReadsEmptyAndIsKeptAsideBeforeTheNextWrite) {
    for (const DamagedFileCase& c : damagedFileCases()) {
        SCOPED_TRACE(std::string(c.label) + " in " + c.file);
        fs::remove_all(folder_);
        writeFile(folder_ / c.file, c.content);
        const std::size_t warningsBefore = warnings_.messages().size();

        // The read returns empty without throwing.
        EXPECT_TRUE(c.readsEmpty(*store_));
        // Nor may the read move, rewrite or set the file aside.
        EXPECT_EQ(readFile(folder_ / c.file), c.content) << "a read changes nothing";
        EXPECT_EQ(warnings_.messages().size(), warningsBefore) << "reads stay silent";

        c.write(*store_);
        // The kept copy's name is the document name, ".corrupt-" and the fixed clock's time in
        // compact UTC form.
        const fs::path kept = folder_ / (std::string(c.file) + ".corrupt-20250301T093000Z");
        ASSERT_TRUE(fs::exists(kept));
        EXPECT_EQ(readFile(kept), c.content);
        // Exactly one warning per set-aside, and it names the kept file so the owner can find it.
        ASSERT_EQ(warnings_.messages().size(), warningsBefore + 1);
        EXPECT_THAT(warnings_.messages().back(), HasSubstr(kept.filename().string()));
        // After setting the old bytes aside, the writer starts a new document that parses.
        EXPECT_TRUE(nlohmann::json::accept(readFile(folder_ / c.file))) << "the new file is whole";
    }
}

TEST_F(TweakSnapshotStoreTest, WritesAfterASetAsideKeepTheNewDataAndEveryEarlierCopy) {
    writeFile(folder_ / "history.json", "damaged one");
    // The damaged file is set aside here. The next append reads the new file and builds on it.
    store_->appendHistory({changeRecord("x", 1, "first")});
    store_->appendHistory({changeRecord("x", 1, "second")});
    EXPECT_THAT(historySources(), ElementsAre("second", "first"));

    // Same fixed clock, so the second copy's name would collide with the first. The store adds
    // "-2" instead of overwriting it.
    writeFile(folder_ / "history.json", "damaged two");  // within the same second
    store_->appendHistory({changeRecord("x", 1, "third")});
    EXPECT_THAT(historySources(), ElementsAre("third"));
    EXPECT_EQ(readFile(folder_ / "history.json.corrupt-20250301T093000Z"), "damaged one");
    EXPECT_EQ(readFile(folder_ / "history.json.corrupt-20250301T093000Z-2"), "damaged two");
    // One warning for each set-aside; the plain appends add none.
    EXPECT_EQ(warnings_.messages().size(), 2u);
}

TEST_F(TweakSnapshotStoreTest, AnEmptyFileHoldsNothingToKeepAndIsSimplyReplaced) {
    // Zero bytes count as missing rather than damaged.
    writeFile(folder_ / "history.json", "");
    EXPECT_TRUE(store_->loadHistory().empty());
    store_->appendHistory({changeRecord("x", 1, "new")});
    EXPECT_THAT(historySources(), ElementsAre("new"));
    // No ".corrupt-" copy appears, because there are no bytes to keep.
    EXPECT_EQ(fileNames(folder_), (std::set<std::string>{".lock", "history.json"}));
    EXPECT_TRUE(warnings_.messages().empty());
}

TEST_F(TweakSnapshotStoreTest, AFileThatCannotBeReadFailsTheWriteAndStaysInPlace) {
    // A folder where the file should be: opening works, reading does not (also for root, which
    // file modes would not stop).
    fs::create_directories(folder_ / "history.json");
    writeFile(folder_ / "history.json" / "inside", "kept");
    EXPECT_TRUE(store_->loadHistory().empty());
    // A document that cannot be read fails the write with the filesystem error. Nothing is set
    // aside and nothing is replaced.
    EXPECT_THROW(store_->appendHistory({changeRecord("x", 1)}), fs::filesystem_error);
    EXPECT_EQ(readFile(folder_ / "history.json" / "inside"), "kept");
    EXPECT_EQ(fileNames(folder_), (std::set<std::string>{".lock", "history.json"}));
    EXPECT_TRUE(warnings_.messages().empty());
}

// A FIFO, a device or a huge file is nobody's document: reading it would wait for ever or take all
// memory. It reads as empty, and a write of it fails with the refusal and leaves it as it is (it
// might be something its owner wants back). Each case runs in a child with a time limit, so that
// a store that waited or read without end fails the test instead of hanging the suite.
TEST_F(TweakSnapshotStoreTest, AFileThatIsNoDocumentReadsEmptyAndFailsTheWriteUnchanged) {
    // One byte past 64 MiB (64 × 1024 × 1024 = 67108864), the smallest size this row needs to
    // exceed the limit.
    constexpr std::uintmax_t kBeyondTheLimit = 64 * 1024 * 1024 + 1;
    struct Case {
        const char* label;
        const char* file;
        std::function<void(const fs::path&)> make;
        // The reason the store gives, compared against the code of the filesystem_error a write
        // throws.
        pelm::PelmFileRefusal refusal;
        std::function<bool(const TweakSnapshotStore&)> readsEmpty;
        std::function<void(TweakSnapshotStore&)> write;
    };
    const Case cases[] = {
        {"FIFO", "history.json",
         [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         pelm::PelmFileRefusal::notRegularFile,
         [](const auto& s) { return s.loadHistory().empty(); },
         [](auto& s) { s.appendHistory({changeRecord("a", 1)}); }},
        {"link to /dev/zero", "baseline.json",
         [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         pelm::PelmFileRefusal::notRegularFile,
         [](const auto& s) { return s.loadOriginalBaseline().empty(); },
         [](auto& s) {
             s.mergeOriginalBaseline({{"a", TweakValue::makeInt(1)}});
         }},
        {"beyond 64 MiB", "snapshots.json",
         [](const fs::path& file) {
             writeFile(file, "[");
             fs::resize_file(file, kBeyondTheLimit);  // sparse: no disk space taken
         },
         pelm::PelmFileRefusal::tooLarge, [](const auto& s) { return s.loadSnapshots().empty(); },
         [](auto& s) { s.saveSnapshot(snapshot("S", 0)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        const fs::path file = folder_ / c.file;
        c.make(file);
        // symlink_status does not follow the link, so the check at the end can see whether the
        // link itself was replaced.
        const fs::file_status before = fs::symlink_status(file);

        const test_support::ProcessResult result =
            test_support::runForkedWithin(std::chrono::seconds(10), [&] {
                if (!c.readsEmpty(*store_)) {
                    return 2;
                }
                try {
                    c.write(*store_);
                    return 3;
                } catch (const fs::filesystem_error& error) {
                    // A refusal must name the document's path and must not warn, unlike a
                    // set-aside.
                    return error.code() == c.refusal && error.path1() == file &&
                                   warnings_.messages().empty()
                               ? 0
                               : 4;
                }
            });

        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitStatus, 0);
        EXPECT_EQ(fs::symlink_status(file).type(), before.type()) << "left as it was";
        // Only the oversized row leaves a regular file; a FIFO and a symlink are not regular under
        // symlink_status.
        if (fs::is_regular_file(before)) {
            EXPECT_EQ(fs::file_size(file), kBeyondTheLimit);
        }
        // Besides the lock, nothing new is created: no temporary file and no ".corrupt-" copy.
        EXPECT_EQ(fileNames(folder_), (std::set<std::string>{".lock", c.file}));
    }
}

TEST_F(TweakSnapshotStoreTest, AnotherFilesDamageDoesNotStopAWrite) {
    // The baseline is damaged, but the write touches only history.json.
    writeFile(folder_ / "baseline.json", "damaged");
    store_->appendHistory({changeRecord("x", 1, "new")});
    // The history write never opens baseline.json, so the damaged file is neither set aside nor
    // warned about.
    EXPECT_EQ(readFile(folder_ / "baseline.json"), "damaged") << "only the written file is checked";
    EXPECT_THAT(historySources(), ElementsAre("new"));
}

}  // namespace
}  // namespace dovrel
