#include "pelmkit/core/files/PelmFileContents.h"

#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::TemporaryDirectory;
using test_support::writeFile;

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

    std::error_code error = std::make_error_code(std::errc::io_error);
    EXPECT_EQ(readFileContents(folder.path() / "missing", error), std::nullopt);
    EXPECT_FALSE(error);
    EXPECT_EQ(readFileContents(folder.path(), error), std::nullopt);
    EXPECT_EQ(error, std::errc::is_a_directory);
}

}  // namespace
}  // namespace pelm
