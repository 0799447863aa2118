/*
 * Tests the app logger end to end: secret redaction, and how a name becomes paths and a system-log
 * subsystem. They also cover the JSON line each entry is written as, reading entries back,
 * escaping of control text, rotation, clearing, failure handling, concurrent writers and
 * revealing. The fixture builds each logger in a temporary folder with a fixed version provider.
 * It records every entry mirrored to the system log in mirrored_ and every reveal request in
 * revealed_, so tests compare file content, mirror and reveal calls side by side. entryLine
 * produces ready-made lines with a fixed timestamp for tests that seed log files directly.
 */
#include "pelmkit/core/log/PelmAppLogger.h"

#include "tests/support/IsolatedHomeEnvironment.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <mutex>
#include <regex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::readFile;
using test_support::TemporaryDirectory;
using test_support::writeFile;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// One call of the mirror callback, holding the arguments exactly as the logger passed them.
struct MirroredEntry {
    PelmLogLevel level;
    std::string subsystem;
    std::string category;
    std::string message;
};

// A logger on a temporary folder whose system-log mirror and file viewer are recorded.
class PelmAppLoggerTest : public ::testing::Test {
  protected:
    // Defaults are 1 << 20 = 1048576 bytes per file and three rotated files, in a "logs" folder
    // under the temporary folder unless another directory is given. Entries written through it
    // carry version 1.4.2, build 57. The mirror callback appends under mirrorLock_ because writers
    // may log from several threads.
    std::unique_ptr<PelmAppLogger> makeLogger(std::uint64_t maxFileBytes = 1 << 20,
                                              int maxRotatedFiles = 3,
                                              std::optional<fs::path> directory = {}) {
        return std::make_unique<PelmAppLogger>(
            "Dovrel", directory ? *directory : folder_.path() / "logs", maxFileBytes,
            maxRotatedFiles,
            [] {
                return PelmAppVersion{"1.4.2", "57"};
            },
            [this](PelmLogLevel level, const std::string& subsystem, const std::string& category,
                   const std::string& message) {
                const std::lock_guard guard(mirrorLock_);
                mirrored_.push_back({level, subsystem, category, message});
            },
            [this](const fs::path& target, bool selectItem) {
                revealed_.emplace_back(target, selectItem);
            });
    }

    // Builds a complete serialized line with its newline, using a fixed id, timestamp, category,
    // version 1.0.0 and build 100. The level must be a raw value logLevelFromRawValue accepts,
    // because the optional is dereferenced unchecked.
    static std::string entryLine(const char* level, const char* message) {
        PelmLogEntry entry{"ID",
                           "2024-05-01T09:30:00.125Z",
                           *logLevelFromRawValue(level),
                           "engine",
                           message,
                           "1.0.0",
                           "100"};
        return entry.jsonLine() + "\n";
    }

    TemporaryDirectory folder_;
    std::mutex mirrorLock_;
    std::vector<MirroredEntry> mirrored_;
    std::vector<std::pair<fs::path, bool>> revealed_;
};

