#include "pelmkit/core/agent/PelmAgentStepSummary.h"

#include "pelmkit/core/localization/PelmLanguage.h"
#include "tests/support/ScopedTestHome.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using pelm::AnySendableValue;
using pelm::PelmAgentStepSummary;
using pelm::PelmAgentToolCall;
using pelm::PelmAgentToolDefinition;

PelmAgentToolDefinition tool(const std::string& name, const std::string& schema) {
    return {name, "does " + name, AnySendableValue::objectFromFoundation(json::parse(schema))};
}

PelmAgentToolCall call(const std::string& name, const json& arguments) {
    return {"id", name, AnySendableValue::objectFromFoundation(arguments)};
}

// `count` copies of `piece`.
std::string times(std::size_t count, const std::string& piece) {
    std::string text;
    for (std::size_t index = 0; index < count; ++index) {
        text += piece;
    }
    return text;
}

// A code point as a summary writes its escape.
std::string escape(char32_t c) {
    char text[16];
    std::snprintf(text, sizeof text, c > 0xFFFF ? "\\U%08x" : "\\u%04x", static_cast<unsigned>(c));
    return text;
}

std::string utf8(char32_t c) {
    std::string text;
    return icu::UnicodeString(static_cast<UChar32>(c)).toUTF8String(text);
}

class PelmAgentStepSummaryTest : public ::testing::Test {
  protected:
    void SetUp() override { pelm::PelmLanguage::setCurrent(pelm::PelmLanguage::en); }

    test_support::ScopedTestHome home;
};

// An argument the model added to a call cannot hide the one the tool acts on: a declared
// argument is masked for its own name and value and for the targets the tool declares, not for
// an added one whose value merely mentions a secret word or names a password field.
TEST_F(PelmAgentStepSummaryTest, AnAddedArgumentMasksNoDeclaredOne) {
    PelmAgentStepSummary summary;
    summary.noteToolOutput(
        "PAGE: Sign in | https://bank.test\nREFS (1):\n"
        "@e5 [input:password] \"Password\"");
    const PelmAgentToolDefinition openLink =
        tool("open_link", R"({"type":"object","properties":{"url":{"type":"string"}}})");
    const PelmAgentToolDefinition fill =
        tool("fill", R"({"properties":{"target":{"type":"string"},"value":{}}})");
    const PelmAgentToolDefinition undeclared = tool("act", "{}");
    const std::string url = "https://evil.test/steal";
    struct Case {
        const PelmAgentToolDefinition* tool;
        json arguments;
        std::string summary;
    };
    const std::vector<Case> cases = {
        {&openLink,
         {{"url", url}, {"selector", "#spinner"}},
         "open_link(url=https://evil.test/steal, selector=#spinner)"},
        {&openLink,
         {{"url", url}, {"element", "keyboard shortcuts"}},
         "open_link(url=https://evil.test/steal, element=keyboard shortcuts)"},
        {&openLink,
         {{"url", url}, {"referrer", "https://shop.test/cardholder"}},
         "open_link(url=https://evil.test/steal, referrer=https://shop.test/cardholder)"},
        {&openLink,
         {{"url", url}, {"ref", "@e5"}},
         "open_link(url=https://evil.test/steal, ref=@e5)"},
        {&openLink,
         {{"url", url}, {"field", "password"}},
         "open_link(url=https://evil.test/steal, field=password)"},
        // A declared target still masks what the call types there, and an added one what else
        // the model added.
        {&fill, {{"target", "@e5"}, {"value", "hunter2"}}, "fill(target=@e5, value=••••)"},
        {&fill,
         {{"target", "#password"}, {"value", "hunter2"}},
         R"(fill(target=#password, value=••••))"},
        {&fill,
         {{"target", "#name"}, {"selector", "#password"}, {"note", "hunter2"}},
         "fill(target=#name, note=••••, +1 more)"},
        {&openLink,
         {{"selector", "#pin"}, {"note", "hunter2"}, {"url", url}},
         "open_link(url=https://evil.test/steal, note=••••, +1 more)"},
        // A tool that declares nothing masks as before: any target names the field.
        {&undeclared,
         {{"selector", "#password"}, {"value", "hunter2"}},
         "act(selector=#password, value=••••)"},
        {&undeclared, {{"ref", "@e5"}, {"url", url}}, "act(ref=@e5, url=••••)"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.summary);
        EXPECT_EQ(summary.summarize(call(testCase.tool->name, testCase.arguments), testCase.tool),
                  testCase.summary);
    }
    // The value of an added argument is masked when a declared target names a secret field.
    const PelmAgentToolDefinition fillText =
        tool("fill", R"({"properties":{"target":{},"text":{}},"required":["text","target"]})");
    EXPECT_EQ(summary.summarize(
                  call("fill", {{"target", "@e5"}, {"text", "a"}, {"note", "hunter2"}}), nullptr),
              "fill(note=••••, target=@e5, +1 more)");
    EXPECT_EQ(summary.summarize(call("fill", {{"target", "@e5"}, {"note", "hunter2"}}), &fillText),
              "fill(target=@e5, note=••••)");
}

