#include "pelmkit/core/agent/PelmAgentChatEngine.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <regex>

namespace {

using nlohmann::json;
using pelm::AnySendableValue;
using pelm::PelmAgentChatEngine;

bool isGeneratedId(const std::string& id) {
    return std::regex_match(id, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-"
                                           "[0-9A-F]{12}"));
}

TEST(PelmAgentToolCallParsingTest, NoToolCallsArray) {
    for (const char* message :
         {R"({"content":"hi"})", R"({"tool_calls":{}})",
          R"({"tool_calls":[{"function":{"name":"a"}},5]})", R"({"tool_calls":"x"})", R"([])"}) {
        SCOPED_TRACE(message);
        const auto parsed = PelmAgentChatEngine::parseNativeToolCalls(json::parse(message));
        EXPECT_TRUE(parsed.calls.empty());
        EXPECT_TRUE(parsed.raw.empty());
        EXPECT_TRUE(parsed.echo.empty());
    }
}

TEST(PelmAgentToolCallParsingTest, ReadsChatCompletionAndOllamaEntries) {
    const json message = json::parse(R"({"tool_calls":[
        {"id":"call_1","type":"function","function":{"name":"open","arguments":"{\"url\":\"u\",\"n\":2}"}},
        {"function":{"name":"scroll","arguments":{"dir":"down"}}},
        {"id":7,"function":{"name":"bad args","arguments":"[1]"}},
        {"id":"","function":{"name":"","arguments":"oops"}},
        {"id":"x","function":{"arguments":"{}"}},
        {"id":"y"},
        {"id":"call_1","function":{"name":"open","arguments":5}}]})");
    const auto parsed = PelmAgentChatEngine::parseNativeToolCalls(message);
    EXPECT_EQ(parsed.raw, message["tool_calls"]);
    ASSERT_EQ(parsed.calls.size(), 5U);
    EXPECT_EQ(parsed.calls[0], (pelm::PelmAgentToolCall{"call_1",
                                                        "open",
                                                        {{"url", AnySendableValue::string("u")},
                                                         {"n", AnySendableValue::number(2)}}}));
    EXPECT_TRUE(isGeneratedId(parsed.calls[1].id));
    EXPECT_EQ(parsed.calls[1].arguments,
              (AnySendableValue::Object{{"dir", AnySendableValue::string("down")}}));
    EXPECT_TRUE(isGeneratedId(parsed.calls[2].id));
    EXPECT_EQ(parsed.calls[2].name, "bad args");
    EXPECT_TRUE(parsed.calls[2].arguments.empty());
    EXPECT_EQ(parsed.calls[2].argumentsProblem, "arguments are not a JSON object.");
    EXPECT_EQ(parsed.calls[3].id, "");
    EXPECT_EQ(parsed.calls[3].name, "");
    EXPECT_EQ(parsed.calls[3].argumentsProblem, "arguments are not JSON.");
    EXPECT_EQ(parsed.calls[4].id, "call_1");
    EXPECT_TRUE(parsed.calls[4].arguments.empty());
    EXPECT_EQ(parsed.calls[4].argumentsProblem, "arguments are not a JSON object.");

    // The echo holds exactly the entries that became calls, each with its call's id.
    ASSERT_EQ(parsed.echo.size(), parsed.calls.size());
    for (std::size_t index = 0; index < parsed.calls.size(); ++index) {
        EXPECT_EQ(parsed.echo[index]["id"], parsed.calls[index].id);
        EXPECT_EQ(parsed.echo[index]["function"]["name"], parsed.calls[index].name);
    }
}

TEST(PelmAgentToolCallParsingTest, OnlyUnreadableEntriesGiveNoCallsButKeepRaw) {
    const auto parsed = PelmAgentChatEngine::parseNativeToolCalls(
        json::parse(R"({"tool_calls":[{"id":"a","function":{"name":5}}]})"));
    EXPECT_TRUE(parsed.calls.empty());
    EXPECT_EQ(parsed.raw.size(), 1U);
    EXPECT_TRUE(parsed.echo.empty());
}