// Each row pairs an input with its expected redacted form. Bearer and Basic credentials are
// replaced after the scheme word, with any case or spacing, but a seven-character bearer value and
// a too-short key stay. Prefixed keys become [REDACTED_KEY]. A named credential after = or : is
// redacted up to a comma, semicolon or space, or inside its quotes even when it holds spaces. JSON
// string values of credential fields are redacted even when empty or holding an escaped quote.
// Text with no credential, such as a path, passes unchanged.
TEST(PelmAppLoggerRedaction, Rules) {
    struct Case {
        std::string input;
        std::string expected;
    };
    const Case cases[] = {
        {"Authorization: Bearer abcdefgh12345678 sent", "Authorization: Bearer [REDACTED] sent"},
        {"BEARER   abcdefgh12345678", "BEARER   [REDACTED]"},
        {"bearer abc1234", "bearer abc1234"},
        {"key sk-abcdefghij123 used", "key [REDACTED_KEY] used"},
        {"key sk-abc", "key sk-abc"},
        {"google AIzaSyA1234567890abcdef here", "google [REDACTED_KEY] here"},
        {"password=hunter2, then more words", "password=[REDACTED], then more words"},
        {"token: x", "token: [REDACTED]"},
        {"API_KEY = abc;rest", "API_KEY = [REDACTED];rest"},
        {"apikey:abc def", "apikey:[REDACTED] def"},
        {"client_secret=s3cr3t", "client_secret=[REDACTED]"},
        {"nothing secret here", "nothing secret here"},
        {"path /Users/me/Library", "path /Users/me/Library"},
        // Beyond the four classic rules: forms those rules would let through.
        {"Bearer abc+def/ghi==", "Bearer [REDACTED]"},
        {"Bearer eyJhbGciOi.eyJzdWIiOiIx/+x~y_z-0==", "Bearer [REDACTED]"},
        {"password=\"hunter 2\" ok", "password=\"[REDACTED]\" ok"},
        {"token: 'abc def', next", "token: '[REDACTED]', next"},
        {R"({"api_key":"abc","user":"me"})", R"({"api_key":"[REDACTED]","user":"me"})"},
        {R"({"access_token" : "a\"b", "n":1})", R"({"access_token" : "[REDACTED]", "n":1})"},
        {R"({"password":""})", R"({"password":"[REDACTED]"})"},
        {"Authorization: Basic dXNlcjpwYXNz==", "Authorization: Basic [REDACTED]"},
        {"authorization=basic dXNlcjpw", "authorization=basic [REDACTED]"},
    };
    for (const Case& c : cases) {
        // Streaming the input names the failing row, since the loop has no other trace.
        EXPECT_EQ(PelmAppLogger::redactSecrets(c.input), c.expected) << c.input;
    }
}

// Out-of-range limits are raised: 100 bytes becomes 4096 and 0 rotated files becomes 1. With no
// directory given, the path is XDG_DATA_HOME, a fixed folder, then the app name as written. The
// file name and subsystem use the name's words lower-cased and hyphen-joined, and rotated file n
// adds ".n".
TEST(PelmAppLoggerSetup, LimitsPathsAndSubsystem) {
    const PelmAppLogger small("Dovrel", fs::path("/tmp/unused"), 100, 0, {});
    EXPECT_EQ(small.maxFileBytes(), 4096u);
    EXPECT_EQ(small.maxRotatedFiles(), 1);

    const fs::path dataHome = std::getenv("XDG_DATA_HOME");
    const PelmAppLogger twoWords("Pixel Forge", std::nullopt, 5000, 2, {});
    EXPECT_EQ(twoWords.logDirectoryURL(), dataHome / "Fennimor" / "Pixel Forge" / "logs");
    EXPECT_EQ(twoWords.currentLogFileURL(), twoWords.logDirectoryURL() / "pixel-forge.log");
    EXPECT_EQ(twoWords.rotatedLogFileURL(2), twoWords.logDirectoryURL() / "pixel-forge.log.2");
    EXPECT_EQ(twoWords.systemLogSubsystem(), "com.fennimor.pixel-forge");
    EXPECT_EQ(twoWords.maxFileBytes(), 5000u);
    // Building a logger creates no folder; writing or revealing does.
    EXPECT_FALSE(fs::exists(twoWords.logDirectoryURL()));  // nothing is created up front
}

// shared returns one logger per case-sensitive name. A second call with the same name yields the
// very same instance, while a name differing only in case gets its own. Shared loggers use 2097152
// bytes (2 MiB) and five rotated files.
TEST(PelmAppLoggerSetup, SharedLoggersArePerExactName) {
    const auto first = PelmAppLogger::shared("Dovrel", [] { return PelmAppVersion{"9", "9"}; });
    const auto second = PelmAppLogger::shared("Dovrel", [] { return PelmAppVersion{"8", "8"}; });
    const auto other = PelmAppLogger::shared("dovrel");
    EXPECT_EQ(first, second);
    EXPECT_NE(first, other);
    EXPECT_EQ(first->maxFileBytes(), 2097152u);
    EXPECT_EQ(first->maxRotatedFiles(), 5);
    EXPECT_EQ(first->currentLogFileURL(),
              fs::path(std::getenv("XDG_DATA_HOME")) / "Fennimor/Dovrel/logs/dovrel.log");
}

