#include "pelmkit/core/agent/PelmAgentToolSchema.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace {

using nlohmann::json;
using pelm::AnySendableValue;
using pelm::PelmAgentToolSchema;

AnySendableValue::Object object(const std::string& text) {
    return AnySendableValue::objectFromFoundation(json::parse(text));
}

// The schema of a tool a page could steer: where it may go, how often, in which mode.
const std::string kFetchSchema = R"({
    "type": "object",
    "title": "fetch",
    "description": "Fetches a page",
    "properties": {
        "url": {"type": "string", "pattern": "^https://", "maxLength": 40,
                "description": "an https address", "examples": ["https://a.test"]},
        "count": {"type": "integer", "minimum": 1, "maximum": 3, "default": 1},
        "mode": {"const": "safe"}
    },
    "required": ["url"],
    "additionalProperties": false
})";

TEST(PelmAgentToolSchemaTest, ArgumentsOutsideTheDeclaredBoundsAreRefused) {
    struct Case {
        std::string arguments;
        std::optional<std::string> problem;
    };
    const std::string longURL = "https://" + std::string(5000, 'a');
    const std::vector<Case> cases = {
        {R"({"url":"https://docs.test","count":2,"mode":"safe"})", std::nullopt},
        {R"({"url":"https://docs.test","count":1})", std::nullopt},
        {R"({"url":"https://docs.test","count":3})", std::nullopt},
        {R"({"url":"file:///etc/passwd"})", "arguments.url must match the pattern ^https://."},
        {R"({"url":"see https://docs.test"})", "arguments.url must match the pattern ^https://."},
        {json{{"url", longURL}}.dump(), "arguments.url must be at most 40 characters long."},
        {R"({"url":"https://docs.test","count":1000})", "arguments.count must be at most 3."},
        {R"({"url":"https://docs.test","count":-5})", "arguments.count must be at least 1."},
        {R"({"url":"https://docs.test","count":2.5})", "arguments.count must be integer."},
        {R"({"url":"https://docs.test","mode":"danger"})", R"(arguments.mode must be "safe".)"},
        {R"({"url":"https://docs.test","mode":["safe"]})", R"(arguments.mode must be "safe".)"},
        {R"({"count":2})", "arguments.url is required."},
    };
    const AnySendableValue::Object schema = object(kFetchSchema);
    ASSERT_EQ(PelmAgentToolSchema::schemaProblem(schema), std::nullopt);
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.arguments.substr(0, 80));
        EXPECT_EQ(PelmAgentToolSchema::argumentProblem(object(testCase.arguments), schema),
                  testCase.problem);
    }
}

TEST(PelmAgentToolSchemaTest, EveryUnderstoodKeywordIsChecked) {
    struct Case {
        const char* schema;
        const char* arguments;
        std::optional<std::string> problem;
    };
    const std::vector<Case> cases = {
        // Lengths and patterns count characters, not bytes.
        {R"({"properties":{"s":{"minLength":2,"maxLength":3}}})", R"({"s":"çöş"})", std::nullopt},
        {R"({"properties":{"s":{"maxLength":3}}})", R"({"s":"çöşi"})",
         "arguments.s must be at most 3 characters long."},
        {R"({"properties":{"s":{"minLength":2}}})", R"({"s":"ç"})",
         "arguments.s must be at least 2 characters long."},
        {R"({"properties":{"s":{"pattern":"^.{3}$"}}})", R"({"s":"çöş"})", std::nullopt},
        {R"({"properties":{"s":{"pattern":"^[a-z]+$"}}})", R"({"s":"abc1"})",
         "arguments.s must match the pattern ^[a-z]+$."},
        // Keywords of one type leave values of another alone.
        {R"({"properties":{"s":{"pattern":"^x","minimum":5,"minItems":2}}})", R"({"s":true})",
         std::nullopt},
        // Exclusive bounds as numbers, and as the older flags on the inclusive ones.
        {R"({"properties":{"n":{"exclusiveMinimum":0}}})", R"({"n":0})",
         "arguments.n must be greater than 0."},
        {R"({"properties":{"n":{"exclusiveMinimum":0}}})", R"({"n":0.5})", std::nullopt},
        {R"({"properties":{"n":{"exclusiveMaximum":10}}})", R"({"n":10})",
         "arguments.n must be less than 10."},
        {R"({"properties":{"n":{"minimum":1,"exclusiveMinimum":true}}})", R"({"n":1})",
         "arguments.n must be greater than 1."},
        {R"({"properties":{"n":{"maximum":1.5,"exclusiveMaximum":true}}})", R"({"n":1.5})",
         "arguments.n must be less than 1.5."},
        {R"({"properties":{"n":{"maximum":1.5,"exclusiveMaximum":false}}})", R"({"n":1.5})",
         std::nullopt},
        // Arrays, their items and objects inside them.
        {R"({"properties":{"a":{"type":"array","minItems":1,"maxItems":2}}})", R"({"a":[]})",
         "arguments.a must have at least 1 items."},
        {R"({"properties":{"a":{"maxItems":2}}})", R"({"a":[1,2,3]})",
         "arguments.a must have at most 2 items."},
        {R"({"properties":{"a":{"items":{"type":"object","properties":{"id":{"enum":[1,2]}},
             "required":["id"]}}}})",
         R"({"a":[{"id":1},{"id":3}]})", "arguments.a[1].id is not one of the allowed values."},
        {R"({"properties":{"a":{"items":{"properties":{"o":{"properties":{"deep":
             {"const":{"k":[1]}}}}}}}}})",
         R"({"a":[{"o":{"deep":{"k":[2]}}}]})", R"(arguments.a[0].o.deep must be {"k":[1.0]}.)"},
        {R"({"properties":{"a":{"items":false}}})", R"({"a":[1]})",
         "arguments.a[0] is not allowed."},
        // Boolean schemas and schemas for undeclared members.
        {R"({"properties":{"x":false}})", R"({"x":1})", "arguments.x is not allowed."},
        {R"({"properties":{"x":true}})", R"({"x":1})", std::nullopt},
        {R"({"additionalProperties":{"type":"string","maxLength":1}})", R"({"y":"ab"})",
         "arguments.y must be at most 1 characters long."},
        {R"({"properties":{"t":{"type":["string","null"]}}})", R"({"t":null})", std::nullopt},
        {R"({"properties":{"t":{"type":["string","null"]}}})", R"({"t":4})",
         "arguments.t must be string or null."},
        // An empty schema accepts anything.
        {R"({})", R"({"anything":[1,{"a":null}]})", std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(std::string(testCase.schema) + " " + testCase.arguments);
        const AnySendableValue::Object schema = object(testCase.schema);
        ASSERT_EQ(PelmAgentToolSchema::schemaProblem(schema), std::nullopt);
        EXPECT_EQ(PelmAgentToolSchema::argumentProblem(object(testCase.arguments), schema),
                  testCase.problem);
    }
}

