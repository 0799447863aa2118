/*
 * Checks TweakURLCommand::parse against a table of URLs, each paired with the command it yields or
 * nullopt when it is rejected, and then checks command equality. The table fixes the grammar:
 * scheme and host match without regard to case, open, studio and an empty host all mean open,
 * query keys ignore case, and values are trimmed and lower-cased. Where a query value is given, it
 * takes precedence over the path segment.
 */
#include "dovrel/core/models/TweakURLCommand.h"

#include <gtest/gtest.h>

namespace dovrel {
namespace {

using Command = TweakURLCommand;

TEST(TweakURLCommandTest, ParsesTheGrammar) {
    struct Case {
        const char* url;
        std::optional<Command> expected;
    };
    // Edge cases: dovrel:profile/zen without slashes still opens; '+' stays literal; the fragment
    // is dropped; for profile a bare id key falls back to the path, only the first id key counts,
    // and an empty id= rejects; only the first non-empty path segment counts; category names must
    // match exactly apart from case, so perf rejects; any malformed or undecodable percent escape
    // rejects the whole URL.
    const Case cases[] = {
        {"dovrel://open", Command::open()},
        {"DOVREL://STUDIO", Command::open()},
        {"dovrel://", Command::open()},
        {"dovrel:profile/zen", Command::open()},
        {"dovrel://open?section=Audit", Command::open("audit")},
        {"dovrel://studio?SECTION=%20Profiles%20", Command::open("profiles")},
        {"dovrel://open?section=", Command::open()},
        {"dovrel://open?section=%20%0A", Command::open()},
        {"dovrel://open?section", Command::open()},
        {"dovrel://open/profiles", Command::open()},
        {"dovrel://?section=Snapshots", Command::open("snapshots")},
        {"dovrel://open?section=a+b", Command::open("a+b")},
        {"dovrel://open?section=Audit#ignored", Command::open("audit")},
        {"dovrel://profile/Pro-Performance", Command::applyProfile("pro-performance")},
        {"dovrel://profile?id=Zen", Command::applyProfile("zen")},
        {"dovrel://Profile?ID=%20Turbo%20", Command::applyProfile("turbo")},
        {"dovrel://profile/zen?id=turbo", Command::applyProfile("turbo")},
        {"dovrel://profile/zen?id", Command::applyProfile("zen")},
        {"dovrel://profile/zen?id&id=turbo", Command::applyProfile("zen")},
        {"dovrel://profile/zen?id=", std::nullopt},
        {"dovrel://profile", std::nullopt},
        {"dovrel://profile/", std::nullopt},
        {"dovrel://profile/a%20b", Command::applyProfile("a b")},
        {"dovrel://profile/%20Zen%20/other", Command::applyProfile("zen")},
        {"dovrel://profile//zen", Command::applyProfile("zen")},
        {"dovrel://profile/YAP%C4%B0MCI", Command::applyProfile("yapi\xCC\x87mci")},
        {"dovrel://profile/no-such-profile", Command::applyProfile("no-such-profile")},
        {"dovrel://category/Dock", Command::openCategory(TweakCategory::dock)},
        {"dovrel://category?name=MenuBar", Command::openCategory(TweakCategory::menubar)},
        {"dovrel://category/finder?name=dock", Command::openCategory(TweakCategory::dock)},
        {"dovrel://category/%20Performance", Command::openCategory(TweakCategory::performance)},
        {"dovrel://category/perf", std::nullopt},
        {"dovrel://category", std::nullopt},
        {"dovrel://category?name=", std::nullopt},
        {"dovrel://settings", std::nullopt},
        {"https://open", std::nullopt},
        {"https://example.com/profile?id=zen", std::nullopt},
        {"dovrelx://open", std::nullopt},
        {"dovrel", std::nullopt},
        {"//open", std::nullopt},
        {"dovrel://profile/%zz", std::nullopt},
        {"dovrel://profile/%FF", std::nullopt},
        {"dovrel://open?section=%", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Command::parse(c.url), c.expected) << c.url;
    }
}

TEST(TweakURLCommandTest, EqualityOfCommands) {
    // open() with no section differs from open(""), so the optional section compares presence as
    // well as content.
    EXPECT_NE(Command::open(), Command::open(""));
    EXPECT_NE(Command::open("audit"), Command::applyProfile("audit"));
    EXPECT_EQ(Command::openCategory(TweakCategory::apps),
              Command::openCategory(TweakCategory::apps));
    // Equality is case-sensitive; lower-casing happens only inside parse.
    EXPECT_NE(Command::applyProfile("zen"), Command::applyProfile("Zen"));
}

}  // namespace
}  // namespace dovrel
