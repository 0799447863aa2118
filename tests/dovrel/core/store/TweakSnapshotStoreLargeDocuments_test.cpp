// Documents near the store's read limit: nothing is written that could not be read back, and a
// large read keeps no more memory than what it gives back.
#include "dovrel/core/store/TweakSnapshotStore.h"

#include "tests/support/AddressSanitizerDetection.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace dovrel {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::size_t kSmallLimit = 4096;

TweakSnapshotStore::Baseline baselineOf(std::size_t entries) {
    TweakSnapshotStore::Baseline baseline;
    for (std::size_t index = 0; index < entries; ++index) {
        baseline.emplace("tweak." + std::to_string(index), TweakValue::makeBool(index % 2 == 0));
    }
    return baseline;
}

std::vector<TweakChangeRecord> recordsOf(std::size_t count) {
    std::vector<TweakChangeRecord> records;
    for (std::size_t index = 0; index < count; ++index) {
        records.push_back(TweakChangeRecord{
            Uuid::random(), "tweak." + std::to_string(index), TweakValue::makeInt(0),
            TweakValue::makeInt(static_cast<std::int64_t>(index)),
            std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()), "test"});
    }
    return records;
}

// A baseline or history, written and read back through a store whose read limit is small.
struct Document {
    const char* name;
    std::function<void(TweakSnapshotStore&, std::size_t size)> write;
    std::function<std::size_t(const TweakSnapshotStore&)> readBack;  // entries read
    // Entries that pass the limit pretty-printed but not without white space, and entries that
    // pass it either way.
    std::size_t tooLargePretty;
    std::size_t tooLarge;
};

const Document kDocuments[] = {
    {"baseline.json",
     [](TweakSnapshotStore& store, std::size_t size) {
         store.mergeOriginalBaseline(baselineOf(size));
     },
     [](const TweakSnapshotStore& store) { return store.loadOriginalBaseline().size(); }, 70, 200},
    {"history.json",
     [](TweakSnapshotStore& store, std::size_t size) { store.appendHistory(recordsOf(size)); },
     [](const TweakSnapshotStore& store) { return store.loadHistory().size(); }, 15, 40},
};

// A document whose pretty-printed form would pass the read limit used to be written anyway, and
// from then on it read as empty and every write of it failed. It is written without white space
// now, and refused when even that is too large, the old file left as it was.
TEST(TweakSnapshotStoreLargeDocumentsTest, NothingIsWrittenThatCouldNotBeReadBack) {
    struct Size {
        const char* name;
        std::size_t Document::*entries;  // none: a small document
        bool pretty;                     // fits the limit pretty-printed
        bool written;                    // fits it at all
    };
    const Size sizes[] = {
        {"small", nullptr, true, true},
        {"too large pretty-printed", &Document::tooLargePretty, false, true},
        {"too large either way", &Document::tooLarge, false, false},
    };
    for (const Document& document : kDocuments) {
        for (const Size& size : sizes) {
            SCOPED_TRACE(std::string(document.name) + ", " + size.name);
            const std::size_t entries = size.entries != nullptr ? document.*size.entries : 10;
            const test_support::TemporaryDirectory folder;
            TweakSnapshotStore::Options options;
            options.maximumDocumentSize = kSmallLimit;
            TweakSnapshotStore store(folder.path(), 500, options);
            document.write(store, 1);
            const std::string before = test_support::readFile(folder.path() / document.name);

            if (!size.written) {
                try {
                    document.write(store, entries);
                    ADD_FAILURE() << "a document beyond the limit was written";
                } catch (const fs::filesystem_error& error) {
                    EXPECT_EQ(error.code(), std::errc::file_too_large);
                    EXPECT_NE(std::string(error.what()).find("can read back"), std::string::npos)
                        << error.what();
                }
                EXPECT_EQ(test_support::readFile(folder.path() / document.name), before);
                EXPECT_EQ(document.readBack(store), 1u);
                continue;
            }
            document.write(store, entries);
            const std::string written = test_support::readFile(folder.path() / document.name);
            EXPECT_LE(written.size(), kSmallLimit);
            EXPECT_EQ(written.find('\n') != std::string::npos, size.pretty);
            // The history keeps the first record too; the baseline's first entry is among them.
            EXPECT_EQ(document.readBack(store),
                      entries + (std::string(document.name) == "history.json" ? 1 : 0));
        }
    }
}

long residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * ::sysconf(_SC_PAGESIZE);
}

