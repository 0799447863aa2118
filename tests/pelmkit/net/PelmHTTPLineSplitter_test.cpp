#include "pelmkit/core/net/PelmHTTPLineSplitter.h"

#include "pelmkit/core/net/PelmHTTPSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelm {
namespace {

std::vector<std::string> linesOf(const std::vector<std::string>& pieces,
                                 std::size_t maximumLineSize = 1024) {
    std::vector<std::string> lines;
    PelmHTTPLineSplitter splitter(maximumLineSize,
                                  [&](std::string_view line) { lines.emplace_back(line); });
    for (const std::string& piece : pieces) {
        splitter.feed(piece);
    }
    splitter.finish();
    return lines;
}

// Every way of cutting the body in two, and byte by byte: the lines never depend on where the
// network split the body, a UTF-8 sequence or a CR LF pair.
TEST(PelmHTTPLineSplitter, GivesTheSameLinesWhereverTheBodyIsSplit) {
    const std::string body = "data: şeker 🍋\r\n\r\nsecond\rthird\nfourth\r\nlast";
    const std::vector<std::string> expected{"data: şeker 🍋", "",       "second",
                                            "third",         "fourth", "last"};
    EXPECT_EQ(linesOf({body}), expected);
    for (std::size_t cut = 0; cut <= body.size(); ++cut) {
        EXPECT_EQ(linesOf({body.substr(0, cut), body.substr(cut)}), expected) << "cut at " << cut;
    }
    std::vector<std::string> bytes;
    for (const char c : body) {
        bytes.emplace_back(1, c);
    }
    EXPECT_EQ(linesOf(bytes), expected);
}

TEST(PelmHTTPLineSplitter, EndsWithoutALineForATrailingBreak) {
    const std::vector<std::string> one{"one"};
    EXPECT_EQ(linesOf({"one\r", "\n"}), one);
    EXPECT_EQ(linesOf({"one\r"}), one);
    EXPECT_TRUE(linesOf({""}).empty());
}

// A peer that never ends its line fails the stream instead of filling the memory.
TEST(PelmHTTPLineSplitter, RefusesALineLongerThanTheCap) {
    const std::string longest(16, 'x');
    const std::vector<std::string> fits{longest + "\n"};
    EXPECT_EQ(linesOf(fits, 16).at(0), longest);
    const std::vector<std::string> tooLong{std::string(10, 'x'), std::string(7, 'x')};
    EXPECT_THROW(linesOf(tooLong, 16), PelmHTTPTransferError);
}

}  // namespace
}  // namespace pelm
