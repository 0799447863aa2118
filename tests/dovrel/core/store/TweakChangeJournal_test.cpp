// The journal of changes under way: what it keeps on disk while changes are made, and which
// changes of ended processes it hands over for settling.
#include "dovrel/core/store/TweakChangeJournal.h"

#include "pelmkit/core/files/PelmFileDescriptor.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace dovrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Entry = TweakChangeJournal::Entry;
using Settlement = TweakChangeJournal::Settlement;

Entry change(const std::string& tweakId) {
    const auto now = std::chrono::system_clock::now();
    return {TweakChangeRecord{Uuid::random(), tweakId, TweakValue::makeBool(false),
                              TweakValue::makeBool(true),
                              std::chrono::floor<std::chrono::seconds>(now), "manual"},
            std::chrono::floor<std::chrono::milliseconds>(now)};
}

class TweakChangeJournalTest : public ::testing::Test {
  protected:
    // A process that begins `begun`, ends `ended` of them and then dies as kill -9 ends it,
    // after `tail` was written to its journal (a line cut short by its end, say).
    void leaveEndedJournal(const std::vector<Entry>& begun, std::size_t ended,
                           const std::string& tail = {}) const {
        const fs::path where = folder();
        const auto result = test_support::runForkedWithin(10s, [&] {
            TweakChangeJournal journal(where);
            for (const Entry& entry : begun) {
                journal.begin(entry);
            }
            for (std::size_t index = 0; index < ended; ++index) {
                journal.end(begun[index].record.id);
            }
            if (!tail.empty()) {
                std::ofstream(test_support::filesIn(where).front(), std::ios::app) << tail;
            }
            std::_Exit(0);
            return 0;
        });
        ASSERT_EQ(result.exitStatus, 0);
    }
    std::vector<Entry> settleAll(Settlement answer = Settlement::done) const {
        std::vector<Entry> handed;
        TweakChangeJournal(folder()).settleInterrupted([&](const Entry& entry) {
            handed.push_back(entry);
            return answer;
        });
        return handed;
    }
    fs::path folder() const { return directory_.path() / "changes"; }

    test_support::TemporaryDirectory directory_;
};

TEST_F(TweakChangeJournalTest, KeepsTheChangesUnderWayAndNothingOnceTheyAreDone) {
    {
        TweakChangeJournal journal(folder());
        EXPECT_FALSE(fs::exists(folder())) << "nothing is made before the first change";
        const Entry first = change("dock.autohide");
        const Entry second = change("dock.tilesize");
        journal.begin(first);
        journal.begin(second);
        ASSERT_EQ(test_support::filesIn(folder()).size(), 1u);
        const std::string text = test_support::readFile(test_support::filesIn(folder()).front());
        EXPECT_NE(text.find(first.record.id.toString()), std::string::npos);
        EXPECT_NE(text.find(second.record.id.toString()), std::string::npos);
        journal.end(first.record.id);
        journal.end(second.record.id);
        EXPECT_EQ(test_support::readFile(test_support::filesIn(folder()).front()), "")
            << "nothing under way, nothing kept";
    }
    EXPECT_TRUE(test_support::filesIn(folder()).empty()) << "a journal that ends removes its file";
}

