/*
 * Tests for readFileContents and readRegularFileContents. readFileContents returns the whole file,
 * or std::nullopt when the file is missing. Any other failure is thrown as a filesystem_error
 * naming the path, or reported through the code in the error_code overload.
 * readRegularFileContents also refuses anything that is not a regular file after links are
 * followed, and anything over a byte limit, using PelmFileRefusal codes. Those reads run in forked
 * children under a timeout, and each child's exit status carries an Outcome.
 */
#include "pelmkit/core/files/PelmFileContents.h"

#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::TemporaryDirectory;
using test_support::writeFile;

// What readRegularFileContents did, as the exit status of the child that called it.
enum Outcome : int {
    // The values count up from 10, so each outcome is a distinct exit status from 10 to 15.
    readTheContent = 10,
    readOtherBytes,
    foundNothing,
    refusedNotRegular,
    refusedTooLarge,
    failedOtherwise,
};

// Maps every result to an Outcome: nullopt gives foundNothing, matching bytes give readTheContent,
// a refusal code gives its own outcome, and any other filesystem_error gives failedOtherwise.
// Other exception types are not caught here.
Outcome readInChild(const fs::path& file, std::size_t maximumSize, const std::string& content) {
    try {
        const std::optional<std::string> bytes = readRegularFileContents(file, maximumSize);
        if (!bytes) {
            return foundNothing;
        }
        return *bytes == content ? readTheContent : readOtherBytes;
    } catch (const fs::filesystem_error& error) {
        if (error.code() == PelmFileRefusal::notRegularFile) {
            return refusedNotRegular;
        }
        return error.code() == PelmFileRefusal::tooLarge ? refusedTooLarge : failedOtherwise;
    }
}

TEST(PelmFileContents, AMissingFileIsAbsentAndAnyOtherFailureIsAnError) {
    const TemporaryDirectory folder;
    const std::string large(200000, 'x');  // more than one read's worth
    writeFile(folder.path() / "large", large);

    EXPECT_EQ(readFileContents(folder.path() / "large"), large);
    EXPECT_EQ(readFileContents(folder.path() / "missing"), std::nullopt);
    try {
        (void)readFileContents(folder.path());
        ADD_FAILURE() << "read a folder";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.code(), std::errc::is_a_directory);
        EXPECT_EQ(error.path1(), folder.path());
    }

    // `error` starts out set to io_error, so the check after it shows that finding a file missing
    // clears the code rather than leaving it.
    std::error_code error = std::make_error_code(std::errc::io_error);
    EXPECT_EQ(readFileContents(folder.path() / "missing", error), std::nullopt);
    EXPECT_FALSE(error);
    // A folder also yields nullopt through this overload; only the code (is_a_directory) tells it
    // apart from a missing file.
    EXPECT_EQ(readFileContents(folder.path(), error), std::nullopt);
    EXPECT_EQ(error, std::errc::is_a_directory);
}

// Anything may stand in a program's data folder under a document's name. Each read runs in a
// child with a time limit: a read that waited for a FIFO's writer or read /dev/zero to its end
// would otherwise hang the suite.
TEST(PelmFileContents, OnlyARegularFileWithinTheSizeLimitIsRead) {
    struct Case {
        const char* label;
        std::function<void(const fs::path&)> make;
        Outcome outcome;
    };
    // The content is exactly 16 bytes, so the limit is inclusive: 16 bytes are read, while 17
    // bytes (with "!" appended) are refused as tooLarge.
    constexpr std::size_t kLimit = 16;
    const std::string content = "sixteen bytes ok";
    const Case cases[] = {
        {"regular file", [&](const fs::path& file) { writeFile(file, content); }, readTheContent},
        {"link to a regular file",
         [&](const fs::path& file) {
             writeFile(file.string() + ".real", content);
             fs::create_symlink(file.string() + ".real", file);
         },
         readTheContent},
        {"missing", [](const fs::path&) {}, foundNothing},
        {"one byte too many", [&](const fs::path& file) { writeFile(file, content + "!"); },
         refusedTooLarge},
        {"FIFO", [](const fs::path& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         refusedNotRegular},
        {"link to /dev/zero", [](const fs::path& file) { fs::create_symlink("/dev/zero", file); },
         refusedNotRegular},
        {"folder", [](const fs::path& file) { fs::create_directory(file); }, refusedNotRegular},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const TemporaryDirectory folder;
        const fs::path file = folder.path() / "doc.json";
        c.make(file);
        // The read runs in a forked child with a 10-second limit, and the child's exit status is
        // compared with the expected Outcome.
        const test_support::ProcessResult result = test_support::runForkedWithin(
            std::chrono::seconds(10), [&] { return readInChild(file, kLimit, content); });
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.exitStatus, c.outcome);
    }
}

TEST(PelmFileContents, ARefusalNamesTheFileAndTheLimit) {
    const TemporaryDirectory folder;
    const fs::path file = folder.path() / "big.json";
    // Forty bytes against a limit of 32: the refusal must name the file as path1 and state the
    // limit in its message.
    writeFile(file, std::string(40, 'x'));
    try {
        (void)readRegularFileContents(file, 32);
        ADD_FAILURE() << "read a file beyond the limit";
    } catch (const fs::filesystem_error& error) {
        EXPECT_EQ(error.path1(), file);
        EXPECT_NE(std::string(error.what()).find("larger than 32 bytes"), std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace pelm
