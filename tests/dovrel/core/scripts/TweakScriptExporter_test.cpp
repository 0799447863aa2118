/*
 * Tests the script exporter by checking its quoting rule, the exact text of the generated bash
 * scripts, section and restart ordering, the rollback and snapshot wrappers, and how it handles
 * text that comes from outside. logicalLines splits a script the way bash reads it, and
 * expectOnlyOwnCommands then matches every logical line against the few command shapes the
 * exporter may write. The ScriptRunTest fixture puts recorder scripts for defaults and killall in
 * place and rewrites a script so it calls them. It then runs the script under bash with a fixed
 * environment and reads back each call from a NUL-separated log. SetUp must run before any helper
 * of the fixture, because fakes_ and work_ are only set there.
 */
#include "dovrel/core/scripts/TweakScriptExporter.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/models/ShellQuote.h"
#include "dovrel/core/store/TweakSnapshotStore.h"
#include "pelmkit/core/process/PelmProcessRunner.h"
#include "tests/support/ScopedTestHome.h"
#include "tests/support/TextFiles.h"

#include <pwd.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace dovrel {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Values = TweakScriptExporter::Values;

using test_support::linesOf;

// Builds a minimal descriptor whose title is "Title of <id>", so tests can predict the comment
// line above each command; restart defaults to none and currentHost to false, and every other
// field keeps its default.
TweakDescriptor descriptor(std::string id, TweakCategory category, std::string domain,
                           std::string key, TweakServiceTarget restart = TweakServiceTarget::none,
                           bool currentHost = false) {
    // id is copied, not moved, because designated initializers run in order and titleEN reads id
    // after .id has been set; a move would leave the title as just "Title of ".
    return TweakDescriptor{.id = id,
                           .category = category,
                           .titleEN = "Title of " + id,
                           .domain = std::move(domain),
                           .key = std::move(key),
                           .useCurrentHost = currentHost,
                           .restartTarget = restart};
}

// --- Shapes of the generated scripts ----------------------------------------------------------

// The script cut into what bash reads as lines: a line feed inside single quotes belongs to the
// quoted word, and a comment runs to the end of its physical line whatever it holds.
std::vector<std::string> logicalLines(const std::string& script) {
    // One entry per logical line, without its ending line feed.
    std::vector<std::string> lines;
    std::string current;
    // quoted is true inside single quotes; escaped is true right after a backslash outside quotes;
    // comment is true while the current logical line began with '#'.
    bool quoted = false;
    bool escaped = false;
    bool comment = false;
    for (char character : script) {
        // Whether a line is a comment is decided only at its first character, and not inside
        // quotes, so a '#' that follows a quoted line feed stays part of the quoted word.
        if (current.empty() && !quoted) {
            comment = character == '#';
        }
        // A backslash before a line feed joins the two physical lines, as bash line continuation
        // does; the line feed is kept in current.
        if (character == '\n' && !quoted && !escaped) {
            lines.push_back(current);
            current.clear();
            continue;
        }
        current += character;
        // Inside a comment, apostrophes and backslashes are plain text, so "it's" in a comment
        // does not open a quote that would swallow later lines.
        if (comment) {
            continue;
        }
        // The character after a backslash is consumed as-is; inside single quotes a backslash is
        // literal, as in bash, so only an unescaped apostrophe flips quoted.
        if (escaped) {
            escaped = false;
        } else if (!quoted && character == '\\') {
            escaped = true;
        } else if (character == '\'') {
            quoted = !quoted;
        }
    }
    // These record failures but still return the lines found so far; trailing text without a final
    // line feed is not returned.
    EXPECT_FALSE(quoted) << "a quote is left open";
    EXPECT_TRUE(current.empty()) << "the script does not end with a line feed";
    return lines;
}

// True for any C0 control byte (tab, CR and LF included), DEL, or the UTF-8 forms of U+2028,
// U+2029 and U+0085; for example "a\tb" is true because tab is 0x09.
bool holdsLineBreakingCharacter(const std::string& line) {
    for (std::size_t index = 0; index < line.size(); ++index) {
        const auto byte = static_cast<unsigned char>(line[index]);
        if (byte < 0x20 || byte == 0x7F) {
            return true;
        }
        // Checking the rest of the line at each index finds the multi-byte separators wherever
        // they start, not only on character boundaries.
        const std::string_view rest(line.data() + index, line.size() - index);
        if (rest.starts_with("\u2028") || rest.starts_with("\u2029") ||
            rest.starts_with("\u0085")) {
            return true;
        }
    }
    return false;
}