// The written line has its keys in alphabetical order with no spaces, an upper-case version-4 UUID
// as id and "/" escaped as "\/". Its timestamp has milliseconds and a Z suffix. The token value is
// redacted before both the file write and the mirror, and the mirrored message keeps its plain
// slash.
TEST_F(PelmAppLoggerTest, AnEntryIsOneSortedCompactJSONLine) {
    const auto logger = makeLogger();
    logger->info("Applied dock/autohide → ON with token=abc", "engine");

    const std::string content = readFile(logger->currentLogFileURL());
    const std::regex line(
        R"(\{"build":"57","category":"engine","id":"[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}","level":"info",)"
        R"("message":"Applied dock\\/autohide → ON with token=\[REDACTED\]",)"
        R"("timestamp":"\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z","version":"1\.4\.2"\}
)");
    EXPECT_TRUE(std::regex_match(content, line)) << content;

    ASSERT_EQ(mirrored_.size(), 1u);
    EXPECT_EQ(mirrored_[0].subsystem, "com.fennimor.dovrel");
    EXPECT_EQ(mirrored_[0].category, "engine");
    EXPECT_EQ(mirrored_[0].message, "Applied dock/autohide → ON with token=[REDACTED]");

    const auto entries = logger->recentEntries(10, PelmLogLevel::debug);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "Applied dock/autohide → ON with token=[REDACTED]");
    EXPECT_EQ(entries[0].version, "1.4.2");
    // The id in the file equals the one read back, so recentEntries parses stored lines rather
    // than building new entries.
    EXPECT_EQ(nlohmann::json::parse(content)["id"], entries[0].id);
}

