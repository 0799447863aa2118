/*
 * Checks the text helpers behind the credits views: credit amounts in each language's number
 * format, byte sizes, parsing of a typed spending limit, and the text put back into that field.
 * Each test is a case table. The last test also checks that editableNumberText output parses back
 * through parseLimitInput to the same stored value.
 */
#include "pelmkit/ui/ai/PelmCreditsUIFormatter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace pelm {
namespace {

TEST(PelmCreditsUIFormatter, FormatsCreditsInTheLanguagesNumberFormat) {
    struct Case {
        double amount;
        const char* english;
        const char* turkish;
    };
    // Below 100, up to two fraction digits are kept and trailing zeros dropped, so 12.004 gives 12
    // and 12.006 gives 12.01. From 100 on no fraction digits are kept, so 150.75 gives 151, and
    // 99.999 rounds up into that range as 100. Negative and non-finite amounts read as 0.
    const Case cases[] = {
        {12, "12", "12"},
        {12.5, "12.5", "12,5"},
        {12.004, "12", "12"},
        {12.006, "12.01", "12,01"},
        {99.999, "100", "100"},
        {150.75, "151", "151"},
        {1234, "1,234", "1.234"},
        {12500, "12,500", "12.500"},
        // Half to even at the last digit kept: 100.5 has no fraction digits from 100 on.
        {100.5, "100", "100"},
        {101.5, "102", "102"},
        {-3, "0", "0"},
        {std::nan(""), "0", "0"},
        {std::numeric_limits<double>::infinity(), "0", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmCreditsUIFormatter::formatCredits(c.amount, PelmLanguage::en), c.english)
            << c.amount;
        EXPECT_EQ(PelmCreditsUIFormatter::formatCredits(c.amount, PelmLanguage::tr), c.turkish)
            << c.amount;
    }
    // German groups with a dot like Turkish. 1234.5 giving 1.234 while 1235.5 gives 1.236 shows
    // ties going to the even digit.
    EXPECT_EQ(PelmCreditsUIFormatter::formatCredits(1234.5, PelmLanguage::de), "1.234");
    EXPECT_EQ(PelmCreditsUIFormatter::formatCredits(1235.5, PelmLanguage::de), "1.236");
    EXPECT_EQ(PelmCreditsUIFormatter::formatCredits(12.5, PelmLanguage::ptBR), "12,5");
}

TEST(PelmCreditsUIFormatter, FormatsBytesWithoutLocale) {
    struct Case {
        std::int64_t bytes;
        const char* text;
    };
    // Sizes of zero or less give empty text. One byte below 1 GiB still reads in whole MB
    // (1073741823 gives 1024 MB), while 1610612736, which is 1.5 times 1073741824, reads in GB
    // with one decimal.
    const Case cases[] = {
        {0, ""},
        {-5, ""},
        {1, "0 MB"},
        {524288000, "500 MB"},
        {1073741823, "1024 MB"},
        {1610612736, "1.5 GB"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmCreditsUIFormatter::formatBytes(c.bytes), c.text) << c.bytes;
    }
}

TEST(PelmCreditsUIFormatter, ParsesTypedLimits) {
    struct Case {
        const char* text;
        PelmLimitInput expected;
    };
    // Blank or zero text means a valid entry with no limit. Comma or dot is the decimal mark and
    // inner spaces are dropped as grouping. A comma together with a dot, a minus sign, a unit, and
    // non-finite, overflowing or hex text are all rejected.
    const Case cases[] = {
        {"", {true, std::nullopt}},
        {"  \t\n", {true, std::nullopt}},
        {"0", {true, std::nullopt}},
        {"0.000", {true, std::nullopt}},
        {"12.50", {true, 12.5}},
        {"12,50", {true, 12.5}},
        {" 1 000,5 ", {true, 1000.5}},
        {"+7", {true, 7}},
        {"1e2", {true, 100}},
        {"1,000.5", {false, std::nullopt}},
        {"-5", {false, std::nullopt}},
        {"12 cr", {false, std::nullopt}},
        {"abc", {false, std::nullopt}},
        {"inf", {false, std::nullopt}},
        {"nan", {false, std::nullopt}},
        {"1e400", {false, std::nullopt}},
        {"0x10", {false, std::nullopt}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmCreditsUIFormatter::parseLimitInput(c.text), c.expected) << c.text;
    }
}

TEST(PelmCreditsUIFormatter, GivesEditableTextThatReadsBackToTheStoredLimit) {
    struct Case {
        std::optional<double> value;
        const char* text;
    };
    // An absent, non-positive or non-finite limit gives an empty field. Values that round to a
    // whole number at two decimals show without decimals and others with two, but 0.003 keeps its
    // third digit.
    const Case cases[] = {
        {std::nullopt, ""},
        {0.0, ""},
        {-4.0, ""},
        {std::nan(""), ""},
        {std::numeric_limits<double>::infinity(), ""},
        {50.0, "50"},
        {50.004, "50"},
        {49.996, "50"},
        {12.5, "12.50"},
        {7.5, "7.50"},
        {0.3, "0.30"},
        // Shown as "0", saving the field unchanged would remove the cap.
        {0.003, "0.003"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmCreditsUIFormatter::editableNumberText(c.value), c.text)
            << (c.value ? *c.value : -1);
    }
    // The text for 0.003 has to parse back to a 0.003 limit, not to the no-limit result that zero
    // gives.
    const PelmLimitInput back =
        PelmCreditsUIFormatter::parseLimitInput(PelmCreditsUIFormatter::editableNumberText(0.003));
    EXPECT_EQ(back, (PelmLimitInput{true, 0.003}));
}

}  // namespace
}  // namespace pelm
