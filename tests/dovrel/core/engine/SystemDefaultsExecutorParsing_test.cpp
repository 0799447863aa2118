#include "dovrel/core/engine/DefaultsCommandLine.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/DefaultsFailureText.h"
#include "dovrel/core/engine/DefaultsOutputParsing.h"
#include "tests/support/CommaLocale.h"
#include "tests/support/DefaultsTestSupport.h"
#include "tests/support/PlistFiles.h"

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using namespace test_support::defaults_testing;
TweakValueType choiceOf(std::vector<TweakValue> values) {
    std::vector<TweakOption> options;
    for (auto& value : values) {
        options.push_back({"option", std::move(value), "Option", "Seçenek"});
    }
    return TweakValueType::choice(std::move(options));
}

// ---------------------------------------------------------------------------------------------

TEST(SystemDefaultsExecutorParsingTest, ValidateIdentifier) {
    for (const std::string accepted :
         {"com.apple.dock", "NSGlobalDomain", "/Library/Preferences/com.apple.loginwindow", "a b",
          "wvous-tl-corner"}) {
        EXPECT_EQ(DefaultsCommandLine::validateIdentifier(accepted), accepted);
    }
    const std::vector<std::string> rejected = {
        "",     "   ",  " com.apple.dock",      "com.apple.dock ", "-g",        "  -g",
        "a\nb", "a\rb", std::string("a\0b", 3), "\tkey",           "key\u00a0",  // a trailing
                                                                                 // no-break space
                                                                                 // is white space
                                                                                 // too
    };
    for (const auto& identifier : rejected) {
        SCOPED_TRACE(identifier);
        try {
            DefaultsCommandLine::validateIdentifier(identifier);
            ADD_FAILURE() << "accepted";
        } catch (const DefaultsExecutorError& error) {
            // The error carries the text exactly as it was passed in.
            EXPECT_EQ(error, DefaultsExecutorError::invalidIdentifier(identifier));
        }
    }
}

TEST(SystemDefaultsExecutorParsingTest, RestartAllowList) {
    EXPECT_EQ(DefaultsCommandLine::validatedProcessName(TweakServiceTarget::none), std::nullopt);
    EXPECT_EQ(DefaultsCommandLine::validatedProcessName(TweakServiceTarget::dock), "Dock");
    EXPECT_EQ(DefaultsCommandLine::validatedProcessName(TweakServiceTarget::finder), "Finder");
    EXPECT_EQ(DefaultsCommandLine::validatedProcessName(TweakServiceTarget::systemUIServer),
              "SystemUIServer");
    EXPECT_EQ(DefaultsCommandLine::validatedProcessName(TweakServiceTarget::cfprefsd), "cfprefsd");
    for (const std::string name : {"loginwindow", "dock", "Dock ", ""}) {
        try {
            DefaultsCommandLine::validateProcessName(name);
            ADD_FAILURE() << "accepted " << name;
        } catch (const DefaultsExecutorError& error) {
            EXPECT_EQ(error, DefaultsExecutorError::disallowedProcess(name));
        }
    }
}

TEST(SystemDefaultsExecutorParsingTest, StandardErrorClassifiers) {
    struct Case {
        std::string stderrText;
        std::string domain;
        bool missing;
        bool permissionPhrase;  // the one-argument classifier
        bool containerDenial;   // with the domain
    };
    const std::string containerPath =
        "Could not write domain /home/u/Library/Containers/com.apple.Safari/Data/Library/"
        "Preferences/com.apple.Safari; exiting";
    const Case cases[] = {
        {"The domain/default pair of (com.apple.dock, x) does not exist\n", "com.apple.dock", true,
         false, false},
        {"Domain (com.apple.dock) not found.\nDefaults have not been changed.\n", "com.apple.dock",
         true, false, false},
        {"COULD NOT FIND domain", "com.apple.dock", true, false, false},
        {"no such key", "com.apple.dock", true, false, false},
        {containerPath, "com.apple.Safari", false, true, true},
        // Naming a container is enough on any domain.
        {containerPath, "com.example.other", false, true, true},
        // A permission failure on an ordinary domain is an ordinary failure ...
        {"Operation not permitted", "com.apple.dock", false, true, false},
        {"Could not write domain com.apple.dock; exiting", "com.apple.dock", false, true, false},
        // ... and a refusal on a protected container, in any letter case, is a denial.
        {"OPERATION NOT PERMITTED", "com.apple.Safari", false, true, true},
        {"Permission denied", "com.apple.mail", false, true, true},
        {"Could not delete key", "com.apple.TextEdit", false, true, true},
        // Protected domains are matched exactly.
        {"Operation not permitted", "com.apple.safari", false, true, false},
        {"some other failure", "com.apple.Safari", false, false, false},
        {"", "com.apple.Safari", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stderrText + " / " + c.domain);
        EXPECT_EQ(DefaultsFailureText::isKeyOrDomainMissing(c.stderrText), c.missing);
        EXPECT_EQ(DefaultsFailureText::isContainerPermissionDenied(c.stderrText),
                  c.permissionPhrase);
        EXPECT_EQ(DefaultsFailureText::isContainerPermissionDenied(c.stderrText, c.domain),
                  c.containerDenial);
    }
}

