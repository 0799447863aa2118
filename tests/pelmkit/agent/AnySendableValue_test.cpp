/*
 * Checks AnySendableValue, a JSON-like value with string, number, boolean, null, array and object
 * kinds. The tests cover how it is built from and turned back into nlohmann::json, and how its
 * string, integer and boolean accessors convert between kinds. They also check how equality treats
 * NaN, signed zero, Unicode and order, and its keyed wire form, where each value is an object with
 * one case key wrapping "_0". Tool definitions and chat messages built on these values must encode
 * to the expected JSON and decode back.
 */
#include "pelmkit/core/agent/AnySendableValue.h"
#include "pelmkit/core/agent/PelmAgentChatMessage.h"
#include "pelmkit/core/agent/PelmAgentToolDefinition.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>

namespace {

// Through from_json itself: clang 14 cannot instantiate json::get for this recursive type.
pelm::AnySendableValue decoded(const nlohmann::json& json) {
    // Any decoding failure leaves from_json as an exception, which the tests below catch or
    // expect.
    pelm::AnySendableValue value;
    from_json(json, value);
    return value;
}

using nlohmann::json;
using pelm::AnySendableValue;

TEST(AnySendableValueTest, FromFoundationKeepsTextNumbersAndBooleansApart) {
    // Text made of digits stays a string; only a real number becomes the number kind.
    EXPECT_EQ(AnySendableValue::fromFoundation("42"), AnySendableValue::string("42"));
    EXPECT_EQ(AnySendableValue::fromFoundation(42), AnySendableValue::number(42));
    // 0 and 1 stay numbers: the JSON reader tells them from true and false.
    EXPECT_EQ(AnySendableValue::fromFoundation(1).kind(), AnySendableValue::Kind::number);
    EXPECT_EQ(AnySendableValue::fromFoundation(0.0).kind(), AnySendableValue::Kind::number);
    EXPECT_EQ(AnySendableValue::fromFoundation(true), AnySendableValue::boolean(true));
    EXPECT_EQ(AnySendableValue::fromFoundation(nullptr), AnySendableValue::null());
    // The nested document must come back unchanged through toFoundation, so mixed arrays and a
    // null inside an object survive the round trip.
    const json nested = json::parse(R"({"a":[1,"x",{"b":null}],"c":false})");
    const AnySendableValue value = AnySendableValue::fromFoundation(nested);
    EXPECT_EQ(value.kind(), AnySendableValue::Kind::object);
    EXPECT_EQ(value.toFoundation(), nested);
}

TEST(AnySendableValueTest, Accessors) {
    // Each row gives the expected result of the three accessors; nullopt means the accessor
    // refuses that value.
    struct Case {
        AnySendableValue value;
        std::optional<std::string> string;
        std::optional<std::int64_t> integer;
        std::optional<bool> boolean;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Numbers give integers by truncating toward zero (3.9 gives 3, -3.9 gives -3, -0.5 gives 0);
    // NaN, infinities and 1e19, past the int64 range, give none. Whole numbers print without a
    // fraction, -0.0 prints "0", and values below 0.0001 switch to exponent form. Strings give
    // integers only when the whole text is a signed decimal inside int64: " 7" and "7.0" fail,
    // "+7" and the int64 minimum pass, one past the maximum fails.
    const std::vector<Case> cases = {
        {AnySendableValue::string("42"), "42", 42, false},
        {AnySendableValue::number(42), "42", 42, std::nullopt},
        {AnySendableValue::number(3.0), "3", 3, std::nullopt},
        {AnySendableValue::number(-0.0), "0", 0, std::nullopt},
        {AnySendableValue::number(-12.0), "-12", -12, std::nullopt},
        {AnySendableValue::number(2.5), "2.5", 2, std::nullopt},
        {AnySendableValue::number(0.1), "0.1", 0, std::nullopt},
        {AnySendableValue::number(0.0001), "0.0001", 0, std::nullopt},
        {AnySendableValue::number(0.00001), "1e-05", 0, std::nullopt},
        {AnySendableValue::number(3.9), "3.9", 3, std::nullopt},
        {AnySendableValue::number(-3.9), "-3.9", -3, std::nullopt},
        {AnySendableValue::number(-0.5), "-0.5", 0, std::nullopt},
        {AnySendableValue::number(nan), "nan", std::nullopt, std::nullopt},
        {AnySendableValue::number(inf), "inf", std::nullopt, std::nullopt},
        {AnySendableValue::number(-inf), "-inf", std::nullopt, std::nullopt},
        {AnySendableValue::number(1e19), "1e+19", std::nullopt, std::nullopt},
        {AnySendableValue::string(" 7"), " 7", std::nullopt, false},
        {AnySendableValue::string("+7"), "+7", 7, false},
        {AnySendableValue::string("7.0"), "7.0", std::nullopt, false},
        {AnySendableValue::string("-"), "-", std::nullopt, false},
        {AnySendableValue::string("9223372036854775808"), "9223372036854775808", std::nullopt,
         false},
        {AnySendableValue::string("-9223372036854775808"), "-9223372036854775808",
         std::numeric_limits<std::int64_t>::min(), false},
        {AnySendableValue::string("YES"), "YES", std::nullopt, true},
        {AnySendableValue::string("1"), "1", 1, true},
        {AnySendableValue::string("no"), "no", std::nullopt, false},
        {AnySendableValue::string(""), "", std::nullopt, false},
        {AnySendableValue::boolean(true), "true", std::nullopt, true},
        {AnySendableValue::boolean(false), "false", std::nullopt, false},
        {AnySendableValue::array({}), std::nullopt, std::nullopt, std::nullopt},
        {AnySendableValue::object({}), std::nullopt, std::nullopt, std::nullopt},
        {AnySendableValue::null(), std::nullopt, std::nullopt, std::nullopt},
    };
    // Among strings, only "YES" and "1" read as true, and every other string reads as false;
    // booleans print as true or false but give no integer, and numbers give no boolean. The trace
    // prints each row's JSON so a failing row can be found.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.value.toFoundation().dump());
        EXPECT_EQ(testCase.value.stringValue(), testCase.string);
        EXPECT_EQ(testCase.value.intValue(), testCase.integer);
        EXPECT_EQ(testCase.value.boolValue(), testCase.boolean);
    }
}

TEST(AnySendableValueTest, Equality) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // NaN never equals itself, while 0.0 and -0.0 compare equal, so numbers compare by value
    // rather than by bit pattern.
    EXPECT_NE(AnySendableValue::number(nan), AnySendableValue::number(nan));
    EXPECT_EQ(AnySendableValue::number(0.0), AnySendableValue::number(-0.0));
    EXPECT_EQ(AnySendableValue::object({{"k", AnySendableValue::null()}}),
              AnySendableValue::object({{"k", AnySendableValue::null()}}));
    // Canonically equivalent texts are equal: a composed é and e with a combining acute.
    EXPECT_EQ(AnySendableValue::string("\xC3\xA9"), AnySendableValue::string("e\xCC\x81"));
    // Kinds are compared before contents, so the string "1" differs from the number 1, and arrays
    // compare element by element in order.
    EXPECT_NE(AnySendableValue::string("1"), AnySendableValue::number(1));
    EXPECT_NE(AnySendableValue::array({AnySendableValue::number(1), AnySendableValue::number(2)}),
              AnySendableValue::array({AnySendableValue::number(2), AnySendableValue::number(1)}));
}