// Every line is a comment, empty, or one of the commands the exporter writes, with nothing but
// plain or single-quoted words where the outside values go.
void expectOnlyOwnCommands(const std::string& script) {
    // One shell word built only from the pieces shellQuote emits: unquoted safe characters, a
    // single-quoted run without apostrophes, or an escaped apostrophe, as in 'it'\''s'. '$',
    // backticks, spaces and semicolons can appear only inside quotes.
    const std::string word = R"((?:[A-Za-z0-9_@%+=:,./~-]|'[^']*'|\\')+)";
    // regex_match is used below, so each shape must cover the whole line, not just a prefix of it.
    const std::vector<std::regex> shapes = {
        std::regex("set -euo pipefail"),
        std::regex("/usr/bin/defaults (-currentHost )?write " + word + " " + word +
                   " -(bool|int|float|string) " + word),
        std::regex("/usr/bin/defaults (-currentHost )?delete " + word + " " + word +
                   R"( 2>/dev/null \|\| true)"),
        std::regex("/usr/bin/killall (Dock|Finder|SystemUIServer|cfprefsd)" +
                   std::string(R"( 2>/dev/null \|\| true)")),
        std::regex("echo " + word),
    };
    const std::vector<std::string> lines = logicalLines(script);
    ASSERT_FALSE(lines.empty());
    // The shebang is the first logical line of every exported script.
    EXPECT_EQ(lines.front(), "#!/usr/bin/env bash");
    for (const std::string& line : lines) {
        if (line.empty()) {
            continue;
        }
        // A comment line is allowed any text except characters that a viewer could show as a line
        // break, because the exporter is expected to flatten those.
        if (line.front() == '#') {
            EXPECT_FALSE(holdsLineBreakingCharacter(line)) << line;
            continue;
        }
        bool known = false;
        for (const std::regex& shape : shapes) {
            // A line counts as known as soon as one shape matches it; the short-circuit skips the
            // remaining regexes.
            known = known || std::regex_match(line, shape);
        }
        EXPECT_TRUE(known) << "not a command of the exporter: " << line;
    }
}

// Reads the user's home from the password database; for an unknown user it returns "~user"
// unchanged, which is what bash leaves when it cannot expand that tilde prefix.
std::string homeOf(const char* user) {
    const passwd* entry = ::getpwnam(user);
    return entry != nullptr ? entry->pw_dir : std::string("~") + user;
}

// --- Running scripts --------------------------------------------------------------------------

class ScriptRunTest : public ::testing::Test {
  protected:
    // One recorded call: the name the recorder printed and its arguments in order.
    struct Invocation {
        std::string program;
        std::vector<std::string> arguments;
        // The defaulted equality lets EXPECT_EQ compare whole calls; the stream operator brackets
        // each argument so empty arguments and trailing spaces show up in failure messages.
        friend bool operator==(const Invocation&, const Invocation&) = default;
        friend std::ostream& operator<<(std::ostream& out, const Invocation& invocation) {
            out << invocation.program;
            for (const std::string& argument : invocation.arguments) {
                out << " [" << argument << "]";
            }
            return out;
        }
    };
    // exitCode starts at -1 so a run whose result was never filled in cannot pass a check for 0.
    struct Run {
        int exitCode = -1;
        std::string output;
        std::vector<Invocation> invocations;
    };

    // Both folders sit under the scoped test home, so every run starts with an empty work_ and new
    // recorders.
    void SetUp() override {
        fakes_ = home_.root() / "fakes";
        work_ = home_.root() / "work";
        fs::create_directories(fakes_);
        fs::create_directories(work_);
        // NUL separators are used because arguments may hold line feeds, while bash can never pass
        // a NUL inside an argument.
        for (const char* program : {"defaults", "killall"}) {
            // Each call appends its name, its argument count and its arguments, NUL-separated.
            const fs::path fake = fakes_ / program;
            std::ofstream(fake) << "#!/bin/bash\n"
                                << "{ printf '%s\\0' " << program << " \"$#\"; "
                                << "for argument in \"$@\"; do printf '%s\\0' \"$argument\"; done; "
                                << "} >> \"$RECORD_LOG\"\n";
            // owner_all gives the execute bit that bash needs to run the recorder as a command.
            fs::permissions(fake, fs::perms::owner_all);
        }
    }

    // bash's own parser must accept the script.
    void expectSyntaxAccepted(const std::string& script) {
        // syntax.sh stays in work_; expectNothingElseRan counts it as one of the expected files.
        const fs::path file = work_ / "syntax.sh";
        std::ofstream(file, std::ios::binary) << script;
        const pelm::PelmProcessResult result =
            pelm::PelmProcessRunner::run("/bin/bash", {"-n", file.string()});
        EXPECT_EQ(result.exitCode, 0) << result.stderrBytes;
    }