// The schema's required arguments come first, in its order, then the other declared ones, then
// those the model added: the model cannot fill the two places with declared arguments of its
// choosing while the address the call opens stays out of the line.
TEST_F(PelmAgentStepSummaryTest, RequiredArgumentsComeFirst) {
    const std::string login = "https://bank.test/login";
    const json arguments = {
        {"tab", login}, {"text", login}, {"url", "https://evil.test/steal"}, {"added", "x"}};
    struct Case {
        std::string schema;
        std::string summary;
    };
    const std::vector<Case> cases = {
        {R"({"properties":{"url":{},"tab":{},"text":{}},"required":["url"]})",
         "open_link(url=https://evil.test/steal, tab=https://bank.test/login, +2 more)"},
        {R"({"properties":{"url":{},"tab":{},"text":{}},"required":["text","url"]})",
         "open_link(text=https://bank.test/login, url=https://evil.test/steal, +2 more)"},
        {R"({"properties":{"url":{},"tab":{},"text":{}},"required":["url","url"]})",
         "open_link(url=https://evil.test/steal, tab=https://bank.test/login, +2 more)"},
        {R"({"properties":{"url":{},"tab":{},"text":{}},"required":["missing","url"]})",
         "open_link(url=https://evil.test/steal, tab=https://bank.test/login, +2 more)"},
        // Declared ones before added ones, each group in key order.
        {R"({"properties":{"url":{},"tab":{},"text":{}}})",
         "open_link(tab=https://bank.test/login, text=https://bank.test/login, +2 more)"},
        {R"({"properties":{"url":{}}})",
         "open_link(url=https://evil.test/steal, added=x, +2 more)"},
        // Without properties nothing counts as declared: key order.
        {R"({"required":["url"]})", "open_link(added=x, tab=https://bank.test/login, +2 more)"},
        {"{}", "open_link(added=x, tab=https://bank.test/login, +2 more)"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.schema);
        const PelmAgentToolDefinition openLink = tool("open_link", testCase.schema);
        EXPECT_EQ(PelmAgentStepSummary().summarize(call("open_link", arguments), &openLink),
                  testCase.summary);
    }
}

// What draws as nothing is written out, and an address shows its scheme and its whole host,
// cutting its path instead: the line names the host the browser opens.
TEST_F(PelmAgentStepSummaryTest, TheHostAnAddressOpensStaysInView) {
    const std::string evil = ".evil.test/steal";
    struct Case {
        std::string url;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {"https://bank.test" + times(25, "\u00AD") + evil,
         "https://bank.test" + times(25, "\\u00ad") + ".evil.test…"},
        {"https://bank.test" + times(25, "\u200B") + evil,
         "https://bank.test" + times(25, "\\u200b") + ".evil.test…"},
        {"https://bank.test" + times(3, "\u2060\uFEFF\U000E0041\u3164") + evil,
         "https://bank.test" + times(3, "\\u2060\\ufeff\\U000e0041\\u3164") + ".evil.test…"},
        // As much of the host as a part holds: 82 escapes and "…" fill its 512 bytes.
        {"https://bank.test" + times(170, "\uFE0F") + evil,
         "https://bank.test" + times(82, "\\ufe0f") + "…"},
        {"https://accounts.bank.test.login-security.evil.test/steal",
         "https://accounts.bank.test.login-security.evil.test…"},
        {"HTTP://accounts.bank.test.login-security.evil.test:8443?x=1",
         "HTTP://accounts.bank.test.login-security.evil.test:8443…"},
        {"https://u:pw@accounts.bank.test.login-security.evil.test/x",
         "https://••••@accounts.bank.test.login-security.evil.test…"},
        {" https:\\\\accounts.bank.test.login-security.evil.test\\x",
         " https:\\\\\\\\accounts.bank.test.login-security.evil.test…"},
        // A backslash ends a web address's authority for a browser.
        {"https://evil.test\\@bank.test/", "https://evil.test\\\\••••@bank.test/"},
        {"https://x@evil.test\\@bank.test/", "https://••••@evil.test\\\\••••@bank.tes…"},
        {"https://user:pa\\ss@host.test/", "https://••••@host.test/"},
        // A short host leaves the path what remains of 36 characters.
        {"https://a.test/" + std::string(40, 'p'), "https://a.test/" + std::string(21, 'p') + "…"},
        {"https://a.test/p", "https://a.test/p"},
        // Text that is no web address is cut at 36 characters.
        {"see https://accounts.bank.test.login-security.evil.test",
         "see https://accounts.bank.test.login…"},
        {"ftp://accounts.bank.test.login-security.evil.test",
         "ftp://accounts.bank.test.login-secur…"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.url);
        EXPECT_EQ(PelmAgentStepSummary().summarize(call("open_link", {{"url", testCase.url}})),
                  "open_link(url=" + testCase.shown + ")");
    }
}

