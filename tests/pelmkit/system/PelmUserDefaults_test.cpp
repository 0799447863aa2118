#include "pelmkit/core/system/PelmUserDefaults.h"

#include "pelmkit/core/localization/PelmLanguage.h"
#include "platform/prefstore/PreferenceStore.h"
#include "tests/support/IsolatedHomeEnvironment.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pelm {
namespace {

using test_support::ScopedEnvironmentVariable;
using test_support::TemporaryDirectory;

// The same behaviour is asked of the in-memory store and of the one over preference files.
class PelmUserDefaultsContract : public ::testing::TestWithParam<bool> {
  protected:
    std::unique_ptr<PelmUserDefaults> make() {
        if (GetParam()) {
            return std::make_unique<PelmPreferenceStoreUserDefaults>(root_.path());
        }
        return std::make_unique<PelmInMemoryUserDefaults>();
    }
    TemporaryDirectory root_;
};

TEST_P(PelmUserDefaultsContract, SetReadRemovePerDomain) {
    const auto defaults = make();
    EXPECT_EQ(defaults->string("com.fennimor.dovrel", "k"), std::nullopt);
    defaults->setString("com.fennimor.dovrel", "k", "Türkçe value");
    defaults->setString("com.fennimor.other", "k", "other");
    EXPECT_EQ(defaults->string("com.fennimor.dovrel", "k"), "Türkçe value");
    EXPECT_EQ(defaults->string("com.fennimor.other", "k"), "other");
    defaults->setString("com.fennimor.dovrel", "k", "");
    EXPECT_EQ(defaults->string("com.fennimor.dovrel", "k"), "");
    defaults->removeObject("com.fennimor.dovrel", "k");
    EXPECT_EQ(defaults->string("com.fennimor.dovrel", "k"), std::nullopt);
    EXPECT_EQ(defaults->string("com.fennimor.other", "k"), "other");
}

INSTANTIATE_TEST_SUITE_P(Stores, PelmUserDefaultsContract, ::testing::Bool(),
                         [](const auto& paramInfo) {
                             return paramInfo.param ? "PreferenceStore" : "InMemory";
                         });

TEST(PelmPreferenceStoreUserDefaults, TheLanguageChoiceLandsInTheApplicationDomainFile) {
    TemporaryDirectory root;
    PelmUserDefaults::setShared(std::make_shared<PelmPreferenceStoreUserDefaults>(root.path()));
    PelmUserDefaults::setApplicationDomain("com.fennimor.testapp");

    PelmLanguage::setCurrent(PelmLanguage::ptPT);

    platform::PreferenceStore store(root.path());
    EXPECT_EQ(store.readString("com.fennimor.testapp", "com.fennimor.preferredLanguage"), "pt-PT");
    EXPECT_TRUE(std::filesystem::exists(root.path() / "com.fennimor.testapp.plist"));
    EXPECT_EQ(PelmLanguage::current(), PelmLanguage::ptPT);

    PelmUserDefaults::setApplicationDomain("com.fennimor.dovrel");
    PelmUserDefaults::setShared(nullptr);
}

TEST(PelmPreferenceStoreUserDefaults, DefaultRootFollowsTheEnvironment) {
    TemporaryDirectory root;
    const ScopedEnvironmentVariable preferences("DOVREL_PREFERENCES_DIR", root.path().string());
    PelmPreferenceStoreUserDefaults defaults;
    defaults.setString("com.fennimor.dovrel", "key", "value");
    EXPECT_EQ(platform::PreferenceStore(root.path()).readString("com.fennimor.dovrel", "key"),
              "value");
}

TEST(PelmPreferenceStoreUserDefaults, AFailedWriteIsReportedNotThrown) {
    TemporaryDirectory root;
    test_support::writeFile(root.path() / "blocker", "a file where the folder should be");
    PelmPreferenceStoreUserDefaults defaults(root.path() / "blocker");
    ::testing::internal::CaptureStderr();
    EXPECT_NO_THROW(defaults.setString("com.fennimor.dovrel", "key", "value"));
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("[PelmUserDefaults]"),
              std::string::npos);
    EXPECT_EQ(defaults.string("com.fennimor.dovrel", "key"), std::nullopt);
}

}  // namespace
}  // namespace pelm