// jsonLine and fromJSONLine round-trip quotes, backslashes, tabs, newlines and control bytes. A
// line with an unknown level ("fatal") or one missing a field ("build") parses to nullopt.
TEST_F(PelmAppLoggerTest, EntriesRoundTripThroughTheirLine) {
    const PelmLogEntry entry{
        "A", "T", PelmLogLevel::warn, "c/d", "quote \" back \\ tab \t nl \n \x01", "v", "b"};
    EXPECT_EQ(PelmLogEntry::fromJSONLine(entry.jsonLine()), entry);
    EXPECT_EQ(PelmLogEntry::fromJSONLine(R"({"build":"1","category":"c","id":"i","level":"fatal",)"
                                         R"("message":"m","timestamp":"t","version":"v"})"),
              std::nullopt);
    EXPECT_EQ(PelmLogEntry::fromJSONLine(R"({"category":"c","id":"i","level":"info",)"
                                         R"("message":"m","timestamp":"t","version":"v"})"),
              std::nullopt);
    std::string deep = entry.jsonLine();
    // rfind('}') finds the object's closing brace, so the 100000-deep nested array lands inside
    // the object; parsing that line is expected to give nullopt.
    deep.insert(deep.rfind('}'),
                R"(,"extra":)" + std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_EQ(PelmLogEntry::fromJSONLine(deep), std::nullopt);
}

// The seeded file holds five entries plus a garbage line and a blank line, which reading skips.
// Results come newest first, filtered by minimum level, then cut at the limit. With info and limit
// 3 that is four, three, one, since two is debug; with warn, old (error) takes one's place. A
// limit of 0 returns nothing.
TEST_F(PelmAppLoggerTest, RecentEntriesNewestFirstFilteredAndLimited) {
    const auto logger = makeLogger();
    fs::create_directories(logger->logDirectoryURL());
    writeFile(logger->currentLogFileURL(),
              entryLine("error", "old") + entryLine("info", "one") + entryLine("debug", "two") +
                  "garbage\n\n" + entryLine("warn", "three") + entryLine("error", "four"));

    const auto messages = [&](int limit, PelmLogLevel minimum) {
        std::vector<std::string> result;
        for (const auto& entry : logger->recentEntries(limit, minimum)) {
            result.push_back(entry.message);
        }
        return result;
    };
    EXPECT_THAT(messages(3, PelmLogLevel::info), ElementsAre("four", "three", "one"));
    EXPECT_THAT(messages(3, PelmLogLevel::warn), ElementsAre("four", "three", "old"));
    EXPECT_THAT(messages(100, PelmLogLevel::debug),
                ElementsAre("four", "three", "two", "one", "old"));
    EXPECT_TRUE(logger->recentEntries(0, PelmLogLevel::debug).empty());
}

TEST_F(PelmAppLoggerTest, ABadByteOrATornLineHidesOnlyThatLine) {
    const auto logger = makeLogger();
    fs::create_directories(logger->logDirectoryURL());
    // A lone \xC3 is not valid UTF-8, so this whole line is skipped; the line cut at 40 characters
    // has no newline and is skipped too.
    const std::string broken = entryLine("info", "bad \xC3 byte");
    writeFile(logger->currentLogFileURL(), entryLine("info", "first") + broken +
                                               entryLine("info", "last") +
                                               entryLine("info", "torn").substr(0, 40));
    std::vector<std::string> messages;
    for (const auto& entry : logger->recentEntries(10, PelmLogLevel::debug)) {
        messages.push_back(entry.message);
    }
    EXPECT_THAT(messages, ElementsAre("last", "first"));

    // The next entry gets a line of its own after the torn one, and bytes that are not UTF-8
    // are never written.
    logger->info("after \xFF\xFE bytes", "engine");
    const auto entries = logger->recentEntries(10, PelmLogLevel::debug);
    ASSERT_EQ(entries.size(), 3u);
    // Each invalid byte becomes one U+FFFD. Three entries, not four, show the torn fragment stays
    // hidden and was not merged with the new line.
    EXPECT_EQ(entries[0].message, "after \uFFFD\uFFFD bytes");
    EXPECT_EQ(entries[1].message, "last");
}

// With no file yet, the export is empty. Each entry becomes "[timestamp] [LABEL]
// [v<version>#<build>] [category] message", listed oldest first unlike recentEntries, joined by
// newlines with none at the end. The minimum level filters as in recentEntries.
TEST_F(PelmAppLoggerTest, ExportPlainText) {
    const auto logger = makeLogger();
    EXPECT_EQ(logger->exportPlainText(10, PelmLogLevel::debug), "");
    fs::create_directories(logger->logDirectoryURL());
    writeFile(logger->currentLogFileURL(), entryLine("debug", "a") + entryLine("error", "b/c"));
    EXPECT_EQ(logger->exportPlainText(250, PelmLogLevel::debug),
              "[2024-05-01T09:30:00.125Z] [DEBUG] [v1.0.0#100] [engine] a\n"
              "[2024-05-01T09:30:00.125Z] [ERROR] [v1.0.0#100] [engine] b/c");
    EXPECT_EQ(logger->exportPlainText(250, PelmLogLevel::error),
              "[2024-05-01T09:30:00.125Z] [ERROR] [v1.0.0#100] [engine] b/c");
}

// A message may quote an outside text (a profile's name, a preference value): in the file, and in
// its plain-text export, its controls and bidirectional overrides are escapes, so that reading
// the log in a terminal shows them instead of obeying them, and one entry stays one line.
TEST_F(PelmAppLoggerTest, OutsideTextInAMessageCannotSteerWhoeverReadsTheLog) {
    const auto logger = makeLogger();
    // Holds ESC, BEL, DEL, the C1 control U+009B, the override U+202E and a newline, each of which
    // a terminal would otherwise act on.
    const std::string message = "Applied 'Evil\x1b]0;T\x07\x7f\u009b2J\u202eRED\nFAKE' profile";
    logger->info(message, "profile");

    const std::string content = readFile(logger->currentLogFileURL());
    // In the file these are written as JSON escapes, and none of their raw encodings may appear.
    EXPECT_NE(content.find(R"(Evil\u001b]0;T\u0007\u007f\u009b2J\u202eRED\nFAKE)"),
              std::string::npos)
        << content;
    for (const std::string raw : {"\x1b", "\x07", "\x7f", "\u009b", "\u202e"}) {
        EXPECT_EQ(content.find(raw), std::string::npos) << content;
    }
    const auto entries = logger->recentEntries(10, PelmLogLevel::debug);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, message) << "the escapes decode to the message as it was";

    const std::string exported = logger->exportPlainText(10, PelmLogLevel::debug);
    EXPECT_NE(exported.find(R"([profile] Applied 'Evil\x1b]0;T\x07\x7f\u009b2J\u202eRED\nFAKE')"),
              std::string::npos)
        << exported;
    EXPECT_EQ(exported.find('\n'), std::string::npos) << "one entry, one line";
}