TEST(PelmAgentToolSchemaTest, ASchemaWithAnythingNotUnderstoodIsRefused) {
    struct Case {
        const char* schema;
        std::string problem;
    };
    const std::vector<Case> cases = {
        {R"({"properties":{"url":{"type":"string","format":"uri"}}})",
         R"(the keyword "format" at parameters.properties.url is not understood by the argument check.)"},
        {R"({"anyOf":[{"required":["a"]},{"required":["b"]}]})",
         R"(the keyword "anyOf" at parameters is not understood by the argument check.)"},
        {R"({"properties":{"list":{"items":{"properties":{"n":{"multipleOf":2}}}}}})",
         R"(the keyword "multipleOf" at parameters.properties.list.items.properties.n is not understood by the argument check.)"},
        {R"({"additionalProperties":{"uniqueItems":true}})",
         R"(the keyword "uniqueItems" at parameters.additionalProperties is not understood by the argument check.)"},
        {R"({"properties":{"r":{"$ref":"#/$defs/r"}},"$defs":{"r":{}}})",
         R"(the keyword "$defs" at parameters is not understood by the argument check.)"},
        {R"({"properties":{"t":{"type":"text"}}})",
         R"("type" at parameters.properties.t must name string, number, integer, boolean, array, object or null, or list some of them.)"},
        {R"({"properties":{"t":{"type":[]}}})",
         R"("type" at parameters.properties.t must name string, number, integer, boolean, array, object or null, or list some of them.)"},
        {R"({"properties":{"s":{"pattern":"(a)\\1"}}})",
         R"("pattern" at parameters.properties.s must be a regular expression without back-references.)"},
        {R"({"properties":{"s":{"pattern":"[unclosed"}}})",
         R"("pattern" at parameters.properties.s must be a regular expression without back-references.)"},
        {R"({"properties":{"s":{"pattern":5}}})",
         R"("pattern" at parameters.properties.s must be a regular expression without back-references.)"},
        {R"({"properties":{"s":{"maxLength":-1}}})",
         R"("maxLength" at parameters.properties.s must be a whole number of 0 or more.)"},
        {R"({"properties":{"s":{"minItems":1.5}}})",
         R"("minItems" at parameters.properties.s must be a whole number of 0 or more.)"},
        {R"({"properties":{"n":{"maximum":"3"}}})",
         R"("maximum" at parameters.properties.n must be a number.)"},
        {R"({"properties":{"n":{"exclusiveMinimum":"0"}}})",
         R"("exclusiveMinimum" at parameters.properties.n must be a number or a boolean.)"},
        {R"({"properties":{"a":{"items":[{"type":"string"}]}}})",
         R"("items" at parameters.properties.a lists one schema per position, which the argument check does not understand.)"},
        {R"({"properties":{"a":5}})",
         "parameters.properties.a must be a schema (an object or a boolean)."},
        {R"({"properties":[]})", R"("properties" at parameters must be an object of schemas.)"},
        {R"({"required":"url"})", R"("required" at parameters must be a list of argument names.)"},
        {R"({"enum":"a"})", R"("enum" at parameters must be a list of values.)"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.schema);
        const AnySendableValue::Object schema = object(testCase.schema);
        EXPECT_EQ(PelmAgentToolSchema::schemaProblem(schema), testCase.problem);
        // Arguments are never judged against a schema the check does not understand.
        EXPECT_EQ(PelmAgentToolSchema::argumentProblem({}, schema),
                  "the tool's schema cannot be checked: " + testCase.problem);
    }
}

TEST(PelmAgentToolSchemaTest, PatternsCannotBeTurnedAgainstTheCheck) {
    const AnySendableValue::Object schema = object(R"({"properties":{"s":{"pattern":"^(a+)+$"}}})");
    ASSERT_EQ(PelmAgentToolSchema::schemaProblem(schema), std::nullopt);
    // A backtracking matcher takes 2^40 steps on this text; the check answers.
    const std::string hostile = std::string(40, 'a') + "!";
    EXPECT_EQ(
        PelmAgentToolSchema::argumentProblem({{"s", AnySendableValue::string(hostile)}}, schema),
        "arguments.s must match the pattern ^(a+)+$.");
    const std::size_t longest = PelmAgentToolSchema::longestPatternCheckedText;
    EXPECT_EQ(PelmAgentToolSchema::argumentProblem(
                  {{"s", AnySendableValue::string(std::string(longest, 'a'))}}, schema),
              std::nullopt);
    EXPECT_EQ(PelmAgentToolSchema::argumentProblem(
                  {{"s", AnySendableValue::string(std::string(longest + 1, 'a'))}}, schema),
              "arguments.s is too long to be checked against its pattern (at most 4096 "
              "characters).");
}

}  // namespace
