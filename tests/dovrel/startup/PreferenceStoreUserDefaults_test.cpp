#include "dovrel/startup/PreferenceStoreUserDefaults.h"

#include "pelmkit/core/bookmarks/PelmSecurityBookmarkStore.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/plist/PelmPlist.h"
#include "platform/prefstore/PreferenceStore.h"
#include "tests/pelmkit/system/PelmUserDefaultsContract.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedTestHome.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {
namespace {

namespace fs = std::filesystem;
using pelm::PelmUserDefaults;
using test_support::PelmUserDefaultsContract;
using test_support::ScopedEnvironmentVariable;
using test_support::TemporaryDirectory;

constexpr const char* kDomain = "com.fennimor.dovrel";

// Each store has a folder of its own, which lives as long as the test program: a store outlives
// the call that made it.
std::shared_ptr<PelmUserDefaults> makeFileStore() {
    static TemporaryDirectory root;
    static int stores = 0;
    return std::make_shared<PreferenceStoreUserDefaults>(root.path() / std::to_string(++stores));
}

INSTANTIATE_TEST_SUITE_P(Startup, PelmUserDefaultsContract,
                         ::testing::Values(test_support::UserDefaultsStore{"PreferenceStore",
                                                                           makeFileStore}),
                         test_support::userDefaultsStoreName);

// The node a key holds in the domain's file, read by the store itself.
pelm::PelmPlistPtr storedNode(const fs::path& root, const std::string& key) {
    return platform::PreferenceStore(root).readKey(kDomain, key, false);
}

// What `defaults read` shows for each kind is the property-list value of that kind.
TEST(PreferenceStoreUserDefaults, EachKindIsStoredAsItsPropertyListValue) {
    struct Case {
        const char* key;
        std::function<void(PreferenceStoreUserDefaults&)> write;
        plist_type type;
        std::function<void(plist_t)> check;
    };
    const Case cases[] = {
        {"text", [](auto& d) { d.setString(kDomain, "text", "Türkçe"); }, PLIST_STRING,
         [](plist_t node) { EXPECT_EQ(pelm::PelmPlist::stringValue(node), "Türkçe"); }},
        {"flag", [](auto& d) { d.setBool(kDomain, "flag", true); }, PLIST_BOOLEAN,
         [](plist_t node) { EXPECT_TRUE(pelm::PelmPlist::boolValue(node)); }},
        {"off", [](auto& d) { d.setBool(kDomain, "off", false); }, PLIST_BOOLEAN,
         [](plist_t node) { EXPECT_FALSE(pelm::PelmPlist::boolValue(node)); }},
        {"list",
         [](auto& d) {
             d.setStringArray(kDomain, "list", {"b", "a"});
         },
         PLIST_ARRAY,
         [](plist_t node) {
             ASSERT_EQ(plist_array_get_size(node), 2U);
             EXPECT_EQ(pelm::PelmPlist::stringValue(plist_array_get_item(node, 0)), "b");
             EXPECT_EQ(pelm::PelmPlist::stringValue(plist_array_get_item(node, 1)), "a");
         }},
    };
    TemporaryDirectory root;
    PreferenceStoreUserDefaults defaults(root.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        c.write(defaults);
        const pelm::PelmPlistPtr node = storedNode(root.path(), c.key);
        ASSERT_TRUE(node);
        EXPECT_EQ(plist_get_node_type(node.get()), c.type);
        c.check(node.get());
    }
}

// Values written by others (`defaults write`, a macOS program) read as the kinds they are.
TEST(PreferenceStoreUserDefaults, ValuesOfOtherKindsReadAsNothingAndOnlyTextsOfAListCount) {
    TemporaryDirectory root;
    platform::PreferenceStore(root.path()).modifyDomain(kDomain, false, [](plist_t dictionary) {
        plist_dict_set_item(dictionary, "number", plist_new_uint(1));
        plist_t list = plist_new_array();
        plist_array_append_item(list, plist_new_string("first"));
        plist_array_append_item(list, plist_new_uint(2));
        plist_array_append_item(list, plist_new_bool(1));
        plist_array_append_item(list, plist_new_string("last"));
        plist_dict_set_item(dictionary, "mixed", list);
    });
    const PreferenceStoreUserDefaults defaults(root.path());
    EXPECT_EQ(defaults.string(kDomain, "number"), std::nullopt);
    EXPECT_EQ(defaults.boolean(kDomain, "number"), std::nullopt);
    EXPECT_EQ(defaults.stringArray(kDomain, "number"), std::nullopt);
    EXPECT_EQ(defaults.stringArray(kDomain, "mixed"), (std::vector<std::string>{"first", "last"}));
}

// A damaged file, a domain the store refuses: nothing to read, and no exception either.
TEST(PreferenceStoreUserDefaults, WhatCannotBeReadReadsAsNothing) {
    TemporaryDirectory root;
    test_support::writeFile(root.path() / (std::string(kDomain) + ".plist"), "not a list");
    const PreferenceStoreUserDefaults defaults(root.path());
    for (const std::string& domain : {std::string(kDomain), std::string("../outside")}) {
        SCOPED_TRACE(domain);
        EXPECT_EQ(defaults.string(domain, "k"), std::nullopt);
        EXPECT_EQ(defaults.boolean(domain, "k"), std::nullopt);
        EXPECT_EQ(defaults.stringArray(domain, "k"), std::nullopt);
    }
}

TEST(PreferenceStoreUserDefaults, AFailedWriteIsReportedNotThrown) {
    const std::function<void(PreferenceStoreUserDefaults&)> writes[] = {
        [](auto& d) { d.setString(kDomain, "key", "value"); },
        [](auto& d) { d.setBool(kDomain, "key", true); },
        [](auto& d) { d.setStringArray(kDomain, "key", {"value"}); },
        [](auto& d) { d.removeObject(kDomain, "key"); },
    };
    TemporaryDirectory root;
    test_support::writeFile(root.path() / "blocker", "a file where the folder should be");
    PreferenceStoreUserDefaults defaults(root.path() / "blocker");
    for (std::size_t index = 0; index < std::size(writes); ++index) {
        SCOPED_TRACE(index);
        ::testing::internal::CaptureStderr();
        EXPECT_NO_THROW(writes[index](defaults));
        const std::string reported = ::testing::internal::GetCapturedStderr();
        EXPECT_THAT(reported, ::testing::HasSubstr("[PelmUserDefaults] could not write key in " +
                                                   std::string(kDomain)));
        EXPECT_EQ(defaults.string(kDomain, "key"), std::nullopt);
    }
}

TEST(PreferenceStoreUserDefaults, DefaultRootFollowsTheEnvironment) {
    TemporaryDirectory first;
    TemporaryDirectory second;
    PreferenceStoreUserDefaults defaults;
    {
        const ScopedEnvironmentVariable preferences("DOVREL_PREFERENCES_DIR",
                                                    first.path().string());
        defaults.setString(kDomain, "key", "first");
    }
    const ScopedEnvironmentVariable preferences("DOVREL_PREFERENCES_DIR", second.path().string());
    defaults.setString(kDomain, "key", "second");
    EXPECT_EQ(platform::PreferenceStore(first.path()).readString(kDomain, "key"), "first");
    EXPECT_EQ(platform::PreferenceStore(second.path()).readString(kDomain, "key"), "second");
}

// What the programs do at start: the kit's own settings land in the application's domain file of
// the preference folder.
TEST(PreferenceStoreUserDefaults, OnceInstalledTheKitsSettingsLandInTheApplicationDomainFile) {
    const test_support::ScopedTestHome home;
    installPreferenceStoreUserDefaults();
    PelmUserDefaults::setApplicationDomain("com.fennimor.testapp");

    pelm::PelmLanguage::setCurrent(pelm::PelmLanguage::ptPT);

    const platform::PreferenceStore store(home.preferences());
    EXPECT_EQ(
        store.readString("com.fennimor.testapp", std::string(pelm::PelmLanguage::defaultsKey)),
        "pt-PT");
    EXPECT_TRUE(fs::exists(home.preferences() / "com.fennimor.testapp.plist"));
    EXPECT_EQ(pelm::PelmLanguage::current(), pelm::PelmLanguage::ptPT);

    PelmUserDefaults::setApplicationDomain(kDomain);
    PelmUserDefaults::setShared(nullptr);
}

TEST(PreferenceStoreUserDefaults, BookmarksOutliveTheirStoreInThePreferenceFiles) {
    TemporaryDirectory preferences;
    TemporaryDirectory items;
    const fs::path location = items.path() / "a.txt";
    test_support::writeFile(location, "x");
    const auto files = std::make_shared<PreferenceStoreUserDefaults>(preferences.path());
    constexpr const char* kKey = "com.fennimor.grantedFolders";
    pelm::PelmSecurityBookmarkStore(kKey, files, kDomain).saveBookmark(location);

    pelm::PelmSecurityBookmarkStore reopened(kKey, files, kDomain);
    EXPECT_THAT(reopened.savedPaths(), ::testing::ElementsAre(location.string()));
    EXPECT_EQ(reopened.startAccessing(location.string()), location);
}

}  // namespace
}  // namespace dovrel
