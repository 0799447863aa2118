#include "pelmkit/core/text/PelmTerminalText.h"

#include <gtest/gtest.h>

#include <string>

namespace pelm::terminal {
namespace {

TEST(PelmTerminalText, OutsideTextCannotSteerTheTerminalOrBreakItsLine) {
    struct Case {
        const char* name;
        std::string text;
        std::string escaped;  // LineBreaks::escaped
        std::string kept;     // LineBreaks::kept
    };
    const Case cases[] = {
        {"plain text, Turkish letters and backslashes stay", "Çalış \\x1b ok", "Çalış \\x1b ok",
         "Çalış \\x1b ok"},
        {"a title, a clear and a colour", "Evil\x1b]0;TITLE\x07\x1b[2J\x1b[31mRED",
         "Evil\\x1b]0;TITLE\\x07\\x1b[2J\\x1b[31mRED",
         "Evil\\x1b]0;TITLE\\x07\\x1b[2J\\x1b[31mRED"},
        {"line breaks, returns and tabs", "a\nb\rc\td", "a\\nb\\rc\\td", "a\nb\\rc\td"},
        {"DEL and a NUL", std::string("x\x7fy\0z", 5), "x\\x7fy\\x00z", "x\\x7fy\\x00z"},
        {"C1 controls as characters", "a\u0085b\u009b2J", "a\\u0085b\\u009b2J",
         "a\\u0085b\\u009b2J"},
        {"bytes that are no UTF-8, a lone C1 byte among them", "a\x9b\xff\xc3", "a\\x9b\\xff\\xc3",
         "a\\x9b\\xff\\xc3"},
        {"bidirectional overrides, isolates and marks", "txt\u202egnp.exe\u2066\u200f",
         "txt\\u202egnp.exe\\u2066\\u200f", "txt\\u202egnp.exe\\u2066\\u200f"},
        {"line and paragraph separators", "a\u2028b\u2029", "a\\u2028b\\u2029", "a\\u2028b\\u2029"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(escapedControls(c.text), c.escaped);
        EXPECT_EQ(escapedControls(c.text, LineBreaks::kept), c.kept);
    }
}

// JSON escapes only C0 itself: DEL, C1, the bidirectional controls and the separators stay raw
// in what a JSON library writes, and reach a terminal or a line-splitting reader as they are.
TEST(PelmTerminalText, JSONCarriesSteeringCharactersAsItsOwnEscapes) {
    struct Case {
        const char* name;
        std::string json;
        std::string escaped;
    };
    const Case cases[] = {
        {"plain JSON, letters of every script and emoji stay",
         R"({"ad":"Çalış ı İ ✓ 🙂"})", R"({"ad":"Çalış ı İ ✓ 🙂"})"},
        {"DEL and C1 controls", "[\"a\x7f\u0085\u009b2J\u009d0;T\"]",
         R"(["a\u007f\u0085\u009b2J\u009d0;T"])"},
        {"bidirectional controls and separators", "\"x\u202egnp\u2066\u061c\u2028\u2029\"",
         R"("x\u202egnp\u2066\u061c\u2028\u2029")"},
        {"escapes the library made stay as they are", R"("\u001b\n\\u202e")",
         R"("\u001b\n\\u202e")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(jsonWithSteeringEscaped(c.json), c.escaped);
    }
}

}  // namespace
}  // namespace pelm::terminal