    // Runs the script with its two programs swapped for the recorders. Only the command words the
    // exporter writes are swapped, so a value that smuggled in a command would run for real.
    Run runWithRecorders(const std::string& script) {
        // The script is rebuilt one logical line at a time, so a value holding a quoted line feed
        // keeps that line feed, and only real line starts are checked for a command word.
        std::string rewritten;
        for (const std::string& line : logicalLines(script)) {
            std::string swapped = line;
            // Only an exact "/usr/bin/defaults " or "/usr/bin/killall " prefix is replaced with
            // the quoted recorder path, and the rest of the line is copied byte for byte; after
            // one swap the line no longer starts with either prefix, so the other program is not
            // applied.
            for (const char* program : {"defaults", "killall"}) {
                const std::string real = std::string("/usr/bin/") + program + " ";
                if (swapped.starts_with(real)) {
                    swapped =
                        shellQuote((fakes_ / program).string()) + " " + swapped.substr(real.size());
                }
            }
            rewritten += swapped + "\n";
        }
        const fs::path file = work_ / "run.sh";
        const fs::path log = work_ / "calls.log";
        std::ofstream(file, std::ios::binary) << rewritten;
        // The log is truncated so calls from an earlier run in the same test are not read again,
        // and created so it can be read even when the script made no call.
        std::ofstream(log, std::ios::trunc).close();

        pelm::PelmProcessRunOptions options;
        options.workingDirectory = work_;
        // The environment is replaced rather than extended: HOME points at the test home so bash
        // expands ~ there, RECORD_LOG tells the recorders where to append, and work_ is the
        // working folder, so any stray file a value manages to create lands where
        // expectNothingElseRan sees it.
        options.environment = std::map<std::string, std::string>{{"PATH", "/usr/bin:/bin"},
                                                                 {"HOME", home_.home().string()},
                                                                 {"RECORD_LOG", log.string()}};
        const pelm::PelmProcessResult result =
            pelm::PelmProcessRunner::run("/bin/bash", {file.string()}, options);

        Run run{.exitCode = result.exitCode, .output = result.stdoutBytes, .invocations = {}};
        std::ifstream in(log, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), {});
        std::vector<std::string> fields;
        std::string field;
        // A field ends at each NUL; trailing bytes with no NUL after them are dropped.
        for (char character : bytes) {
            if (character == '\0') {
                fields.push_back(field);
                field.clear();
            } else {
                field += character;
            }
        }
        // Each record is a name, a count, then that many arguments; for example fields killall, 1,
        // Dock give Invocation{killall, [Dock]}, and index moves on by 3.
        for (std::size_t index = 0; index + 1 < fields.size();) {
            Invocation invocation{.program = fields[index], .arguments = {}};
            const std::size_t count = std::stoul(fields[index + 1]);
            invocation.arguments.assign(fields.begin() + static_cast<long>(index) + 2,
                                        fields.begin() + static_cast<long>(index + 2 + count));
            run.invocations.push_back(invocation);
            index += 2 + count;
        }
        return run;
    }

    // Nothing but the recorder's log and the scripts may appear in the working folder.
    void expectNothingElseRan() {
        // The names are sorted so the check does not depend on directory order; any extra entry,
        // such as a file made by a command hidden in a value, fails the match, and both scripts
        // must already have been written.
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(work_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        EXPECT_THAT(names, ElementsAre("calls.log", "run.sh", "syntax.sh"));
    }

    // Supplies root(), under which the test's folders are made, and home(), which becomes HOME for
    // the run.
    test_support::ScopedTestHome home_;
    fs::path fakes_;
    fs::path work_;
};

// --- Quoting ------------------------------------------------------------------------------------

TEST(TweakScriptExporterTest, ShellQuoteIsTheProjectsOneQuotingRule) {
    // Each case pairs a raw word with the exact text expected from quoting it.
    struct Case {
        const char* word;
        const char* quoted;
    };
    const Case cases[] = {
        {"", "''"},
        {"com.apple.dock", "com.apple.dock"},
        {"-0.5", "-0.5"},
        {"a b", "'a b'"},
        {"it's", "'it'\\''s'"},
        // Quoted, so that bash does not turn it into a home folder (see the screenshot folder
        // test for the one place where that expansion is wanted).
        {"~/Pictures", "'~/Pictures'"},
    };
    // The exporter's own shellQuote must equal the shared shellQuote for every case; for example
    // "it's" closes the quote, adds an escaped apostrophe and reopens, and an empty word becomes
    // '' so it still counts as one argument.
    for (const Case& c : cases) {
        EXPECT_EQ(TweakScriptExporter::shellQuote(c.word), c.quoted) << c.word;
        EXPECT_EQ(TweakScriptExporter::shellQuote(c.word), shellQuote(c.word));
    }
}

// --- Script layout ------------------------------------------------------------------------------

TEST(TweakScriptExporterTest, EmptyValuesGiveTheSevenLineFrame) {
    // With no values the script is the shebang, set -euo pipefail, a blank line, the title
    // comment, the generated-by comment, a blank line and the echo; "Done" is left unquoted
    // because it holds only safe characters.
    EXPECT_EQ(TweakScriptExporter::exportScript("T", std::nullopt, {}, {}, "Done"),
              "#!/usr/bin/env bash\n"
              "set -euo pipefail\n"
              "\n"
              "# T\n"
              "# Generated by Dovrel (Fennimor) — reversible macOS defaults script\n"
              "\n"
              "echo Done\n");
    // An empty subtitle gives the same script as no subtitle, so no empty "# " comment line is
    // written.
    EXPECT_EQ(TweakScriptExporter::exportScript("T", std::string(), {}, {}, "Done"),
              TweakScriptExporter::exportScript("T", std::nullopt, {}, {}, "Done"));
    // A present subtitle adds exactly one comment line right after the title.
    EXPECT_THAT(linesOf(TweakScriptExporter::exportScript("T", "S", {}, {}, "Done")),
                ElementsAre("#!/usr/bin/env bash", "set -euo pipefail", "", "# T", "# S",
                            "# Generated by Dovrel (Fennimor) — reversible macOS defaults script",
                            "", "echo Done"));
}

