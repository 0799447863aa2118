#include "pelmkit/core/agent/PelmWebPageAgentBridge.h"

#include <gtest/gtest.h>

namespace {

using pelm::PelmWebPageAgentBridge;

// The lines between the program's opening and the first blank line: its constants.
std::string prelude(const std::string& program) {
    std::string constants;
    for (std::size_t at = program.find('\n') + 1; at < program.size();) {
        const std::size_t end = program.find('\n', at);
        const std::string line = program.substr(at, end - at);
        if (line.empty() || end == std::string::npos) {
            break;
        }
        constants += line.substr(line.find_first_not_of(' ')) + "\n";
        at = end + 1;
    }
    return constants;
}

TEST(PelmWebPageAgentBridgeTest, ConstantsComeFirstClampedAndQuoted) {
    struct Case {
        std::string program;
        std::string constants;
    };
    const std::vector<Case> cases = {
        {PelmWebPageAgentBridge::snapshotScript(5, 100, "forms", true),
         "const MAX_NODES = 10;\nconst MAX_TEXT = 400;\nconst MODE = \"forms\";\n"
         "const DIFF = true;\n"},
        {PelmWebPageAgentBridge::snapshotScript(500, 20000, "", false),
         "const MAX_NODES = 200;\nconst MAX_TEXT = 16000;\nconst MODE = \"\";\n"
         "const DIFF = false;\n"},
        {PelmWebPageAgentBridge::extractTextScript(100), "const MAX = 500;\n"},
        {PelmWebPageAgentBridge::extractTextScript(30000), "const MAX = 20000;\n"},
        {PelmWebPageAgentBridge::inspectTargetScript("@e1"), "const TARGET = \"@e1\";\n"},
        {PelmWebPageAgentBridge::clickScript("a\"b", std::nullopt),
         "const TARGET = \"a\\\"b\";\nconst BADGE = \"\";\n"},
        {PelmWebPageAgentBridge::fillScript("#x", "line\nbreak", std::nullopt),
         "const TARGET = \"#x\";\nconst VALUE = \"line\\nbreak\";\nconst BADGE = \"Draft\";\n"},
        {PelmWebPageAgentBridge::pressKeyScript("Enter"),
         "const KEY = \"Enter\";\nconst CONFIRMED = false;\n"},
        {PelmWebPageAgentBridge::scrollScript("UP", 10), "const DIR = \"up\";\nconst PX = 80;\n"},
        {PelmWebPageAgentBridge::scrollScript("down", 5000),
         "const DIR = \"down\";\nconst PX = 3000;\n"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.constants);
        EXPECT_TRUE(testCase.program.starts_with("(() => {\n"));
        EXPECT_TRUE(testCase.program.ends_with("})()"));
        EXPECT_EQ(prelude(testCase.program), testCase.constants);
    }
}

TEST(PelmWebPageAgentBridgeTest, JsonStringLiterals) {
    EXPECT_EQ(PelmWebPageAgentBridge::jsonStringLiteral("a\"b\\c\n"), R"("a\"b\\c\n")");
    EXPECT_EQ(PelmWebPageAgentBridge::jsonStringLiteral(""), R"("")");
    EXPECT_EQ(PelmWebPageAgentBridge::jsonStringLiteral("\xE2\x80\xA8x\xE2\x80\xA9"),
              R"("\u2028x\u2029")");
    EXPECT_EQ(PelmWebPageAgentBridge::jsonStringLiteral("ok\xFF"), "\"ok\xEF\xBF\xBD\"");
    EXPECT_EQ(PelmWebPageAgentBridge::jsonStringLiteral(std::string("a\0b", 3)), R"("a\u0000b")");
}

TEST(PelmWebPageAgentBridgeTest, CompactSnapshots) {
    const std::string kTooDeep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        std::string json;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"not json", "not json"},
        {"[1,2]", "[1,2]"},
        {R"({"ok":true,"isDiff":false,"title":"T","url":"u","elements":["@e1 [a] \"x\""],
             "text":"Hello\nWorld"})",
         "PAGE: T | u\nREFS (1):\n@e1 [a] \"x\"\nCONTENT:\nHello\nWorld"},
        {R"({"url":"u"})", "PAGE: (untitled) | u"},
        {R"({"isDiff":"true","title":"T","url":"u","text":"x"})", "PAGE: T | u\nCONTENT:\nx"},
        {R"({"isDiff":true,"unchanged":true,"title":"T","url":"u"})",
         "PAGE (DIFF · UNCHANGED): T | u\nNo changes since previous snapshot."},
        {R"({"isDiff":true,"unchanged":false,"title":"T","url":"u","nodeCount":7,
             "addedElements":["@e7 [button] \"New\""],"removedCount":2,"addedText":"Fresh"})",
         "PAGE (DIFF): T | u [total refs: 7, +1/-2]\nNEW REFS (1):\n@e7 [button] \"New\"\n"
         "NEW CONTENT:\nFresh"},
        {R"({"isDiff":true,"title":"T","url":"u","addedElements":["a","b"]})",
         "PAGE (DIFF): T | u [total refs: 2, +2/-0]\nNEW REFS (2):\na\nb"},
        {R"({"isDiff":true,"title":"T","url":"u","removedCount":"3"})",
         "PAGE (DIFF): T | u [total refs: 0, +0/-0]"},
        // What a hostile page makes the script return, nested beyond any reader's cap.
        {R"({"title":)" + kTooDeep + "}", R"({"title":)" + kTooDeep + "}"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.json);
        EXPECT_EQ(PelmWebPageAgentBridge::formatCompactSnapshot(testCase.json), testCase.text);
    }
}

TEST(PelmWebPageAgentBridgeTest, RiskyActions) {
    struct Case {
        std::string target;
        std::optional<std::string> label;
        std::optional<std::string> resolved;
        bool risky;
    };
    const std::vector<Case> cases = {
        {"@e4", "Send message", std::nullopt, true},
        {"@e4", "Sender settings", std::nullopt, false},
        {"text=öde", std::nullopt, std::nullopt, true},
        {"text=ÖDE", std::nullopt, std::nullopt, true},
        {"payment", std::nullopt, std::nullopt, false},
        {"x=payment", std::nullopt, std::nullopt, true},
        {"button[aria-label=\"send\"]", std::nullopt, std::nullopt, true},
        {"#composer .send-button", std::nullopt, std::nullopt, true},
        {"", std::nullopt, std::nullopt, false},
        {"  ", " ", "\n", false},
        {"@e2", std::nullopt, "GÖNDER", true},
        {"@e2", std::nullopt, "SİL", true},
        {"@e2", "Confirm payment", std::nullopt, true},
        {"@e2", "satın al", std::nullopt, true},
        {"@e2", "Open \"order\" history", std::nullopt, true},
        {"@e2", "Ordered list", std::nullopt, false},
        {"delete", std::nullopt, std::nullopt, true},
        {"@e9", "Blocked users", "Settings", false},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.target + " / " + testCase.label.value_or("-") + " / " +
                     testCase.resolved.value_or("-"));
        EXPECT_EQ(PelmWebPageAgentBridge::isRiskyAction(testCase.target, testCase.label,
                                                        testCase.resolved),
                  testCase.risky);
    }
}

}  // namespace