TEST_F(TweakChangeJournalTest, HandsOverTheUnfinishedChangesOfEndedProcessesOnly) {
    struct Case {
        const char* name;
        std::size_t begun;
        std::size_t ended;
        std::string tail;
        std::size_t handed;
    };
    const Case cases[] = {
        {"one change under way", 1, 0, "", 1},
        {"two begun, the first ended", 2, 1, "", 1},
        {"all ended", 2, 2, "", 0},
        {"a last line cut short is no change", 1, 0, "{\"begin\":{\"rec", 1},
        {"a line of something else is passed over", 1, 0, "[1,2]\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        std::vector<Entry> begun;
        for (std::size_t index = 0; index < c.begun; ++index) {
            begun.push_back(change("tweak." + std::to_string(index)));
        }
        leaveEndedJournal(begun, c.ended, c.tail);

        const std::vector<Entry> handed = settleAll();

        ASSERT_EQ(handed.size(), c.handed);
        for (std::size_t index = 0; index < handed.size(); ++index) {
            EXPECT_EQ(handed[index], begun[c.ended + index]);
        }
        EXPECT_TRUE(test_support::filesIn(folder()).empty()) << "a settled journal goes";
    }
}

TEST_F(TweakChangeJournalTest, AChangeNotYetSettledStaysForTheNextLook) {
    const Entry waiting = change("dock.autohide");
    leaveEndedJournal({waiting, change("dock.tilesize")}, 0);

    int calls = 0;
    TweakChangeJournal(folder()).settleInterrupted([&](const Entry& entry) {
        ++calls;
        return entry == waiting ? Settlement::notYet : Settlement::done;
    });
    EXPECT_EQ(calls, 2);

    const std::vector<Entry> handed = settleAll();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], waiting);
    EXPECT_TRUE(test_support::filesIn(folder()).empty());
}

TEST_F(TweakChangeJournalTest, ARunningJournalIsNeverHandedOver) {
    TweakChangeJournal running(folder());
    running.begin(change("dock.autohide"));
    EXPECT_TRUE(settleAll().empty());
    EXPECT_EQ(test_support::filesIn(folder()).size(), 1u);
}

// Another process settling ended journals takes every journal it can lock. A journal that had
// its name before its owner locked it could be taken in between: the owner's lock failed
// ("Resource temporarily unavailable") and its change was refused, or the journal was removed as
// an ended, empty one. A journal's name only ever appears on a file its owner holds locked.
TEST_F(TweakChangeJournalTest, AJournalTakesItsNameOnlyOnceItIsLocked) {
    fs::create_directories(folder());
    const int watch = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    ASSERT_GE(watch, 0);
    const pelm::PelmFileDescriptor watching(watch);
    ASSERT_GE(::inotify_add_watch(watch, folder().c_str(), IN_CREATE | IN_MOVED_TO), 0);
    TweakChangeJournal journal(folder());
    journal.begin(change("dock.autohide"));
    // The locks of the tweaks are files of the folder too; only the journal's name counts.
    std::vector<char> events(64 * 1024);
    const ssize_t read = ::read(watch, events.data(), events.size());
    ASSERT_GT(read, 0);
    bool named = false;
    for (std::size_t offset = 0; offset < static_cast<std::size_t>(read);) {
        inotify_event event{};
        std::memcpy(&event, events.data() + offset, sizeof event);
        const std::string name(events.data() + offset + sizeof event);
        offset += sizeof event + event.len;
        if (fs::path(name).extension() != ".journal") {
            continue;
        }
        EXPECT_TRUE((event.mask & IN_MOVED_TO) != 0) << name << " was made under its own name";
        named = true;
    }
    EXPECT_TRUE(named);
    EXPECT_EQ(test_support::filesIn(folder()).size(), 1u);
}

// A change whose record could not be stored is not done: it outlives its journal object (its
// process), for the next engine to settle.
TEST_F(TweakChangeJournalTest, AnUnfinishedChangeOutlivesItsOwner) {
    const Entry kept = change("dock.autohide");
    const Entry done = change("dock.tilesize");
    {
        TweakChangeJournal journal(folder());
        journal.begin(kept);
        journal.begin(done);
        journal.end(done.record.id);
    }
    const std::vector<Entry> handed = settleAll();
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0], kept);
    EXPECT_TRUE(test_support::filesIn(folder()).empty());
}