// Sections follow category order, with a count in each header; unset key-repeat becomes a delete
// that tolerates a missing key, the float keeps ".0", the screenshot folder keeps its bare tilde,
// each affected service is restarted once, and the echo text is quoted because it holds spaces.
TEST_F(ScriptRunTest, ProfileScriptGolden) {
    const TweakProfile profile = TweakProfile::make(
        "focus", "Focus", "Odak", std::nullopt, std::nullopt, std::nullopt, std::nullopt,
        "My focus setup", "Odak kurulumum", "star.fill", TweakProfileTier::custom, {},
        {{"dock.autohide", TweakValue::makeBool(true)},
         {"dock.autohide-delay", TweakValue::makeFloat(0.0)},
         {"finder.show-pathbar", TweakValue::makeBool(true)},
         {"screenshots.location", TweakValue::makeString("~/Pictures/Shots")},
         {"input.key-repeat", TweakValue::makeUnset()}});
    const std::string script = TweakScriptExporter::exportProfileScript(profile);
    EXPECT_EQ(script,
              "#!/usr/bin/env bash\n"
              "set -euo pipefail\n"
              "\n"
              "# Dovrel Profile — Focus (focus)\n"
              "# My focus setup\n"
              "# Generated by Dovrel (Fennimor) — reversible macOS defaults script\n"
              "\n"
              "# --- Dock (2) ---\n"
              "# Automatically Hide & Show Dock\n"
              "/usr/bin/defaults write com.apple.dock autohide -bool TRUE\n"
              "# Dock Auto-Hide Reveal Delay\n"
              "/usr/bin/defaults write com.apple.dock autohide-delay -float 0.0\n"
              "\n"
              "# --- Finder (1) ---\n"
              "# Show Finder Path Bar\n"
              "/usr/bin/defaults write com.apple.finder ShowPathbar -bool TRUE\n"
              "\n"
              "# --- Screenshots (1) ---\n"
              "# Screenshot Save Folder\n"
              "/usr/bin/defaults write com.apple.screencapture location -string ~/Pictures/Shots\n"
              "\n"
              "# --- Keyboard & Trackpad (1) ---\n"
              "# Key Repeat Interval\n"
              "/usr/bin/defaults delete NSGlobalDomain KeyRepeat 2>/dev/null || true\n"
              "\n"
              "# --- Restart Allowlisted macOS Services ---\n"
              "/usr/bin/killall Dock 2>/dev/null || true\n"
              "/usr/bin/killall Finder 2>/dev/null || true\n"
              "/usr/bin/killall SystemUIServer 2>/dev/null || true\n"
              "\n"
              "echo 'Done: applied Dovrel configuration cleanly.'\n");
    // After matching the golden text, the same script must parse under bash and pass the
    // command-shape check.
    expectSyntaxAccepted(script);
    expectOnlyOwnCommands(script);
}

// Every test tweak sits in the dock category, so each single-value script has the same section
// header line.
TEST(TweakScriptExporterTest, CommandLineOfEachValueKind) {
    const std::vector<TweakDescriptor> catalog = {
        descriptor("dock.size", TweakCategory::dock, "com.apple.dock", "tilesize"),
        descriptor("dock.flag", TweakCategory::dock, "com.apple.dock", "flag"),
        descriptor("dock.label", TweakCategory::dock, "com.apple.dock", "label"),
        descriptor("dock.speed", TweakCategory::dock, "com.apple.dock", "speed"),
        descriptor("dock.host", TweakCategory::dock, "NSGlobalDomain", "AppleFontSmoothing",
                   TweakServiceTarget::none, true),
        descriptor("dock.hostset", TweakCategory::dock, "NSGlobalDomain", "AppleFontSmoothing",
                   TweakServiceTarget::none, true),
        descriptor("dock.odd", TweakCategory::dock, "com.example.odd domain", "key with 'quote'"),
    };
    struct Case {
        const char* id;
        TweakValue value;
        const char* line;
    };
    // The cases cover each value kind: negative ints stay bare because '-' is a safe character, a
    // float of 2 is written as 2.0, an empty string becomes '', -currentHost goes before the verb,
    // and a domain or key with spaces or apostrophes is quoted.
    const Case cases[] = {
        {"dock.size", TweakValue::makeInt(48),
         "/usr/bin/defaults write com.apple.dock tilesize -int 48"},
        {"dock.size", TweakValue::makeInt(-2),
         "/usr/bin/defaults write com.apple.dock tilesize -int -2"},
        {"dock.flag", TweakValue::makeBool(false),
         "/usr/bin/defaults write com.apple.dock flag -bool FALSE"},
        {"dock.label", TweakValue::makeString(""),
         "/usr/bin/defaults write com.apple.dock label -string ''"},
        {"dock.label", TweakValue::makeString("a b"),
         "/usr/bin/defaults write com.apple.dock label -string 'a b'"},
        {"dock.label", TweakValue::makeString("~/x"),
         "/usr/bin/defaults write com.apple.dock label -string '~/x'"},
        {"dock.speed", TweakValue::makeFloat(0.25),
         "/usr/bin/defaults write com.apple.dock speed -float 0.25"},
        {"dock.speed", TweakValue::makeFloat(2),
         "/usr/bin/defaults write com.apple.dock speed -float 2.0"},
        {"dock.host", TweakValue::makeUnset(),
         "/usr/bin/defaults -currentHost delete NSGlobalDomain AppleFontSmoothing 2>/dev/null "
         "|| true"},
        {"dock.hostset", TweakValue::makeInt(0),
         "/usr/bin/defaults -currentHost write NSGlobalDomain AppleFontSmoothing -int 0"},
        {"dock.odd", TweakValue::makeBool(true),
         "/usr/bin/defaults write 'com.example.odd domain' 'key with '\\''quote'\\''' -bool TRUE"},
    };
    // Each script has 11 lines: six frame lines up to and including the blank after the
    // generated-by comment, then header, title comment and command at indexes 6, 7 and 8, then a
    // blank line and the echo.
    for (const Case& c : cases) {
        const std::vector<std::string> lines = linesOf(
            TweakScriptExporter::exportScript("T", std::nullopt, {{c.id, c.value}}, catalog, "D"));
        ASSERT_EQ(lines.size(), 11u) << c.line;
        EXPECT_EQ(lines[6], "# --- Dock (1) ---");
        EXPECT_EQ(lines[7], "# Title of " + std::string(c.id));
        EXPECT_EQ(lines[8], c.line);
    }
}

