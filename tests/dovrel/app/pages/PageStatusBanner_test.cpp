#include "dovrel/app/pages/PageStatusBanner.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

TEST(PageStatusBanner, BusyWinsAndOnlyCheckMarkedTextsLookSuccessful) {
    using Kind = PageStatusBanner::Kind;
    struct Case {
        bool busy;
        std::string status;
        Kind kind;
        std::string text;
        std::string symbol;
        bool dismissible;
    };
    const Case cases[] = {
        {false, "", Kind::hidden, "", "", false},
        {true, "", Kind::busy, "Working…", "", false},
        {true, "✓ Applied 'Developer'", Kind::busy, "Working…", "", false},
        {false, "✓ Applied 'Developer'", Kind::success, "✓ Applied 'Developer'",
         "checkmark.circle.fill", true},
        {false, "Profile name cannot be empty.", Kind::notice, "Profile name cannot be empty.",
         "info.circle.fill", true},
        // The check mark alone, without its blank, is no success line.
        {false, "✓Applied", Kind::notice, "✓Applied", "info.circle.fill", true},
        {false, " ✓ Applied", Kind::notice, " ✓ Applied", "info.circle.fill", true},
    };
    for (const auto& testCase : cases) {
        const auto banner = PageStatusBanner::of(testCase.busy, "Working…", testCase.status);
        EXPECT_EQ(banner.kind, testCase.kind) << testCase.status;
        EXPECT_EQ(banner.text, testCase.text) << testCase.status;
        EXPECT_EQ(banner.symbolName(), testCase.symbol) << testCase.status;
        EXPECT_EQ(banner.isDismissible(), testCase.dismissible) << testCase.status;
        EXPECT_EQ(banner.isVisible(), testCase.kind != Kind::hidden) << testCase.status;
    }
}

}  // namespace
}  // namespace dovrel
