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

}  // namespace
}  // namespace pelm::terminal
