// The built tool as the unwinder reads it when an exception passes. An unwind entry of length
// zero (GCC writes one for a function's empty ".cold" part) can start where another function's
// code starts; a lookup of that code in the sorted table may land on the empty entry, find no
// entry for the code, and end the program instead of catching the exception (a tweak lock that
// could not be opened once did so).
#include "tests/support/AddressSanitizerDetection.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <string>
#include <vector>

namespace dovrel_cli_test {
namespace {

TEST(CliUnwindTableTest, EveryUnwindEntryOfTheToolCoversCode) {
    if (DOVREL_ADDRESS_SANITIZER) {
        // The sanitizer pass is built by clang and lld, whose table has empty entries of its own
        // at some inline functions' starts; what users run is the g++ build.
        GTEST_SKIP() << "the sanitizer build's unwind table is not the one users run";
    }
    const test_support::TemporaryDirectory output;
    const test_support::ProcessResult frames =
        test_support::runProgram("/usr/bin/readelf", {"--debug-dump=frames", DOVREL_CLI_PATH},
                                 {"PATH=/usr/bin:/bin", "LC_ALL=C"}, output.path());
    ASSERT_EQ(frames.exitStatus, 0) << frames.err;

    // "<offset> <length> <cie> FDE cie=<cie> pc=<start>..<end>"
    std::istringstream lines(frames.out);
    std::size_t entries = 0;
    std::vector<std::string> empty;
    for (std::string line; std::getline(lines, line);) {
        const std::size_t pc = line.find(" FDE cie=");
        const std::size_t range = line.find("pc=", pc == std::string::npos ? 0 : pc);
        if (pc == std::string::npos || range == std::string::npos) {
            continue;
        }
        ++entries;
        const std::string bounds = line.substr(range + 3);
        const std::size_t dots = bounds.find("..");
        ASSERT_NE(dots, std::string::npos) << line;
        if (bounds.substr(0, dots) == bounds.substr(dots + 2)) {
            empty.push_back(bounds.substr(0, dots));
        }
    }
    EXPECT_GT(entries, 1000u) << "readelf listed no unwind entries";
    EXPECT_TRUE(empty.empty()) << empty.size() << " unwind entries of length zero, the first at 0x"
                               << empty.front();
}

}  // namespace
}  // namespace dovrel_cli_test