TEST(SystemDefaultsExecutorParsingTest, ParseBool) {
    struct Case {
        std::string text;
        std::optional<TweakValue> expected;
    };
    const Case cases[] = {
        {"1", B(true)},      {"TRUE", B(true)},   {"Yes", B(true)},     {"0", B(false)},
        {"false", B(false)}, {"NO", B(false)},    {" 1", std::nullopt}, {"maybe", std::nullopt},
        {"", std::nullopt},  {"2", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DefaultsOutputParsing::parseBool(c.text), c.expected);
    }
}

TEST(SystemDefaultsExecutorParsingTest, ParseOutput) {
    const auto boolean = TweakValueType::boolType();
    const auto integer = TweakValueType::intType();
    const auto floating = TweakValueType::floatType();
    const auto string = TweakValueType::stringType();
    struct Case {
        std::string text;
        TweakValueType type;
        TweakValue expected;
    };
    const Case cases[] = {
        {"  1\n", boolean, B(true)},
        {"YES", boolean, B(true)},
        {"0\n", boolean, B(false)},
        {"maybe", boolean, U()},
        {"42", integer, I(42)},
        {"+7", integer, I(7)},
        {"-12\n", integer, I(-12)},
        {"3.5", integer, I(4)},
        {"-2.5", integer, I(-3)},
        {"2.4", integer, I(2)},
        {"1e3", integer, I(1000)},
        {"9223372036854775807", integer, I(std::numeric_limits<std::int64_t>::max())},
        {"-9223372036854775808", integer, I(std::numeric_limits<std::int64_t>::min())},
        // Beyond the integer range, and numbers without an integer value: no value.
        {"9223372036854775808", integer, U()},
        {"1e300", integer, U()},
        {"inf", integer, U()},
        {"nan", integer, U()},
        {"abc", integer, U()},
        {"4 2", integer, U()},
        {"0.25", floating, F(0.25)},
        {"2", floating, F(2.0)},
        {"-0.5\n", floating, F(-0.5)},
        {"0x10", floating, F(16.0)},
        {"inf", floating, U()},
        {"-infinity", floating, U()},
        {"nan", floating, U()},
        {"1e400", floating, U()},  // overflows to infinity
        {"1,5", floating, U()},    // never the locale's decimal comma
        {"+-1", floating, U()},
        // A string is exactly what was stored: only the line end `defaults read` adds goes.
        {"  padded text \n", string, S("  padded text ")},
        {"\n", string, S("")},
        {"two\nlines\n\n", string, S("two\nlines\n")},
        {" png\n", choiceOf({S("png"), S("jpg")}), S(" png")},
        {"", boolean, U()},
        {"", integer, U()},
        {"", floating, U()},
        {" \n", string, S(" ")},
        {" \n", integer, U()},
        {"2", choiceOf({I(0), I(2)}), I(2)},
        {"1", choiceOf({B(false), B(true)}), B(true)},
        {"0.5", choiceOf({F(0.5), F(1.0)}), F(0.5)},
        {"png", choiceOf({S("png"), S("jpg")}), S("png")},
        {"2", choiceOf({U(), I(2)}), S("2")},
        {"2", choiceOf({}), S("2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("'" + c.text + "'");
        EXPECT_EQ(DefaultsOutputParsing::parseOutput(c.text, c.type), c.expected);
    }
}

using test_support::PlistPtr;

PlistPtr dateNode() {
    return PlistPtr(plist_new_date(700000000, 0));
}
PlistPtr arrayNode() {
    plist_t array = plist_new_array();
    plist_array_append_item(array, plist_new_string("a"));
    return PlistPtr(array);
}
PlistPtr dictNode() {
    plist_t dict = plist_new_dict();
    plist_dict_set_item(dict, "k", plist_new_uint(1));
    return PlistPtr(dict);
}
PlistPtr dataNode() {
    return PlistPtr(plist_new_data("\x01\x02", 2));
}

TEST(SystemDefaultsExecutorParsingTest, ParsePlistObject) {
    const auto boolean = TweakValueType::boolType();
    const auto integer = TweakValueType::intType();
    const auto floating = TweakValueType::floatType();
    const auto string = TweakValueType::stringType();
    struct Case {
        const char* name;
        PlistPtr node;
        TweakValueType type;
        TweakValue expected;
    };
    Case cases[] = {
        {"true as int", PlistPtr(plist_new_bool(1)), integer, I(1)},
        {"false as int", PlistPtr(plist_new_bool(0)), integer, I(0)},
        {"7 as bool", PlistPtr(plist_new_uint(7)), boolean, B(true)},
        {"0 as bool", PlistPtr(plist_new_uint(0)), boolean, B(false)},
        {"0.5 as bool", PlistPtr(plist_new_real(0.5)), boolean, B(false)},
        {"-1.5 as bool", PlistPtr(plist_new_real(-1.5)), boolean, B(true)},
        {"text no as bool", PlistPtr(plist_new_string("no")), boolean, B(false)},
        {"text YES as bool", PlistPtr(plist_new_string("YES")), boolean, B(true)},
        {"padded text as bool", PlistPtr(plist_new_string(" 1")), boolean, U()},
        {"-1 as int", PlistPtr(plist_new_uint(static_cast<std::uint64_t>(-1))), integer, I(-1)},
        {"2.5 as int", PlistPtr(plist_new_real(2.5)), integer, I(3)},
        {"-2.5 as int", PlistPtr(plist_new_real(-2.5)), integer, I(-3)},
        {"1e300 as int", PlistPtr(plist_new_real(1e300)), integer, U()},
        {"text 42 as int", PlistPtr(plist_new_string(" 42 ")), integer, I(42)},
        {"text x as int", PlistPtr(plist_new_string("x")), integer, U()},
        {"true as float", PlistPtr(plist_new_bool(1)), floating, F(1.0)},
        {"3 as float", PlistPtr(plist_new_uint(3)), floating, F(3.0)},
        {"0.25 as float", PlistPtr(plist_new_real(0.25)), floating, F(0.25)},
        {"nan as float", PlistPtr(plist_new_real(std::nan(""))), floating, U()},
        {"text 0.5 as float", PlistPtr(plist_new_string("0.5")), floating, F(0.5)},
        {"3.25 as string", PlistPtr(plist_new_real(3.25)), string, S("3.25")},
        {"2.0 as string", PlistPtr(plist_new_real(2.0)), string, S("2")},
        {"42 as string", PlistPtr(plist_new_uint(42)), string, S("42")},
        {"true as string", PlistPtr(plist_new_bool(1)), string, S("1")},
        {"text kept untrimmed", PlistPtr(plist_new_string(" a ")), string, S(" a ")},
        {"2.4 as int choice", PlistPtr(plist_new_real(2.4)), choiceOf({I(1), I(2)}), I(2)},
        {"text as string choice", PlistPtr(plist_new_string("jpg")), choiceOf({S("png")}),
         S("jpg")},
        {"date as string", dateNode(), string, U()},
        {"date as int", dateNode(), integer, U()},
        {"array as string", arrayNode(), string, U()},
        {"dict as bool", dictNode(), boolean, U()},
        {"data as string", dataNode(), string, U()},
        {"nothing", nullptr, string, U()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DefaultsOutputParsing::parsePlistObject(c.node.get(), c.type), c.expected);
    }
}

// The windowed program reads whole domains through `defaults export` under the user's locale;
// a Turkish or German one must not turn the reals of that list into their whole parts.
TEST(SystemDefaultsExecutorParsingTest, ExportedRealsUnderACommaLocale) {
    const test_support::CommaLocale locale;
    if (!locale.active()) {
        GTEST_SKIP() << "no decimal-comma locale can be made here";
    }
    const std::string exportBytes =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>delay</key><real>0.5</real><key>rounded</key><real>2.5</real>"
        "<key>speed</key><real>0.25</real></dict></plist>\n";
    struct Case {
        DefaultsKeyRequest request;
        TweakValue expected;
    };
    const Case cases[] = {
        {{"delay", TweakValueType::floatType()}, F(0.5)},
        {{"rounded", TweakValueType::intType()}, I(3)},
        {{"speed", choiceOf({F(0.25), F(1.0)})}, F(0.25)},
    };
    std::vector<DefaultsKeyRequest> requests;
    for (const Case& c : cases) {
        requests.push_back(c.request);
    }
    const auto values = DefaultsOutputParsing::parseExportedValues(exportBytes, requests);
    ASSERT_TRUE(values);
    const auto read = valuesOf(*values);
    for (const Case& c : cases) {
        const TweakValue& value = read.at(c.request.key);
        EXPECT_EQ(value, c.expected) << c.request.key << " read as " << value.compactDisplay();
    }
}

}  // namespace
}  // namespace dovrel