// A history of 25 MB (valid, under the read limit) read by a worker thread, as the windowed
// application reads it. The list a change gave back after trimming the file to its 500 records
// kept room for all 120,000: about 62 MiB that stayed resident. The list is that large on purpose:
// beyond 32 MiB the allocator maps each such block on its own and gives it back when freed, so
// the room kept is what shows; a smaller freed list can stay with the allocator either way.
TEST(TweakSnapshotStoreLargeDocumentsTest, TheMemoryOfALargeReadIsGivenBack) {
    if (DOVREL_ADDRESS_SANITIZER) {
        // Its allocator keeps freed memory in quarantine on purpose; only the usual one tells.
        GTEST_SKIP() << "resident memory says nothing under AddressSanitizer";
    }
    constexpr std::size_t kRecords = 120'000;
    const test_support::TemporaryDirectory folder;
    {
        std::ofstream history(folder.path() / "history.json");
        history << "[";
        const std::string rest =
            R"(","newValue":{"intValue":2,"type":"int"},"previousValue":{"intValue":1,)"
            R"("type":"int"},"source":"test","timestamp":"2025-03-01T09:30:00Z",)"
            R"("tweakId":"dock.tilesize"})";
        for (std::size_t index = 0; index < kRecords; ++index) {
            history << (index == 0 ? "" : ",") << R"({"id":")" << Uuid::random().toString() << rest;
        }
        history << "]";
    }
    ASSERT_GT(fs::file_size(folder.path() / "history.json"), 20u * 1024 * 1024);
    ASSERT_LT(fs::file_size(folder.path() / "history.json"),
              TweakSnapshotStore::kMaximumDocumentSize);

    const test_support::ProcessResult measured = test_support::runForkedWithin(300s, [&folder] {
        // What a first use of the store costs once (code, tables, the allocator's arenas) is paid
        // on a small history first.
        const test_support::TemporaryDirectory small;
        TweakSnapshotStore warmUp(small.path());
        std::thread([&] {
            warmUp.appendHistory(recordsOf(600));
            warmUp.loadHistory();
            warmUp.appendHistory(recordsOf(1));
        }).join();
        TweakSnapshotStore store(folder.path());
        const long before = residentBytes();
        std::vector<TweakChangeRecord> shown;
        std::size_t readWhole = 0;
        // The list is read whole (and let go again), then a change trims the file to its 500
        // newest records, which are kept.
        std::thread worker([&] {
            readWhole = store.loadHistory().size();
            shown = store.appendHistory(recordsOf(1));
        });
        worker.join();
        const long grown = residentBytes() - before;
        std::fprintf(stderr, "resident after the read: %ld MiB more\n", grown / (1024 * 1024));
        // What the read may leave behind: the 500 records kept, the allocator's own bits.
        return readWhole == kRecords && shown.size() == 500 && grown < 32L * 1024 * 1024 ? 0 : 1;
    });
    EXPECT_EQ(measured.exitStatus, 0);
}

// 3,000 snapshots of 190 entries each (about 50 MB, under the read limit) read by a worker
// thread and kept, as the windowed application keeps them. The read's parse tree is several
// times the size of the list; freed, it stayed with the allocator, and the process kept about
// 400 MiB more than the list it holds.
TEST(TweakSnapshotStoreLargeDocumentsTest, WhatALargeSnapshotReadFreedIsGivenBack) {
    if (DOVREL_ADDRESS_SANITIZER) {
        GTEST_SKIP() << "resident memory says nothing under AddressSanitizer";
    }
    const test_support::TemporaryDirectory folder;
    {
        nlohmann::json list = nlohmann::json::array();
        for (int index = 0; index < 3000; ++index) {
            TweakSnapshot snapshot{
                Uuid::random(),
                "Snapshot " + std::to_string(index),
                std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now()),
                std::nullopt,
                {}};
            for (int entry = 0; entry < 190; ++entry) {
                snapshot.entries["category.tweak-number-" + std::to_string(entry)] =
                    entry % 2 == 0 ? TweakValue::makeBool(index % 2 == 0)
                                   : TweakValue::makeInt(entry * index);
            }
            list.push_back(snapshot);
        }
        std::ofstream(folder.path() / "snapshots.json") << list.dump(2);
    }
    ASSERT_GT(fs::file_size(folder.path() / "snapshots.json"), 40u * 1024 * 1024);
    ASSERT_LT(fs::file_size(folder.path() / "snapshots.json"),
              TweakSnapshotStore::kMaximumDocumentSize);

    const test_support::ProcessResult measured = test_support::runForkedWithin(300s, [&folder] {
        const test_support::TemporaryDirectory small;
        TweakSnapshotStore warmUp(small.path());
        std::thread([&] { warmUp.loadSnapshots(); }).join();
        TweakSnapshotStore store(folder.path());
        const long before = residentBytes();
        std::vector<TweakSnapshot> kept;
        std::thread([&] { kept = store.loadSnapshots(); }).join();
        const long grown = residentBytes() - before;
        std::fprintf(stderr, "resident after the read: %ld MiB more\n", grown / (1024 * 1024));
        // The list itself takes about 120 MiB; the parse tree was several times that.
        return kept.size() == 3000 && grown < 256L * 1024 * 1024 ? 0 : 1;
    });
    EXPECT_EQ(measured.exitStatus, 0) << measured.err;
}

}  // namespace
}  // namespace dovrel