TEST(AnySendableValueTest, KeyedCodingRoundTripsEveryCase) {
    const AnySendableValue value =
        AnySendableValue::object({{"s", AnySendableValue::string("t")},
                                  {"n", AnySendableValue::number(2.5)},
                                  {"b", AnySendableValue::boolean(true)},
                                  {"a", AnySendableValue::array({AnySendableValue::null()})}});
    // Every value becomes an object with a single key naming its kind, holding the payload under
    // "_0"; null's payload is an empty object.
    const json encoded = value;
    EXPECT_EQ(encoded, json::parse(R"({"object":{"_0":{
        "s":{"string":{"_0":"t"}},"n":{"number":{"_0":2.5}},"b":{"bool":{"_0":true}},
        "a":{"array":{"_0":[{"null":{}}]}}}}})"));
    EXPECT_EQ(decoded(encoded), value);
    // Infinity has no JSON form, so encoding throws instead of producing output.
    EXPECT_THROW(json(AnySendableValue::number(std::numeric_limits<double>::infinity())),
                 pelm::PelmSuiteEncodingError);
}

TEST(AnySendableValueTest, DecodingNeedsExactlyOneCaseKey) {
    // A key that names no case is ignored as long as exactly one case key is present, and null
    // ignores whatever its payload holds.
    EXPECT_EQ(decoded(json::parse(R"({"string":{"_0":"x"},"other":1})")),
              AnySendableValue::string("x"));
    EXPECT_EQ(decoded(json::parse(R"({"null":{"x":1}})")), AnySendableValue::null());
    // Zero case keys and two case keys both fail with the same message.
    for (const char* text : {R"({})", R"({"string":{"_0":"x"},"bool":{"_0":true}})"}) {
        SCOPED_TRACE(text);
        try {
            (void)decoded(json::parse(text));
            ADD_FAILURE() << "decoded";
        } catch (const pelm::AnySendableValueDecodingError& error) {
            EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.");
        }
    }
    // A known case key with a malformed payload also throws: a non-string under string, a missing
    // "_0", a payload that is not an object, and an array element that is not itself a keyed
    // value.
    for (const char* text : {R"({"string":{"_0":1}})", R"({"number":{}})", R"({"bool":5})",
                             R"({"array":{"_0":[{}]}})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)decoded(json::parse(text)), pelm::AnySendableValueDecodingError);
    }
}

TEST(AnySendableValueTest, ToolDefinitionWireObject) {
    const pelm::PelmAgentToolDefinition bare{"open", "Opens a page", {}};
    // An empty parameters value is still written, as an empty object.
    EXPECT_EQ(bare.toOpenAIDictionary(), json::parse(R"({"type":"function","function":{
        "name":"open","description":"Opens a page","parameters":{}}})"));
    const pelm::PelmAgentToolDefinition schema{
        "fill", "",
        AnySendableValue::objectFromFoundation(
            json::parse(R"({"type":"object","properties":{"v":{"enum":[1,[2,{"x":3}]]}}})"))};
    // The schema goes through objectFromFoundation and comes back unchanged, including the nested
    // array and object inside enum.
    EXPECT_EQ(schema.toOpenAIDictionary()["function"]["parameters"],
              json::parse(R"({"type":"object","properties":{"v":{"enum":[1,[2,{"x":3}]]}}})"));
}