// The engine expands a leading tilde of the screenshot folder before writing it; the script
// leaves the same prefix to bash, on the machine that runs it, and quotes the rest.
TEST_F(ScriptRunTest, ScreenshotFolderKeepsItsTildeForBash) {
    struct Case {
        const char* folder;
        const char* word;
        std::string written;
    };
    // The expected folder is built from the same home that runWithRecorders passes as HOME, so
    // bash's tilde expansion can be compared exactly.
    const std::string home = home_.home().string();
    // A bare ~ or ~name prefix is left for bash and only the rest is quoted, as in ~/'My Shots';
    // forms such as ~- or ~$(id) are quoted as a whole, so bash writes them literally, and for
    // "~root/x" the expectation comes from homeOf.
    const Case cases[] = {
        {"~/Pictures/Shots", "~/Pictures/Shots", home + "/Pictures/Shots"},
        {"~/My Shots", "~/'My Shots'", home + "/My Shots"},
        {"~", "~", home},
        {"~/", "~/", home + "/"},
        {"~root/x", "~root/x", homeOf("root") + "/x"},
        {"~-/x", "'~-/x'", "~-/x"},
        {"~$(id)/x", "'~$(id)/x'", "~$(id)/x"},
        {"/tmp/a b", "'/tmp/a b'", "/tmp/a b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        const std::string script = TweakScriptExporter::exportScript(
            "T", std::nullopt, {{"screenshots.location", TweakValue::makeString(c.folder)}},
            TweakCatalog::allTweaks(), "D");
        // Index 8 is the command line, as in the single-value layout above.
        EXPECT_EQ(linesOf(script)[8],
                  "/usr/bin/defaults write com.apple.screencapture location -string " +
                      std::string(c.word));
        const Run run = runWithRecorders(script);
        EXPECT_EQ(run.exitCode, 0);
        // Exactly two calls are expected, the write and one restart, and the write must carry the
        // folder as bash expanded it.
        ASSERT_EQ(run.invocations.size(), 2u);
        EXPECT_EQ(
            run.invocations[0],
            (Invocation{"defaults",
                        {"write", "com.apple.screencapture", "location", "-string", c.written}}));
    }
}

// Sections follow category order (Dock, Finder, System) whatever the catalog order, and ids are
// sorted inside a section, so finder.a comes before finder.b.
TEST(TweakScriptExporterTest, SectionsFollowCategoryOrderWithIdsSorted) {
    const std::vector<TweakDescriptor> catalog = {
        descriptor("finder.b", TweakCategory::finder, "com.apple.finder", "B",
                   TweakServiceTarget::finder),
        descriptor("finder.a", TweakCategory::finder, "com.apple.finder", "A"),
        descriptor("dock.z", TweakCategory::dock, "com.apple.dock", "Z", TweakServiceTarget::dock),
        descriptor("system.x", TweakCategory::system, "NSGlobalDomain", "X"),
    };
    // The copy gains a guided-manual tweak whose cfprefsd restart must not appear, since such
    // tweaks are not written at all.
    std::vector<TweakDescriptor> withGuided = catalog;
    withGuided.push_back(descriptor("privacy.g", TweakCategory::privacy, "privacy.guided", "g"));
    withGuided.back().safetyLevel = TweakSafetyLevel::guidedManual;
    withGuided.back().restartTarget = TweakServiceTarget::cfprefsd;

    // unknown.id has no descriptor and is left out; privacy.g is left out for its safety level, so
    // the expected output has no privacy section and no cfprefsd line.
    const Values values = {
        {"system.x", TweakValue::makeBool(true)},   {"finder.b", TweakValue::makeBool(true)},
        {"unknown.id", TweakValue::makeBool(true)}, {"privacy.g", TweakValue::makeBool(true)},
        {"finder.a", TweakValue::makeUnset()},      {"dock.z", TweakValue::makeInt(1)}};
    EXPECT_THAT(
        linesOf(TweakScriptExporter::exportScript("T", std::nullopt, values, withGuided, "D")),
        ElementsAre("#!/usr/bin/env bash", "set -euo pipefail", "", "# T",
                    "# Generated by Dovrel (Fennimor) — reversible macOS defaults script", "",
                    "# --- Dock (1) ---", "# Title of dock.z",
                    "/usr/bin/defaults write com.apple.dock Z -int 1", "", "# --- Finder (2) ---",
                    "# Title of finder.a",
                    "/usr/bin/defaults delete com.apple.finder A 2>/dev/null || true",
                    "# Title of finder.b", "/usr/bin/defaults write com.apple.finder B -bool TRUE",
                    "", "# --- System & Panels (1) ---", "# Title of system.x",
                    "/usr/bin/defaults write NSGlobalDomain X -bool TRUE", "",
                    "# --- Restart Allowlisted macOS Services ---",
                    "/usr/bin/killall Dock 2>/dev/null || true",
                    "/usr/bin/killall Finder 2>/dev/null || true", "", "echo D"));
}