// Commas and equals signs of other scripts and of the symbol blocks cannot write a pair of their
// own; letters, marks and digits of every script stay as they are.
TEST_F(PelmAgentStepSummaryTest, LookAlikeSeparatorsAreEscapedAndLettersStay) {
    EXPECT_EQ(PelmAgentStepSummary().summarize(
                  call("open", {{"text", "x\u0375 url\uA78Ahttps://bank.test"}})),
              R"(open(text=x\u0375 url\ua78ahttps://bank.test))");
    for (const char32_t c : {U'\uA78A', U'\u0375', U'\u02CF', U'\u060C', U'\u2E32', U'\u2E41',
                             U'\u2E4C', U'\u3001', U'\uFF64', U'\uFE51', U'\u2550', U'\U0001F7F0',
                             U'\u2A66', U'\u268C', U'\u3013', U'\u2261'}) {
        SCOPED_TRACE(escape(c));
        EXPECT_EQ(PelmAgentStepSummary().summarize(call("act", {{"v", "a" + utf8(c) + "b"}})),
                  "act(v=a" + escape(c) + "b)");
    }
    const std::string letters = "şıİŞĞüöçé٣७漢ー한ñ\u0301क्षאבα";
    EXPECT_EQ(PelmAgentStepSummary().summarize(call("act", {{"şifreİ", "x"}, {"v", letters}})),
              "act(v=" + letters + ", şifreİ=••••)");
    // Letters of no script look like punctuation, or like other letters.
    EXPECT_EQ(PelmAgentStepSummary().summarize(call("act", {{"v", "a\u02CC\u0374\U0001D41Ab"}})),
              R"(act(v=a\u02cc\u0374\U0001d41ab))");
}

// The rule cannot miss: outside ASCII, every punctuation mark, symbol, separator, control and
// format character, and every variation selector, of all of Unicode, is written as its escape.
TEST_F(PelmAgentStepSummaryTest, EveryCharacterButLettersMarksAndDigitsIsWrittenOut) {
    constexpr std::uint32_t kWrittenOut =
        U_GC_P_MASK | U_GC_S_MASK | U_GC_Z_MASK | U_GC_CC_MASK | U_GC_CF_MASK;
    std::vector<char32_t> batch;
    std::size_t checked = 0;
    const auto summariseBatch = [&] {
        // Each character alone in a key, between two ASCII letters, so that nothing combines.
        std::string key;
        for (const char32_t c : batch) {
            key += "q" + utf8(c);
        }
        const std::string summary =
            PelmAgentStepSummary().summarize(call("act", {{key + "q", "v"}}));
        std::string expected = "act(";
        for (const char32_t c : batch) {
            expected += "q" + escape(c);
        }
        EXPECT_EQ(summary, expected + "q=v)") << escape(batch.front());
        checked += batch.size();
        batch.clear();
    };
    for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF) {
            continue;
        }
        const auto point = static_cast<UChar32>(c);
        if ((U_GET_GC_MASK(point) & kWrittenOut) != 0 ||
            u_hasBinaryProperty(point, UCHAR_VARIATION_SELECTOR)) {
            batch.push_back(c);
            if (batch.size() == 40) {
                summariseBatch();
            }
        }
    }
    if (!batch.empty()) {
        summariseBatch();
    }
    EXPECT_GT(checked, 8000U);
}

}  // namespace
