#include "pelmkit/core/text/PelmOutsideJSON.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <stop_token>
#include <string>

namespace pelm {
namespace {

const std::string kReplyPrefix = R"({"choices":[{"message":{"content":)";

std::string nestedArrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

std::string nestedObjects(std::size_t depth) {
    std::string text;
    for (std::size_t level = 0; level < depth; ++level) {
        text += R"({"a":)";
    }
    text += "1";
    return text + std::string(depth, '}');
}

// Where the measure says the nesting went too deep, and what the two parse entries make of it.
TEST(PelmOutsideJSON, NestingBeyondTheCapIsNoJSONWhereverItIs) {
    struct Case {
        const char* name;
        std::string text;
        std::optional<std::size_t> tooDeepAt;
    };
    const std::size_t cap = maximumOutsideJSONDepth;
    const Case cases[] = {
        {"arrays at the cap", nestedArrays(cap), std::nullopt},
        {"arrays one beyond", nestedArrays(cap + 1), cap},
        {"objects at the cap", nestedObjects(cap), std::nullopt},
        {"objects one beyond", nestedObjects(cap + 1), 5 * cap},
        {"a hundred thousand arrays", nestedArrays(100000), cap},
        // Four levels open before the arrays start.
        {"deep inside a member", kReplyPrefix + nestedArrays(100000) + "}}]}",
         kReplyPrefix.size() + cap - 4},
        {"brackets inside a string do not count",
         R"({"text":")" + std::string(100000, '[') + R"("})", std::nullopt},
        {"an escaped quote does not end the string", R"(["\")" + std::string(1000, '{') + R"("])",
         std::nullopt},
        {"an escaped backslash does end it", R"(["\\",)" + nestedArrays(cap) + "]", 6 + cap - 1},
        {"siblings do not add up", "[" + nestedArrays(cap - 1) + "," + nestedArrays(cap - 1) + "]",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(excessiveJSONNestingOffset(c.text, cap), c.tooDeepAt);
        const nlohmann::json parsed = parseOutsideJSON(c.text);
        const nlohmann::ordered_json ordered = parseOutsideJSON<nlohmann::ordered_json>(c.text);
        // The stoppable reading goes through the text piece by piece.
        const nlohmann::json stoppable = parseOutsideJSON(c.text, std::stop_source().get_token());
        EXPECT_EQ(parsed.is_discarded(), c.tooDeepAt.has_value());
        EXPECT_EQ(ordered.is_discarded(), c.tooDeepAt.has_value());
        EXPECT_EQ(stoppable.is_discarded(), c.tooDeepAt.has_value());
        if (!c.tooDeepAt) {
            EXPECT_EQ(stoppable, parsed);
        }
        if (c.tooDeepAt) {
            try {
                parseOutsideJSONOrThrow(c.text);
                ADD_FAILURE() << "no parse error";
            } catch (const nlohmann::json::parse_error& error) {
                EXPECT_EQ(error.byte, *c.tooDeepAt + 1);
            }
        } else {
            EXPECT_EQ(parsed, nlohmann::json::parse(c.text));
            EXPECT_EQ(parseOutsideJSONOrThrow(c.text), parsed);
        }
    }
}

TEST(PelmOutsideJSON, TextThatIsNoJSONFailsAsWithTheParserAlone) {
    for (const std::string text : {"", "{", "[1,]", "nul", "{\"a\":1} trailing", "\xff"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(parseOutsideJSON(text).is_discarded());
        EXPECT_TRUE(parseOutsideJSON(text, std::stop_source().get_token()).is_discarded());
        EXPECT_THROW(parseOutsideJSONOrThrow(text), nlohmann::json::parse_error);
    }
}

// A stop request ends the reading of any text, however long, without a value.
TEST(PelmOutsideJSON, AStoppedReadingGivesNoValue) {
    std::stop_source stop;
    stop.request_stop();
    for (const std::string& text :
         {std::string("{}"), "[\"" + std::string(1 << 20, 'x') + "\"]", std::string("[")}) {
        SCOPED_TRACE(text.substr(0, 8));
        EXPECT_THROW(parseOutsideJSON(text, stop.get_token()), PelmOutsideJSONStopped);
    }
}

}  // namespace
}  // namespace pelm
