// What came from outside (an imported profile's name, a preference value, the words of a failure)
// reaches the terminal in plain text with its controls escaped: no escape sequence of its own can
// set the window's title, clear the screen or colour what follows, and no line break inside it can
// forge a line. JSON carries the same text in its own escaped form.
#include "tests/dovrel/cli/CliWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace dovrel_cli_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// The hostile name as JSON writes it, and as the terminal must show it.
constexpr const char* kNameJSON = R"(Evil\u001b]0;TITLE\u0007\u001b[2J\u001b[31mRED\nFORGED\u202e)";
constexpr const char* kNameShown = R"(Evil\x1b]0;TITLE\x07\x1b[2J\x1b[31mRED\nFORGED\u202e)";

std::string profileFile() {
    return std::string(R"({"id": "esc", "nameEN": ")") + kNameJSON + R"(", "nameTR": ")" +
           kNameJSON + R"(", "shortLabelEN": "E", "shortLabelTR": "E", "descriptionEN": ")" +
           kNameJSON + R"(", "descriptionTR": "", "symbolName": "", "tier": "custom",
           "aliases": [], "values": {"dock.autohide": {"type": "bool", "boolValue": true}}})";
}

// Nothing that steers a terminal: no ESC, BEL or bidirectional override as it is.
void expectNothingRaw(const std::string& text) {
    EXPECT_THAT(text, Not(HasSubstr("\x1b")));
    EXPECT_THAT(text, Not(HasSubstr("\x07")));
    EXPECT_THAT(text, Not(HasSubstr("\u202e")));
}

TEST(CliOutsideTextTest, ImportedNamesAndPreferenceValuesAreShownEscaped) {
    CliWorld world;
    const std::filesystem::path file = world.home() / "esc.json";
    world.writeFile(file, profileFile());

    const RunResult imported = world.run({"import-profile", file.string(), "--json"});
    ASSERT_EQ(imported.status, 0) << imported.err;
    const nlohmann::json record = parseJSONLine(imported.out);
    const std::string id = record.at("id").get<std::string>();
    EXPECT_THAT(record.at("name").get<std::string>(), HasSubstr("\x1b]0;TITLE\x07"))
        << "JSON carries the name as it is, escaped in its own way";
    EXPECT_THAT(imported.out, HasSubstr(R"(\u001b]0;TITLE\u0007)"));

    struct Case {
        std::vector<std::string> arguments;
        std::size_t lines;
    };
    const Case cases[] = {
        {{"import-profile", file.string()}, 1},
        {{"profiles"}, 9},  // the seven built-in ones and the file imported twice
        {{"mode", id}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.front());
        const RunResult result = world.run(c.arguments);
        ASSERT_EQ(result.status, 0) << result.err;
        EXPECT_THAT(result.out, HasSubstr(kNameShown));
        expectNothingRaw(result.out);
        EXPECT_EQ(linesOf(result.out).size(), c.lines) << result.out;
    }

    world.defaults(
        {"write", "com.apple.screencapture", "type", "-string", "png\x1b]0;T\x07\x1b[2J"});
    const RunResult value = world.run({"get", "screenshots.type"});
    ASSERT_EQ(value.status, 0) << value.err;
    EXPECT_THAT(value.out, HasSubstr(R"(screenshots.type = png\x1b]0;T\x07\x1b[2J ()"));
    expectNothingRaw(value.out);
    EXPECT_THAT(world.run({"get", "screenshots.type", "--json"}).out,
                HasSubstr(R"(png\u001b]0;T\u0007\u001b[2J)"));
}

TEST(CliOutsideTextTest, ErrorLinesStayOneLineAndSteerNothing) {
    CliWorld world;
    // The unknown command word is quoted back, lower-cased.
    const RunResult result = world.run({"nope\x1b[2J\nError: forged\u202e"});
    EXPECT_EQ(result.status, 2);
    EXPECT_THAT(result.err, HasSubstr(R"('nope\x1b[2j\nerror: forged\u202e')"));
    expectNothingRaw(result.err);
    EXPECT_EQ(linesOf(result.err).size(), 1u) << result.err;
}

}  // namespace
}  // namespace dovrel_cli_test
