/*
 * Tests the change record's JSON form. It has six keys, a UTC timestamp written as an ISO 8601
 * string ending in Z, and values written as objects tagged with their type, and it must round-trip
 * without loss. Decoding ignores unknown keys but throws DecodingError when any of the six is
 * missing, null or holds a malformed value. Equality compares floats exactly, while
 * TweakValue::matches tolerates a small difference.
 */
#include "dovrel/core/models/TweakChangeRecord.h"

#include "dovrel/core/models/DecodingError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace dovrel {
namespace {

using nlohmann::json;
using namespace std::chrono;

// The fixed id and timestamp make every call return an identical record, so one can be compared
// with another after a round trip.
TweakChangeRecord record() {
    return {
        .id = *Uuid::fromString("9B2F7C1E-0D3A-4E5B-8C6D-7E8F9A0B1C2D"),
        .tweakId = "dock.autohide-delay",
        .previousValue = TweakValue::makeUnset(),
        .newValue = TweakValue::makeFloat(0.5),
        .timestamp = sys_days(year(2024) / 1 / 2) + hours(3) + minutes(4) + seconds(5),
        .source = "profile:pro-performance",
    };
}

TEST(TweakChangeRecordTest, JsonRoundTrip) {
    const json written = record();
    // Whole seconds are written without a fractional part.
    EXPECT_EQ(written["timestamp"], "2024-01-02T03:04:05Z");
    EXPECT_EQ(written["previousValue"], json::parse(R"({"type":"unset"})"));
    EXPECT_EQ(written["newValue"], json::parse(R"({"type":"float","floatValue":0.5})"));
    // Exactly six keys means no optional or derived members are written.
    EXPECT_EQ(written.size(), 6U);
    EXPECT_EQ(json::parse(written.dump()).get<TweakChangeRecord>(), record());

    json extra = written;
    extra["note"] = "ignored";
    EXPECT_EQ(extra.get<TweakChangeRecord>(), record());
}

TEST(TweakChangeRecordTest, EveryKeyIsRequired) {
    const json written = record();
    for (const char* member :
         {"id", "tweakId", "previousValue", "newValue", "timestamp", "source"}) {
        json missing = written;
        missing.erase(member);
        EXPECT_THROW(missing.get<TweakChangeRecord>(), DecodingError) << member;
        json null = written;
        null[member] = nullptr;
        EXPECT_THROW(null.get<TweakChangeRecord>(), DecodingError) << member;
    }
    json badValue = written;
    // A float value without its floatValue member is rejected even though its type tag is valid.
    badValue["newValue"] = json::parse(R"({"type":"float"})");
    EXPECT_THROW(badValue.get<TweakChangeRecord>(), DecodingError);
}

TEST(TweakChangeRecordTest, EqualityComparesFloatsExactly) {
    TweakChangeRecord nearly = record();
    nearly.newValue = TweakValue::makeFloat(0.5001);
    EXPECT_NE(nearly, record());
    // A difference of 0.0001 breaks equality but still counts as a match under the value
    // comparison.
    EXPECT_TRUE(nearly.newValue.matches(record().newValue));
}

}  // namespace
}  // namespace dovrel