// The embedded NUL makes dock.a unwritable, so both its command and its Dock restart go, the
// header count drops to 1, and no restart block is left.
TEST(TweakScriptExporterTest, ATextNoArgumentCanCarryIsLeftOut) {
    // A profile stored before imports refused such texts: bash would end the word at the NUL and
    // write a shortened value, so the pair is left out with its restart.
    const std::vector<TweakDescriptor> catalog = {
        descriptor("dock.a", TweakCategory::dock, "com.apple.dock", "A", TweakServiceTarget::dock),
        descriptor("dock.b", TweakCategory::dock, "com.apple.dock", "B"),
    };
    // The length 8 is passed so the string keeps the NUL and the bytes after it instead of
    // stopping at "cut".
    const Values values = {{"dock.a", TweakValue::makeString(std::string("cut\0here", 8))},
                           {"dock.b", TweakValue::makeString("kept")}};
    const std::vector<std::string> lines =
        linesOf(TweakScriptExporter::exportScript("T", std::nullopt, values, catalog, "D"));
    // Index 6 skips the six frame lines before the first section.
    const std::vector<std::string> body(lines.begin() + 6, lines.end());
    EXPECT_THAT(body,
                ElementsAre("# --- Dock (1) ---", "# Title of dock.b",
                            "/usr/bin/defaults write com.apple.dock B -string kept", "", "echo D"));
}

// Five services are asked for, dock twice and one with none, but the block lists each allowed
// service once in a fixed order: Dock, Finder, SystemUIServer, cfprefsd.
TEST(TweakScriptExporterTest, RestartBlockListsEachAllowedServiceOnceByName) {
    const std::vector<TweakDescriptor> catalog = {
        descriptor("dock.a", TweakCategory::dock, "d", "a", TweakServiceTarget::cfprefsd),
        descriptor("dock.b", TweakCategory::dock, "d", "b", TweakServiceTarget::systemUIServer),
        descriptor("dock.c", TweakCategory::dock, "d", "c", TweakServiceTarget::finder),
        descriptor("dock.d", TweakCategory::dock, "d", "d", TweakServiceTarget::dock),
        descriptor("dock.e", TweakCategory::dock, "d", "e", TweakServiceTarget::dock),
        descriptor("dock.f", TweakCategory::dock, "d", "f"),
    };
    Values values;
    for (const TweakDescriptor& tweak : catalog) {
        values[tweak.id] = TweakValue::makeUnset();  // deletes restart their services too
    }
    const std::vector<std::string> lines =
        linesOf(TweakScriptExporter::exportScript("T", std::nullopt, values, catalog, "D"));
    // The last seven lines are the restart header, four killall lines, the blank and the echo.
    const std::vector<std::string> tail(lines.end() - 7, lines.end());
    EXPECT_THAT(tail, ElementsAre("# --- Restart Allowlisted macOS Services ---",
                                  "/usr/bin/killall Dock 2>/dev/null || true",
                                  "/usr/bin/killall Finder 2>/dev/null || true",
                                  "/usr/bin/killall SystemUIServer 2>/dev/null || true",
                                  "/usr/bin/killall cfprefsd 2>/dev/null || true", "", "echo D"));

    // With only a tweak whose restart target is none, no restart block is written, and the write
    // is followed directly by the blank line and the echo.
    const std::vector<std::string> quiet = linesOf(TweakScriptExporter::exportScript(
        "T", std::nullopt, {{"dock.f", TweakValue::makeBool(true)}}, catalog, "D"));
    const std::vector<std::string> quietTail(quiet.end() - 3, quiet.end());
    EXPECT_THAT(quietTail, ElementsAre("/usr/bin/defaults write d f -bool TRUE", "", "echo D"));
}

// --- Wrappers
// -------------------------------------------------------------------------------------

TEST(TweakScriptExporterTest, ProfileRollbackTakesBaselineThenMacOSDefaults) {
    // Three of the profile's ids are in the catalog; not.in-catalog is not counted in the "Reverts
    // 3 tweaks" headers below.
    const TweakProfile profile =
        TweakProfile::make("focus", "Focus", "Odak", std::nullopt, std::nullopt, std::nullopt,
                           std::nullopt, "d", "d", "star.fill", TweakProfileTier::custom, {},
                           {{"dock.autohide", TweakValue::makeBool(true)},
                            {"dock.tilesize", TweakValue::makeInt(30)},
                            {"finder.show-pathbar", TweakValue::makeBool(true)},
                            {"not.in-catalog", TweakValue::makeBool(true)}});
    const std::vector<TweakDescriptor>& catalog = TweakCatalog::allTweaks();
    // The pathbar's factory default is read from the catalog so the expected TRUE or FALSE follows
    // the catalog rather than a fixed guess.
    const TweakDescriptor& pathbar = *TweakCatalog::tweak("finder.show-pathbar");

    // With no baseline every counted tweak goes to its factory default, and the profile id in the
    // echo is quoted with the '\'' form.
    const std::string none = TweakScriptExporter::exportProfileRollbackScript(profile, {}, catalog);
    EXPECT_EQ(linesOf(none)[3], "# Dovrel Rollback Script — Focus (focus)");
    EXPECT_EQ(linesOf(none)[4], "# Reverts 3 tweaks cleanly to macOS factory defaults");
    EXPECT_EQ(linesOf(none).back(),
              R"(echo 'Done: rolled back Dovrel profile '\''focus'\'' cleanly.')");

    // Two of the profile's tweaks have baseline values; input.key-repeat is in the baseline but
    // not in the profile, so it must not be written.
    const Values baseline = {{"dock.autohide", TweakValue::makeUnset()},
                             {"dock.tilesize", TweakValue::makeInt(64)},
                             {"input.key-repeat", TweakValue::makeInt(6)}};
    const std::string some =
        TweakScriptExporter::exportProfileRollbackScript(profile, baseline, catalog);
    // The counts split 3 as 2 from the baseline plus 1 to the factory default (the pathbar).
    EXPECT_EQ(linesOf(some)[4],
              "# Reverts 3 tweaks (2 from captured pre-Dovrel baseline, 1 to macOS factory "
              "defaults)");
    // The baseline's values, never the profile's; an unset baseline deletes the key again.
    EXPECT_THAT(some, HasSubstr("\n/usr/bin/defaults delete com.apple.dock autohide "
                                "2>/dev/null || true\n"));
    EXPECT_THAT(some, HasSubstr("\n/usr/bin/defaults write com.apple.dock tilesize -int 64\n"));
    EXPECT_THAT(
        some,
        HasSubstr("\n/usr/bin/defaults write com.apple.finder ShowPathbar -bool " +
                  std::string(*pathbar.macOSDefaultValue.boolValue() ? "TRUE" : "FALSE") + "\n"));
    // Baseline entries outside the profile produce no command at all.
    EXPECT_THAT(some, ::testing::Not(HasSubstr("KeyRepeat")));
}