// Arguments a model wrote as JSON text nested beyond the cap are not read: the call stays, with
// an empty object and the reason, and nothing crashes.
TEST(PelmAgentToolCallParsingTest, ArgumentsNestedTooDeepAreNotRead) {
    const std::string kTooDeep = std::string(100000, '[') + std::string(100000, ']');
    json message = json::parse(R"({"tool_calls":[{"id":"a","function":{"name":"open"}}]})");
    message["tool_calls"][0]["function"]["arguments"] = R"({"url":)" + kTooDeep + "}";
    const auto parsed = PelmAgentChatEngine::parseNativeToolCalls(message);
    ASSERT_EQ(parsed.calls.size(), 1U);
    EXPECT_EQ(parsed.calls[0].name, "open");
    EXPECT_TRUE(parsed.calls[0].arguments.empty());
    EXPECT_EQ(parsed.calls[0].argumentsProblem, "arguments nest deeper than 256 levels.");
}

TEST(PelmAgentToolCallParsingTest, WrittenCalls) {
    const std::string kTooDeep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* label;
        std::string text;
        std::optional<std::string> name;
        AnySendableValue::Object arguments;
        std::optional<std::string> argumentsProblem = std::nullopt;
    };
    const std::vector<Case> cases = {
        {"no quoted tool word", "use the tool open please {\"x\":1}", std::nullopt, {}},
        {"fenced block with prose around it",
         "Sure.\n```json\n{\"tool\": \" open \", \"arguments\": {\"url\": \"u\"}}\n```\nThanks",
         "open",
         {{"url", AnySendableValue::string("u")}}},
        {"whole text",
         "  {\"tool\":\"scroll\",\"arguments\":{\"px\":5}}\n",
         "scroll",
         {{"px", AnySendableValue::number(5)}}},
        {"unclosed fence, not an object as a whole",
         "```json\n{\"tool\":\"open\",\"arguments\":{}}",
         std::nullopt,
         {}},
        {"unclosed fence, but the text is one object",
         "{\"tool\":\"open\",\"note\":\"```json\"}",
         "open",
         {}},
        {"capital JSON fence", "```JSON\n{\"tool\":\"open\"}\n```", std::nullopt, {}},
        {"prose before a bare object", "Calling: {\"tool\":\"open\"}", std::nullopt, {}},
        {"arguments nested too deep",
         "{\"tool\":\"open\",\"arguments\":{\"a\":" + kTooDeep + "}}",
         std::nullopt,
         {}},
        {"blank tool", "{\"tool\":\"  \"}", std::nullopt, {}},
        {"numeric tool", "{\"tool\":5}", std::nullopt, {}},
        {"arguments as text are not read",
         "{\"tool\":\"open\",\"arguments\":\"{\\\"a\\\":1}\"}",
         "open",
         {},
         "arguments are not a JSON object."},
        {"arguments as a list",
         "{\"tool\":\"open\",\"arguments\":[1]}",
         "open",
         {},
         "arguments are not a JSON object."},
        {"null arguments are none", "{\"tool\":\"open\",\"arguments\":null}", "open", {}},
        {"not JSON", "{\"tool\" is what I would call}", std::nullopt, {}},
        {"first of two fences",
         "```json\n{\"tool\":\"a\"}\n```\n```json\n{\"tool\":\"b\"}\n```",
         "a",
         {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        const auto call = PelmAgentChatEngine::parseFallbackJSONToolCall(testCase.text);
        ASSERT_EQ(call.has_value(), testCase.name.has_value());
        if (call) {
            EXPECT_EQ(call->name, *testCase.name);
            EXPECT_EQ(call->arguments, testCase.arguments);
            EXPECT_EQ(call->argumentsProblem, testCase.argumentsProblem);
            EXPECT_TRUE(isGeneratedId(call->id));
        }
    }
}

}  // namespace