TEST(AnySendableValueTest, MessagesAndStepRecordsCodeWithTheirKeys) {
    const auto when = pelm::decodeSuiteDate("2026-03-01T09:30:00Z").value();
    // The positional false is isError, as the expected JSON shows, and the one step record carries
    // its own id, tool name, summary, ok flag and timestamp.
    const pelm::PelmAgentChatMessage message{
        "6F1C2A8E-0000-4000-8000-000000000001",
        pelm::PelmAgentChatMessage::Role::assistant,
        "Opened it.",
        {{"6F1C2A8E-0000-4000-8000-000000000002", "open", "open(url=x)", true, when}},
        false,
        when};
    const json encoded = message;
    // Timestamps encode as UTC text, the same text that decodeSuiteDate read.
    EXPECT_EQ(encoded, json::parse(R"J({"id":"6F1C2A8E-0000-4000-8000-000000000001",
        "role":"assistant","text":"Opened it.","isError":false,"timestamp":"2026-03-01T09:30:00Z",
        "steps":[{"id":"6F1C2A8E-0000-4000-8000-000000000002","toolName":"open",
                  "summary":"open(url=x)","ok":true,"timestamp":"2026-03-01T09:30:00Z"}]})J"));
    EXPECT_EQ(encoded.get<pelm::PelmAgentChatMessage>(), message);

    // A second message round-trips the user role and isError set to true.
    const pelm::PelmAgentChatMessage error{
        "E", pelm::PelmAgentChatMessage::Role::user, "x", {}, true, when};
    EXPECT_EQ(json(error).get<pelm::PelmAgentChatMessage>(), error);

    // Decoding is strict: a role outside the known ones, or a missing isError key, throws instead
    // of falling back to a default.
    json wrongRole = encoded;
    wrongRole["role"] = "system";
    EXPECT_ANY_THROW((void)wrongRole.get<pelm::PelmAgentChatMessage>());
    json missing = encoded;
    missing.erase("isError");
    EXPECT_ANY_THROW((void)missing.get<pelm::PelmAgentChatMessage>());
}

}  // namespace