// A change whose value is in place and whose record could not be stored says so in its journal,
// and keeps saying so when its owner has ended: whoever settles it records it whatever the value
// by then. So does one that settling found in place but could not record. Only such changes wait
// for their records.
TEST_F(TweakChangeJournalTest, AChangeInPlaceWithoutItsRecordIsKnownAsSuchAfterItsOwner) {
    const Entry written = change("dock.autohide");
    const Entry unknown = change("dock.tilesize");
    const Entry foundLater = change("finder.show-pathbar");
    {
        TweakChangeJournal journal(folder());
        journal.begin(written);
        journal.begin(unknown);
        journal.begin(foundLater);
        journal.noteValueInPlace(written.record.id);
    }
    std::vector<Entry> handed;
    TweakChangeJournal(folder()).settleInterrupted([&](const Entry& entry) {
        handed.push_back(entry);
        return entry.record.id == foundLater.record.id ? Settlement::recordWaiting
                                                       : Settlement::notYet;
    });
    ASSERT_EQ(handed.size(), 3u);
    EXPECT_TRUE(handed[0].valueInPlace);
    EXPECT_FALSE(handed[1].valueInPlace);
    EXPECT_FALSE(handed[2].valueInPlace);

    std::vector<std::string> waiting;
    for (const Entry& entry : TweakChangeJournal(folder()).recordsWaitingInEndedJournals()) {
        waiting.push_back(entry.record.tweakId);
    }
    EXPECT_EQ(waiting, (std::vector<std::string>{"dock.autohide", "finder.show-pathbar"}));
    EXPECT_EQ(settleAll().size(), 3u);
    EXPECT_TRUE(TweakChangeJournal(folder()).recordsWaitingInEndedJournals().empty());
}

// A process killed after it made its journal's file and before it named it leaves a
// "<journal>.new" that no process holds: settling removes it. One a living process holds (it is
// about to name it) is left alone.
TEST_F(TweakChangeJournalTest, AJournalLeftUnnamedByAKilledProcessIsRemoved) {
    fs::create_directories(folder());
    const fs::path abandoned = folder() / "7D1C2E4A-0B3F-4C5D-8E6F-1A2B3C4D5E6F.journal.new";
    const fs::path heldByItsMaker = folder() / "0A1B2C3D-4E5F-4061-8273-94A5B6C7D8E9.journal.new";
    test_support::writeFile(abandoned, "");
    test_support::writeFile(heldByItsMaker, "");
    const pelm::PelmFileDescriptor maker(::open(heldByItsMaker.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(maker.isOpen());
    ASSERT_EQ(::flock(maker.get(), LOCK_EX), 0);

    EXPECT_TRUE(settleAll().empty());
    EXPECT_FALSE(fs::exists(abandoned));
    EXPECT_TRUE(fs::exists(heldByItsMaker));
}

// No journal comes near a megabyte a line or sixteen megabytes a file. What lies beyond is
// garbage: settling reads no more of it than it must, and keeps the file under another name
// rather than deleting what it cannot read; the changes it could read go on being settled.
TEST_F(TweakChangeJournalTest, GarbageBeyondAnyJournalIsSetAsideAndItsChangesStillSettled) {
    struct Case {
        const char* name;
        std::string garbage;
    };
    std::string manyLines;
    for (int line = 0; line < 20 * 1024; ++line) {
        manyLines += std::string(1023, 'g') + "\n";
    }
    const Case cases[] = {
        {"a line larger than any entry", std::string(2 * 1024 * 1024, 'x') + "\n"},
        {"a file larger than any journal", manyLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder());
        const Entry waiting = change("dock.autohide");
        leaveEndedJournal({waiting}, 0, c.garbage);

        EXPECT_EQ(settleAll(Settlement::notYet), std::vector<Entry>{waiting});

        std::vector<fs::path> kept;
        std::vector<fs::path> journals;
        for (const fs::path& file : test_support::filesIn(folder())) {
            (file.extension() == ".journal" ? journals : kept).push_back(file);
        }
        ASSERT_EQ(kept.size(), 1u) << "the garbage is kept aside, not deleted";
        EXPECT_GE(fs::file_size(kept[0]), c.garbage.size());
        ASSERT_EQ(journals.size(), 1u) << "the change still to settle goes on";
        EXPECT_EQ(test_support::linesOf(test_support::readFile(journals[0])).size(), 1u);

        EXPECT_EQ(settleAll(), std::vector<Entry>{waiting});
        EXPECT_EQ(test_support::filesIn(folder()), kept);
    }
}

}  // namespace
}  // namespace dovrel
