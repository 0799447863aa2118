/*
 * Checks that iso8601Text writes a Timestamp as UTC to the whole second with a Z, and that
 * parseIso8601 reads back that form or a ±HH:MM offset. parseIso8601 returns an empty optional for
 * any other text.
 */
#include "dovrel/core/models/Iso8601Date.h"

#include <gtest/gtest.h>

namespace dovrel {
namespace {

using namespace std::chrono;

// Builds a UTC timestamp from a calendar date and clock time through sys_days. It does no range
// checks of its own.
Timestamp at(int y, unsigned m, unsigned d, int hh, int mm, int ss) {
    return sys_days(year(y) / month(m) / day(d)) + hours(hh) + minutes(mm) + seconds(ss);
}

TEST(Iso8601DateTest, WritesUtcToTheWholeSecond) {
    EXPECT_EQ(iso8601Text(Timestamp()), "1970-01-01T00:00:00Z");
    EXPECT_EQ(iso8601Text(at(2024, 2, 29, 23, 59, 59)), "2024-02-29T23:59:59Z");
    // The 999 ms are dropped and not rounded, so the text keeps 09:30:00.
    EXPECT_EQ(iso8601Text(at(2024, 5, 1, 9, 30, 0) + milliseconds(999)), "2024-05-01T09:30:00Z");
    // Before 1970 the fraction still rounds down, never up into the next second.
    EXPECT_EQ(iso8601Text(Timestamp() - milliseconds(1)), "1969-12-31T23:59:59Z");
}

TEST(Iso8601DateTest, ReadsWhatItWritesAndNumericOffsets) {
    const Timestamp moment = at(2023, 12, 31, 22, 5, 7);
    EXPECT_EQ(parseIso8601(iso8601Text(moment)), moment);
    // An offset of +03:00 is three hours ahead of UTC. So 01:05:07 on 1 January becomes 22:05:07
    // the evening before, and -02:00 adds two hours to 20:05:07 for the same instant.
    EXPECT_EQ(parseIso8601("2024-01-01T01:05:07+03:00"), at(2023, 12, 31, 22, 5, 7));
    EXPECT_EQ(parseIso8601("2023-12-31T20:05:07-02:00"), at(2023, 12, 31, 22, 5, 7));
}

TEST(Iso8601DateTest, RejectsAnythingElse) {
    // The rejected texts include a missing time or zone, a space separator, a lowercase z and
    // fractions. They also include impossible dates (30 February, 29 February 2023), hour 24,
    // minute or second 60, an offset without a colon or of 24 hours, a one-digit month, trailing
    // space and a leading sign.
    for (const char* text :
         {"", "2024-05-01", "2024-05-01T09:30:00", "2024-05-01 09:30:00Z", "2024-05-01T09:30:00z",
          "2024-05-01T09:30:00.5Z", "2024-02-30T00:00:00Z", "2023-02-29T00:00:00Z",
          "2024-13-01T00:00:00Z", "2024-05-01T24:00:00Z", "2024-05-01T09:60:00Z",
          "2024-05-01T09:30:60Z", "2024-05-01T09:30:00+0300", "2024-05-01T09:30:00+24:00",
          "2024-5-01T09:30:00Z", "2024-05-01T09:30:00Z ", "+2024-05-01T09:30:00Z"}) {
        EXPECT_FALSE(parseIso8601(text).has_value()) << text;
    }
}

}  // namespace
}  // namespace dovrel
