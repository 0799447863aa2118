/*
 * Checks how TweakSnapshot converts to and from nlohmann::json: the shape of the written object,
 * round trips with and without notes, the loss of sub-second time, and which malformed objects
 * reading rejects with DecodingError. Each test starts from the fixed snapshot() value and edits a
 * copy of it or of its JSON, so the expected id and timestamp texts come straight from that
 * fixture.
 */
#include "dovrel/core/models/TweakSnapshot.h"

#include "dovrel/core/models/DecodingError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace dovrel {
namespace {

using nlohmann::json;
using namespace std::chrono;

// Fixed fixture: the id is parsed from text so its JSON form can be compared exactly, createdAt
// has whole seconds only, notes is absent, and the entries cover a bool, an int and an unset
// value.
TweakSnapshot snapshot() {
    return {
        .id = *Uuid::fromString("3F2504E0-4F89-41D3-9A0C-0305E82C3301"),
        .name = "Before the demo",
        .createdAt = sys_days(year(2024) / 5 / 1) + hours(9) + minutes(30),
        .notes = std::nullopt,
        .entries = {{"dock.autohide", TweakValue::makeBool(true)},
                    {"dock.tilesize", TweakValue::makeInt(48)},
                    {"screenshots.location", TweakValue::makeUnset()}},
    };
}

TEST(TweakSnapshotTest, JsonRoundTripWithAndWithoutNotes) {
    const TweakSnapshot plain = snapshot();
    const json written = plain;
    // An absent notes member is left out of the JSON rather than written as null.
    EXPECT_FALSE(written.contains("notes"));
    EXPECT_EQ(written["id"], "3F2504E0-4F89-41D3-9A0C-0305E82C3301");
    // createdAt is written as UTC text with whole seconds and a trailing Z; 2024-05-01 plus 9 h 30
    // min gives 09:30:00Z.
    EXPECT_EQ(written["createdAt"], "2024-05-01T09:30:00Z");
    EXPECT_EQ(written["entries"]["screenshots.location"], json::parse(R"({"type":"unset"})"));
    // Dumping to text and parsing again shows the value survives real serialisation, not only the
    // in-memory json.
    EXPECT_EQ(json::parse(written.dump()).get<TweakSnapshot>(), plain);

    TweakSnapshot noted = plain;
    // An empty string is a present note, distinct from nullopt, so it is written and read back as
    // empty.
    noted.notes = "";
    const json notedWritten = noted;
    EXPECT_EQ(notedWritten["notes"], "");
    EXPECT_EQ(notedWritten.get<TweakSnapshot>(), noted);

    // Reading treats a null notes like an absent one and ignores unknown members such as extra.
    json nullNotes = written;
    nullNotes["notes"] = nullptr;
    nullNotes["extra"] = true;
    EXPECT_EQ(nullNotes.get<TweakSnapshot>(), plain);

    TweakSnapshot empty = plain;
    // With no entries the member is still written, as an empty object.
    empty.entries.clear();
    const json emptyWritten = empty;
    EXPECT_EQ(emptyWritten["entries"], json::object());
    EXPECT_EQ(emptyWritten.get<TweakSnapshot>(), empty);
}

TEST(TweakSnapshotTest, FractionOfASecondDoesNotSurviveTheRoundTrip) {
    TweakSnapshot precise = snapshot();
    // 250 ms past 09:30:00 is written as 09:30:00Z, so the time read back equals the untouched
    // fixture's.
    precise.createdAt += milliseconds(250);
    const TweakSnapshot read = json(precise).get<TweakSnapshot>();
    EXPECT_NE(read, precise);
    EXPECT_EQ(read.createdAt, snapshot().createdAt);
    // Restoring only createdAt makes the values equal again, showing the time is the only field
    // that changed.
    TweakSnapshot rest = read;
    rest.createdAt = precise.createdAt;
    EXPECT_EQ(rest, precise);
}

TEST(TweakSnapshotTest, JsonReadingRejections) {
    const json written = snapshot();
    // Each of these four members is required; notes is the only optional one.
    for (const char* member : {"id", "name", "createdAt", "entries"}) {
        json missing = written;
        missing.erase(member);
        EXPECT_THROW(missing.get<TweakSnapshot>(), DecodingError) << member;
    }
    struct Case {
        const char* member;
        json value;
    };
    // One wrong value per case: a UUID one digit short, non-string types, an unparseable or
    // numeric time, a non-string notes, entries as an array, and an entry whose value is a bare
    // bool instead of a tagged TweakValue object.
    const Case wrong[] = {
        {"id", "3F2504E0-4F89-41D3-9A0C-0305E82C330"},
        {"id", 1},
        {"name", nullptr},
        {"createdAt", "yesterday"},
        {"createdAt", 1714555800},
        {"notes", 3},
        {"entries", json::array()},
        {"entries", json::object({{"dock.autohide", true}})},
    };
    for (const Case& c : wrong) {
        json changed = written;
        changed[c.member] = c.value;
        EXPECT_THROW(changed.get<TweakSnapshot>(), DecodingError)
            << c.member << " = " << c.value.dump();
    }
    // Lower-case UUID text is accepted and reads to the same id.
    json lower = written;
    lower["id"] = "3f2504e0-4f89-41d3-9a0c-0305e82c3301";
    EXPECT_EQ(lower.get<TweakSnapshot>().id, snapshot().id);
}

}  // namespace
}  // namespace dovrel