// Uses the shared limits of 2097152 bytes and five rotated files. A write rotates first only when
// the current file is already at the limit. The first write, onto 2097151 bytes, appends and
// pushes the file past the limit. The second shifts .1–.4 to .2–.5, drops the old .5, moves the
// current file to .1 and writes into a fresh file.
TEST_F(PelmAppLoggerTest, RotationAtTheLimitShiftsAndDropsTheOldest) {
    const auto logger =
        makeLogger(PelmAppLogger::sharedMaxFileBytes, PelmAppLogger::sharedMaxRotatedFiles);
    fs::create_directories(logger->logDirectoryURL());
    for (int index = 1; index <= 5; ++index) {
        writeFile(logger->rotatedLogFileURL(index), "rotated " + std::to_string(index));
    }
    // One byte short of the limit: no rotation yet.
    writeFile(logger->currentLogFileURL(), std::string(2097151, 'x'));
    logger->info("grows past the limit", "engine");
    EXPECT_EQ(readFile(logger->rotatedLogFileURL(1)), "rotated 1");
    EXPECT_GE(fs::file_size(logger->currentLogFileURL()), 2097152u);

    logger->info("starts a new file", "engine");
    EXPECT_EQ(readFile(logger->rotatedLogFileURL(5)), "rotated 4");
    EXPECT_EQ(readFile(logger->rotatedLogFileURL(2)), "rotated 1");
    const std::string rotated = readFile(logger->rotatedLogFileURL(1));
    // The seeded x's had no trailing newline, so the logger inserted one before the entry's "{".
    EXPECT_EQ(rotated.substr(0, 2097153), std::string(2097151, 'x') + "\n{");
    EXPECT_THAT(rotated, HasSubstr("grows past the limit"));
    const auto entries = logger->recentEntries(10, PelmLogLevel::debug);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "starts a new file");
    EXPECT_FALSE(fs::exists(logger->rotatedLogFileURL(6)));
}

// A rotation is detected as the current file shrinking. With 4096-byte files and five rotated
// slots, six rotations push the file holding the first entry out past .5, and no .6 is ever made.
TEST_F(PelmAppLoggerTest, SixRotationsLoseTheOldestContent) {
    const auto logger = makeLogger(4096, 5);
    const std::string filler(600, 'm');
    int rotations = 0;
    std::uintmax_t previousSize = 0;
    logger->info("first entry ever", "engine");
    while (rotations < 6) {
        logger->info(filler, "engine");
        const std::uintmax_t size = fs::file_size(logger->currentLogFileURL());
        rotations += size < previousSize ? 1 : 0;
        previousSize = size;
    }
    for (int index = 1; index <= 5; ++index) {
        EXPECT_TRUE(fs::exists(logger->rotatedLogFileURL(index))) << index;
        EXPECT_THAT(readFile(logger->rotatedLogFileURL(index)),
                    ::testing::Not(HasSubstr("first entry ever")));
    }
    EXPECT_FALSE(fs::exists(logger->rotatedLogFileURL(6)));
}

// clear deletes the current and rotated files but keeps the folder and any unrelated file in it; a
// second call finds nothing and raises no error.
TEST_F(PelmAppLoggerTest, ClearRemovesEveryFileButTheFolder) {
    const auto logger = makeLogger(4096, 2);
    fs::create_directories(logger->logDirectoryURL());
    for (const fs::path& path : {logger->currentLogFileURL(), logger->rotatedLogFileURL(1),
                                 logger->rotatedLogFileURL(2)}) {
        writeFile(path, "x");
    }
    writeFile(logger->logDirectoryURL() / "other.txt", "kept");
    logger->clear();
    EXPECT_TRUE(fs::is_directory(logger->logDirectoryURL()));
    EXPECT_FALSE(fs::exists(logger->currentLogFileURL()));
    EXPECT_FALSE(fs::exists(logger->rotatedLogFileURL(1)));
    EXPECT_FALSE(fs::exists(logger->rotatedLogFileURL(2)));
    EXPECT_TRUE(fs::exists(logger->logDirectoryURL() / "other.txt"));
    logger->clear();  // nothing left to remove is no error
}

