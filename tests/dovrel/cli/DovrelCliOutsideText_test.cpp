// What came from outside (an imported profile's name, a preference value, the words of a failure)
// reaches the terminal in plain text with its controls escaped: no escape sequence of its own can
// set the window's title, clear the screen or colour what follows, and no line break inside it can
// forge a line. JSON carries the same text in its own escaped form.
#include "tests/dovrel/cli/CliWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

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

// The characters beyond C0 that steer a terminal or split a line: DEL, C1 controls (CSI, OSC,
// NEL), the bidirectional marks, embeddings, overrides and isolates, and the line and paragraph
// separators. JSON used to carry them raw, so that `get --json` could colour or retitle the
// terminal and a reader splitting lines at U+2028 took one record for several.
struct SteeringCharacter {
    const char* raw;
    const char* escaped;
};
constexpr SteeringCharacter kSteering[] = {
    {"\x7f", R"(\u007f)"},   {"\u009b", R"(\u009b)"}, {"\u009d", R"(\u009d)"},
    {"\u0085", R"(\u0085)"}, {"\u061c", R"(\u061c)"}, {"\u200f", R"(\u200f)"},
    {"\u202a", R"(\u202a)"}, {"\u202e", R"(\u202e)"}, {"\u2066", R"(\u2066)"},
    {"\u2069", R"(\u2069)"}, {"\u2028", R"(\u2028)"}, {"\u2029", R"(\u2029)"},
};

std::string steeringText() {
    std::string text = "Sly";
    for (const SteeringCharacter& c : kSteering) {
        text += c.raw;
        text += "x";
    }
    return text;
}

void expectNoRawSteering(const std::string& text) {
    for (const SteeringCharacter& c : kSteering) {
        EXPECT_THAT(text, Not(HasSubstr(c.raw))) << "raw " << c.escaped;
    }
}

TEST(CliOutsideTextTest, EveryJSONTheToolPrintsOrWritesCarriesSteeringCharactersEscaped) {
    CliWorld world;
    const std::string name = steeringText();
    nlohmann::json profile = {
        {"id", "sly"},
        {"nameEN", name},
        {"nameTR", name},
        {"shortLabelEN", "S"},
        {"shortLabelTR", "S"},
        {"descriptionEN", name},
        {"descriptionTR", ""},
        {"symbolName", ""},
        {"tier", "custom"},
        {"aliases", nlohmann::json::array()},
        {"values", {{"dock.autohide", {{"type", "bool"}, {"boolValue", true}}}}},
    };
    const std::filesystem::path file = world.home() / "sly.json";
    world.writeFile(file, profile.dump());
    world.defaults({"write", "com.apple.screencapture", "type", "-string", name});

    std::vector<std::vector<std::string>> commands = {
        {"import-profile", file.string(), "--json"},
        {"profiles", "--json"},
        {"mode", "sly", "--json"},
        {"get", "screenshots.type", "--json"},
        {"audit", "--json"},
        {"set", "screenshots.type", name, "--json"},  // the error record quotes the value
        {name, "--json"},                             // an unknown command is quoted back
    };
    for (const auto& arguments : commands) {
        SCOPED_TRACE(arguments.front());
        const RunResult result = world.run(arguments);
        expectNoRawSteering(result.out);
        EXPECT_EQ(linesOf(result.out).size(), 1u) << result.out;
        EXPECT_NO_THROW((void)parseJSONLine(result.out)) << result.out;
    }
    EXPECT_THAT(world.run({"get", "screenshots.type", "--json"}).out,
                HasSubstr(R"(Sly\u007fx\u009bx\u009dx)"));

    // The export file holds the same text, escaped: importing it gives the name byte for byte.
    const RunResult exported = world.run({"export-profile", "sly"});
    ASSERT_EQ(exported.status, 0) << exported.err;
    expectNoRawSteering(exported.out);
    EXPECT_THAT(exported.out, HasSubstr(R"(\u2028x\u2029x)"));
    world.writeFile(world.home() / "again.json", exported.out);
    ASSERT_EQ(world.run({"import-profile", (world.home() / "again.json").string()}).status, 0);
    for (const nlohmann::json& stored : world.readDataFile("custom-profiles.json")) {
        EXPECT_EQ(stored.at("nameEN").get<std::string>(), name);
    }
    expectNoRawSteering(readFile(world.dataFolder() / "custom-profiles.json"));

    // A script's comment lines keep the bidirectional characters on the line, escaped.
    const RunResult script = world.run({"export-script", "sly"});
    ASSERT_EQ(script.status, 0) << script.err;
    expectNoRawSteering(script.out);
    EXPECT_THAT(script.out, HasSubstr(R"(\u202ax\u202ex\u2066x\u2069x)"));
}

}  // namespace
}  // namespace dovrel_cli_test