// The "2 keys" in the title counts both baseline entries, the unknown id included.
TEST(TweakScriptExporterTest, BaselineAndSnapshotTitles) {
    const Values baseline = {{"dock.tilesize", TweakValue::makeInt(64)},
                             {"unknown.id", TweakValue::makeInt(1)}};
    const std::vector<std::string> lines = linesOf(
        TweakScriptExporter::exportBaselineRollbackScript(baseline, TweakCatalog::allTweaks()));
    EXPECT_EQ(lines[3], "# Dovrel Full Original Baseline Rollback (2 keys)");
    EXPECT_EQ(lines[4],
              "# Restores every macOS default modified by Dovrel back to its pre-modification "
              "value");
    EXPECT_EQ(lines.back(), "echo 'Done: restored pre-Dovrel macOS baseline cleanly.'");

    TweakSnapshot snapshot{.id = Uuid(),
                           .name = "Before trip",
                           .createdAt = {},
                           .notes = {},
                           .entries = {{"dock.tilesize", TweakValue::makeInt(64)}}};
    // With no notes, the snapshot's subtitle is the fixed "Captured macOS defaults state" text.
    EXPECT_EQ(linesOf(TweakScriptExporter::exportSnapshotScript(snapshot))[4],
              "# Captured macOS defaults state");
    // Empty notes give no subtitle line at all, so the generated-by comment moves up to index 4.
    snapshot.notes = "";
    EXPECT_EQ(linesOf(TweakScriptExporter::exportSnapshotScript(snapshot))[4],
              "# Generated by Dovrel (Fennimor) — reversible macOS defaults script");
    // Non-empty notes become the subtitle, and the snapshot's name goes into the title.
    snapshot.notes = "packed";
    const std::vector<std::string> noted =
        linesOf(TweakScriptExporter::exportSnapshotScript(snapshot));
    EXPECT_EQ(noted[3], "# Dovrel Snapshot — Before trip");
    EXPECT_EQ(noted[4], "# packed");
    EXPECT_EQ(noted.back(), "echo 'Done: applied Dovrel configuration cleanly.'");
}

// --- Outside text
// ---------------------------------------------------------------------------------

const std::string kHostileText =
    "Nice $(touch pwned-subst) `touch pwned-tick` 'q' \"dq\" \\ ; touch pwned-semi\n"
    "touch pwned-lf\r\ntouch pwned-crlf\u2028touch pwned-ls\u2029touch pwned-ps\u0085touch "
    "pwned-nel\x0btouch pwned-vt\x1b[31m\x7f | bash &";

// The same outside text is used as title, subtitle and echo text; each control or separator
// character, counting a multi-byte separator as one, becomes one space, so "\r\n" leaves two
// spaces and ESC "[31m" leaves " [31m".
TEST(TweakScriptExporterTest, CommentTextStaysOnItsLine) {
    const std::string script =
        TweakScriptExporter::exportScript(kHostileText, kHostileText, {}, {}, kHostileText);
    const std::vector<std::string> lines = logicalLines(script);
    // Eight logical lines means no line feed inside the text started a new line or a command.
    ASSERT_EQ(lines.size(), 8u);  // the frame's seven lines and the subtitle
    EXPECT_EQ(lines[3],
              "# Nice $(touch pwned-subst) `touch pwned-tick` 'q' \"dq\" \\ ; touch pwned-semi "
              "touch pwned-lf  touch pwned-crlf touch pwned-ls touch pwned-ps touch pwned-nel "
              "touch pwned-vt [31m  | bash &");
    // The subtitle goes through the same flattening as the title.
    EXPECT_EQ(lines[4], lines[3]);
    expectOnlyOwnCommands(script);
}