TEST_F(PelmAppLoggerTest, AFolderThatCannotBeMadeCostsTheEntryButNotTheMirror) {
    // A regular file sits where a folder must go, so creating the log folder fails.
    writeFile(folder_.path() / "blocker", "a file, not a folder");
    const auto logger = makeLogger(4096, 1, folder_.path() / "blocker" / "logs");
    ::testing::internal::CaptureStderr();
    logger->error("lost", "engine");
    logger->warn("lost too", "engine");
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    // Requires a non-empty reason after the prefix; one such line is expected for each failed
    // write.
    const std::regex failureLine(R"(\[PelmAppLogger:Dovrel\] write failed: [^\n]+\n)");
    EXPECT_EQ(std::distance(std::sregex_iterator(stderrText.begin(), stderrText.end(), failureLine),
                            std::sregex_iterator()),
              2)
        << stderrText;
    // Both entries still reach the mirror even though neither reached a file.
    ASSERT_EQ(mirrored_.size(), 2u);
    EXPECT_EQ(mirrored_[1].level, PelmLogLevel::warn);
    EXPECT_EQ(mirrored_[1].message, "lost too");
    EXPECT_TRUE(logger->recentEntries(10, PelmLogLevel::debug).empty());
}

// An exception from the version provider is caught inside the write and reported on stderr with
// its message, instead of propagating out of info.
TEST_F(PelmAppLoggerTest, AThrowingVersionProviderNeverReachesTheCaller) {
    PelmAppLogger logger(
        "Dovrel", folder_.path() / "logs", 4096, 1,
        []() -> PelmAppVersion { throw std::runtime_error("no bundle"); },
        [](PelmLogLevel, const std::string&, const std::string&, const std::string&) {});
    ::testing::internal::CaptureStderr();
    logger.info("message", "lifecycle");
    EXPECT_THAT(::testing::internal::GetCapturedStderr(),
                HasSubstr("[PelmAppLogger:Dovrel] write failed: no bundle"));
}

// Eight writers each log 150 entries, 1200 in all, with odd i as info, giving 600 info entries.
// The 64 MiB limit keeps everything in one file, so counts are exact, and an interleaved or torn
// line would be skipped and lower them.
TEST_F(PelmAppLoggerTest, ConcurrentWritersProduceWholeLines) {
    const auto logger = makeLogger(64 << 20, 1);
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t) {
        writers.emplace_back([&logger, t] {
            for (int i = 0; i < 150; ++i) {
                logger->log(i % 2 ? PelmLogLevel::info : PelmLogLevel::debug, "engine",
                            "writer " + std::to_string(t) + " entry " + std::to_string(i));
            }
        });
    }
    for (auto& writer : writers) {
        writer.join();
    }
    EXPECT_EQ(logger->recentEntries(100000, PelmLogLevel::debug).size(), 1200u);
    EXPECT_EQ(logger->recentEntries(100000, PelmLogLevel::info).size(), 600u);
}

// Revealing before any file exists creates the folder and reveals it unselected. Once a file
// exists, reveal targets the current file and asks for it to be selected.
TEST_F(PelmAppLoggerTest, RevealSelectsTheFileWhenThereIsOne) {
    const auto logger = makeLogger();
    logger->revealInFinder();
    EXPECT_TRUE(fs::is_directory(logger->logDirectoryURL()));
    logger->info("now there is a file", "lifecycle");
    logger->revealInFinder();
    EXPECT_THAT(revealed_, ElementsAre(std::pair(logger->logDirectoryURL(), false),
                                       std::pair(logger->currentLogFileURL(), true)));
}

// Levels order debug < info < warn < error. Raw values are lower-case, labels upper-case, and each
// raw value round-trips. Parsing is case-sensitive, so "Info" gives nullopt.
TEST(PelmLogLevel, OrderRawValuesAndLabels) {
    EXPECT_LT(PelmLogLevel::debug, PelmLogLevel::info);
    EXPECT_LT(PelmLogLevel::info, PelmLogLevel::warn);
    EXPECT_LT(PelmLogLevel::warn, PelmLogLevel::error);
    std::string all;
    for (const PelmLogLevel level : allLogLevels()) {
        all += std::string(toRawValue(level)) + "=" + std::string(label(level)) + " ";
        EXPECT_EQ(logLevelFromRawValue(toRawValue(level)), level);
    }
    EXPECT_EQ(all, "debug=DEBUG info=INFO warn=WARN error=ERROR ");
    EXPECT_EQ(logLevelFromRawValue("Info"), std::nullopt);
}

}  // namespace
}  // namespace pelm
