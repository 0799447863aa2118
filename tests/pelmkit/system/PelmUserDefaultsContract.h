#pragma once

// What every store behind the kit's user-defaults seam must do, as parameterised tests: a test
// file includes this header once and instantiates PelmUserDefaultsContract with its own stores.

#include "pelmkit/core/system/PelmUserDefaults.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace test_support {

// One kind of store under test: its name (the tests' names end in it) and how to make a fresh one.
struct UserDefaultsStore {
    std::string name;
    std::function<std::shared_ptr<pelm::PelmUserDefaults>()> make;
};
inline void PrintTo(const UserDefaultsStore& store, std::ostream* out) {
    *out << store.name;
}
inline std::string userDefaultsStoreName(const ::testing::TestParamInfo<UserDefaultsStore>& info) {
    return info.param.name;
}

class PelmUserDefaultsContract : public ::testing::TestWithParam<UserDefaultsStore> {
  protected:
    std::shared_ptr<pelm::PelmUserDefaults> make() const { return GetParam().make(); }

    // Which kinds a key reads as, in the order text, Boolean, list of texts.
    static std::vector<bool> kindsPresent(const pelm::PelmUserDefaults& defaults,
                                          const std::string& key) {
        return {defaults.string(kDomain, key).has_value(),
                defaults.boolean(kDomain, key).has_value(),
                defaults.stringArray(kDomain, key).has_value()};
    }

    static constexpr const char* kDomain = "com.fennimor.contract";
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

// A value reads back as its own kind only, and a later write of another kind replaces it whole.
TEST_P(PelmUserDefaultsContract, EachKindReadsBackAsItselfOnly) {
    struct Case {
        const char* label;
        std::function<void(pelm::PelmUserDefaults&, const std::string& key)> write;
        std::vector<bool> kinds;
        std::optional<std::string> text;
        std::optional<bool> flag;
        std::optional<std::vector<std::string>> texts;
    };
    const std::vector<std::string> list = {"dock.autohide", "Türkçe", "", "dock.autohide"};
    const Case cases[] = {
        {"text",
         [](auto& d, const auto& k) { d.setString(kDomain, k, "true"); },
         {true, false, false},
         "true",
         std::nullopt,
         std::nullopt},
        {"true",
         [](auto& d, const auto& k) { d.setBool(kDomain, k, true); },
         {false, true, false},
         std::nullopt,
         true,
         std::nullopt},
        {"false",
         [](auto& d, const auto& k) { d.setBool(kDomain, k, false); },
         {false, true, false},
         std::nullopt,
         false,
         std::nullopt},
        {"list, in order with repeats and an empty text",
         [&list](auto& d, const auto& k) { d.setStringArray(kDomain, k, list); },
         {false, false, true},
         std::nullopt,
         std::nullopt,
         list},
        {"empty list",
         [](auto& d, const auto& k) { d.setStringArray(kDomain, k, {}); },
         {false, false, true},
         std::nullopt,
         std::nullopt,
         std::vector<std::string>{}},
    };
    const auto defaults = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string key = std::string("key.") + c.label;
        c.write(*defaults, key);
        EXPECT_EQ(kindsPresent(*defaults, key), c.kinds);
        EXPECT_EQ(defaults->string(kDomain, key), c.text);
        EXPECT_EQ(defaults->boolean(kDomain, key), c.flag);
        EXPECT_EQ(defaults->stringArray(kDomain, key), c.texts);
        // Every case written over one shared key: only the last kind is left.
        c.write(*defaults, "key.shared");
        EXPECT_EQ(kindsPresent(*defaults, "key.shared"), c.kinds);
    }
    for (const Case& c : cases) {
        const std::string key = std::string("key.") + c.label;
        defaults->removeObject(kDomain, key);
        EXPECT_EQ(kindsPresent(*defaults, key), (std::vector<bool>{false, false, false}))
            << c.label;
    }
    EXPECT_EQ(defaults->stringArray(kDomain, "key.shared"), std::vector<std::string>{});
}

TEST_P(PelmUserDefaultsContract, RemovingAMissingKeyChangesNothing) {
    const auto defaults = make();
    defaults->setBool(kDomain, "kept", true);
    defaults->removeObject(kDomain, "missing");
    defaults->removeObject("com.fennimor.nothing", "missing");
    EXPECT_EQ(defaults->boolean(kDomain, "kept"), true);
    EXPECT_EQ(defaults->string(kDomain, "missing"), std::nullopt);
}

}  // namespace test_support