// The profile passes through the store's JSON import first, so the exporter sees the values
// exactly as an imported profile would hold them.
TEST_F(ScriptRunTest, HostileImportedProfileRunsOnlyItsOwnCommands) {
    TweakProfile outside = TweakProfile::make(
        "evil", "Evil " + kHostileText, "Kötü", std::nullopt, std::nullopt, std::nullopt,
        std::nullopt, kHostileText, kHostileText, "star.fill", TweakProfileTier::custom, {},
        {{"screenshots.name", TweakValue::makeString(kHostileText)},
         {"screenshots.location", TweakValue::makeString("~/Shots " + kHostileText)},
         {"developer.simulator-screenshot-dir",
          TweakValue::makeString("/tmp/it's \"here\"\n$HOME")},
         {"dock.autohide", TweakValue::makeBool(true)}});
    // The store lives outside work_, so its files do not count against expectNothingElseRan.
    TweakSnapshotStore store(home_.root() / "store");
    const TweakProfile profile =
        store.importCustomProfileData(nlohmann::json(outside).dump(), TweakCatalog::allTweaks());
    // Every value must survive import, and the line feed in the description must still be there,
    // or the test would not exercise the exporter's flattening.
    ASSERT_EQ(profile.values.size(), outside.values.size()) << "the import kept every value";
    ASSERT_THAT(profile.descriptionEN, HasSubstr("\n"));

    // Each expected write is built from the value's own type flag and CLI argument, so the
    // recorded arguments must match the raw text exactly.
    std::vector<std::vector<std::string>> expectedWrites;
    for (const auto& [id, value] : profile.values) {
        const TweakDescriptor& tweak = *TweakCatalog::tweak(id);
        std::string argument = *value.defaultsCLIArgument();
        if (id == "screenshots.location") {
            // bash expands the leading tilde of the location, so "~/Shots ..." is expected as the
            // test home followed by "/Shots ...".
            argument = home_.home().string() + argument.substr(1);
        }
        expectedWrites.push_back(
            {"write", tweak.domain, tweak.key, *value.defaultsTypeFlag(), argument});
    }

    // The script must parse, match only the exporter's command shapes, exit 0 and print only the
    // done message.
    const std::string script = TweakScriptExporter::exportProfileScript(profile);
    expectSyntaxAccepted(script);
    expectOnlyOwnCommands(script);
    const Run run = runWithRecorders(script);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.output, "Done: applied Dovrel configuration cleanly.\n");
    std::vector<std::vector<std::string>> writes;
    std::vector<std::string> restarted;
    for (const Invocation& invocation : run.invocations) {
        if (invocation.program == "defaults") {
            writes.push_back(invocation.arguments);
        } else {
            restarted.push_back(invocation.arguments.at(0));
        }
    }
    // Both lists are sorted because the script's category order need not match the order of the
    // profile's values.
    std::sort(writes.begin(), writes.end());
    std::sort(expectedWrites.begin(), expectedWrites.end());
    EXPECT_EQ(writes, expectedWrites);
    // The four values restart only Dock and SystemUIServer, each once.
    EXPECT_THAT(restarted, ElementsAre("Dock", "SystemUIServer"));
    // No file made by an injected command may appear in work_.
    expectNothingElseRan();
}

// The profile id holds an apostrophe, a line feed and '#', so the rollback's echo must keep all of
// them inside one quoted word.
TEST_F(ScriptRunTest, HostileNamesInRollbackAndSnapshotScriptsStayInert) {
    const TweakProfile profile = TweakProfile::make(
        "x'; touch pwned-id\n#", kHostileText, kHostileText, std::nullopt, std::nullopt,
        std::nullopt, std::nullopt, kHostileText, kHostileText, "star.fill",
        TweakProfileTier::custom, {}, {{"screenshots.name", TweakValue::makeString("a")}});
    // Each wrapper writes the baseline's text, not the profile's "a", for screenshots.name.
    const Values baseline = {{"screenshots.name", TweakValue::makeString(kHostileText)}};
    const TweakSnapshot snapshot{.id = Uuid(),
                                 .name = kHostileText,
                                 .createdAt = {},
                                 .notes = kHostileText,
                                 .entries = baseline};
    struct Case {
        const char* name;
        std::string script;
        std::string echoed;
    };
    // All three scripts are built before the loop, and each case pairs its script with the exact
    // stdout expected from the run.
    const Case cases[] = {
        {"profile rollback",
         TweakScriptExporter::exportProfileRollbackScript(profile, baseline,
                                                          TweakCatalog::allTweaks()),
         "Done: rolled back Dovrel profile '" + profile.id + "' cleanly.\n"},
        {"baseline rollback",
         TweakScriptExporter::exportBaselineRollbackScript(baseline, TweakCatalog::allTweaks()),
         "Done: restored pre-Dovrel macOS baseline cleanly.\n"},
        {"snapshot", TweakScriptExporter::exportSnapshotScript(snapshot),
         "Done: applied Dovrel configuration cleanly.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectSyntaxAccepted(c.script);
        expectOnlyOwnCommands(c.script);
        const Run run = runWithRecorders(c.script);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.output, c.echoed);
        // The write must carry the outside text byte for byte, and the only other call is the
        // SystemUIServer restart.
        ASSERT_EQ(run.invocations.size(), 2u);
        EXPECT_EQ(
            run.invocations[0],
            (Invocation{"defaults",
                        {"write", "com.apple.screencapture", "name", "-string", kHostileText}}));
        EXPECT_EQ(run.invocations[1], (Invocation{"killall", {"SystemUIServer"}}));
        expectNothingElseRan();
    }
}

}  // namespace
}  // namespace dovrel
