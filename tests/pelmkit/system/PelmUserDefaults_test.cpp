#include "pelmkit/core/system/PelmUserDefaults.h"

#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "tests/pelmkit/system/PelmUserDefaultsContract.h"
#include "tests/support/ScopedTestHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace pelm {
namespace {

using test_support::PelmUserDefaultsContract;

INSTANTIATE_TEST_SUITE_P(Kit, PelmUserDefaultsContract,
                         ::testing::Values(test_support::UserDefaultsStore{
                             "InMemory",
                             [] { return std::make_shared<PelmInMemoryUserDefaults>(); }}),
                         test_support::userDefaultsStoreName);

// The kit reaches no file by itself: a program that installs no store keeps its settings in
// memory, and the preference folder of its home stays as it was.
TEST(PelmUserDefaults, WithoutAnInstalledStoreNothingReachesThePreferenceFiles) {
    const test_support::ScopedTestHome home;
    PelmUserDefaults::setShared(nullptr);
    PelmUserDefaults::setStandardString("com.fennimor.preferredLanguage", "tr");
    PelmUserDefaults::shared()->setBool(PelmUserDefaults::applicationDomain(), "flag", true);

    EXPECT_EQ(PelmUserDefaults::standardString("com.fennimor.preferredLanguage"), "tr");
    EXPECT_EQ(PelmUserDefaults::shared()->boolean(PelmUserDefaults::applicationDomain(), "flag"),
              true);
    EXPECT_EQ(preferencesDirectory(), home.preferences());
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.root())) {
        if (!entry.is_directory()) {
            files.push_back(entry.path());
        }
    }
    EXPECT_THAT(files, ::testing::IsEmpty());
    PelmUserDefaults::setShared(nullptr);
}

TEST(PelmUserDefaults, AnInstalledStoreServesTheStandardCallsUntilTheDefaultIsPutBack) {
    const auto installed = std::make_shared<PelmInMemoryUserDefaults>();
    PelmUserDefaults::setShared(installed);
    PelmUserDefaults::setApplicationDomain("com.fennimor.testapp");

    PelmUserDefaults::setStandardString("key", "value");
    EXPECT_EQ(installed->string("com.fennimor.testapp", "key"), "value");
    EXPECT_EQ(PelmUserDefaults::shared(), installed);

    PelmUserDefaults::setShared(nullptr);
    EXPECT_NE(PelmUserDefaults::shared(), installed);
    EXPECT_EQ(PelmUserDefaults::standardString("key"), std::nullopt);
    PelmUserDefaults::removeStandardObject("key");
    EXPECT_EQ(installed->string("com.fennimor.testapp", "key"), "value");

    PelmUserDefaults::setApplicationDomain("com.fennimor.dovrel");
    PelmUserDefaults::setShared(nullptr);
}

}  // namespace
}  // namespace pelm
