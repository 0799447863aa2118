// The audit command, run as a user runs it. The expected report is computed by the audit service
// from the same values the tool reads, so the tests pin the command's output and its fix road.
#include "tests/dovrel/cli/CliWorld.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/audit/TweakAuditService.h"

#include <sys/stat.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace dovrel_cli_test {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// The report of a Mac on which no tweak has been set: every value is the macOS default.
dovrel::TweakAuditReport freshReport(bool includeProtected) {
    return dovrel::TweakAuditService::evaluate({}, dovrel::TweakCatalog::allTweaks(),
                                               includeProtected, std::chrono::system_clock::now());
}

std::string expectedText(const dovrel::TweakAuditReport& report,
                         const std::string& unreadReason = "") {
    const auto actionable = report.actionableFindings();
    std::string text = "Dovrel Health Audit: " + std::to_string(report.overallScore) +
                       "/100 (Grade " + std::string(dovrel::rawValue(report.grade)) + ") — " +
                       std::to_string(report.passedCount()) + "/" +
                       std::to_string(report.totalCount()) + " passed, " +
                       std::to_string(actionable.size()) + " suggestion(s).\n";
    for (const auto& pillar : report.pillarReports) {
        text += "  [" + std::string(dovrel::rawValue(pillar.pillar)) + "] ";
        text += pillar.hasScore()
                    ? std::to_string(pillar.score) + "/100 (" + std::to_string(pillar.passedCount) +
                          "/" + std::to_string(pillar.totalCount) + " passed)\n"
                    : "no score (" + std::to_string(pillar.unreadCount) +
                          " tweak(s) could not be read)\n";
    }
    if (report.unreadCount() > 0) {
        text += "Could not read " + std::to_string(report.unreadCount()) +
                " tweak(s); they are left out of the score: " + unreadReason + "\n";
    }
    if (!actionable.empty()) {
        text += "Actionable suggestions:\n";
        for (const auto& finding : actionable) {
            text += "  - [" + std::string(dovrel::titleEN(finding.impact())) + "] " + finding.id() +
                    ": " + finding.currentValue.compactDisplay() + " -> " +
                    finding.recommendedValue().compactDisplay() + "\n";
        }
    }
    return text;
}

class CliAuditTest : public ::testing::Test {
  protected:
    // Puts a script in front of the `defaults` stand-in: `lines` run first and may answer in its
    // place; whatever they let through reaches the stand-in.
    void wrapDefaults(const std::string& name, const std::string& lines) {
        const std::filesystem::path script = world.home() / name;
        world.writeFile(script,
                        "#!/bin/sh\n" + lines + "exec '" + defaultsStandinPath() + "' \"$@\"\n");
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        world.setEnvironment("DOVREL_DEFAULTS_EXECUTABLE", script.string());
    }

    CliWorld world;
};

TEST_F(CliAuditTest, ReportsTheAuditOfTheLiveValues) {
    world.recordRestarts();
    const dovrel::TweakAuditReport expected = freshReport(false);
    ASSERT_FALSE(expected.actionableFindings().empty());
    RunResult result = world.run({"audit"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expectedText(expected));
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.dataChanged, 0);

    result = world.run({"HEALTH", "--json", "--restart", "--unknown"});
    EXPECT_EQ(result.status, 0) << result.err;
    const nlohmann::json payload = parseJSONLine(result.out);
    EXPECT_EQ(payload["overallScore"], expected.overallScore);
    EXPECT_EQ(payload["grade"], std::string(dovrel::rawValue(expected.grade)));
    EXPECT_EQ(payload["passedCount"], expected.passedCount());
    EXPECT_EQ(payload["totalCount"], expected.totalCount());
    EXPECT_EQ(payload["appliedCount"], 0);
    EXPECT_EQ(payload["summary"], linesOf(expectedText(expected)).front());
    ASSERT_EQ(payload["pillars"].size(), 4u);
    EXPECT_EQ(payload["pillars"][0],
              (nlohmann::json{{"passed", expected.pillarReports[0].passedCount},
                              {"pillar", "speed"},
                              {"score", expected.pillarReports[0].score},
                              {"total", expected.pillarReports[0].totalCount}}));
    const auto actionable = expected.actionableFindings();
    ASSERT_EQ(payload["actionable"].size(), actionable.size());
    const auto& first = actionable.front();
    // An absent value is shown as the macOS default the audit judged, never as "Default".
    EXPECT_EQ(payload["actionable"][0],
              (nlohmann::json{{"current", first.currentValue.compactDisplay()},
                              {"id", first.id()},
                              {"impact", std::string(dovrel::titleEN(first.impact()))},
                              {"passed", false},
                              {"pillar", std::string(dovrel::rawValue(first.pillar()))},
                              {"recommended", first.recommendedValue().compactDisplay()}}));
    EXPECT_NE(first.currentValue.compactDisplay(), "Default");
    // --restart without --apply restarts nothing.
    EXPECT_TRUE(world.restarts().empty());
    EXPECT_EQ(result.dataChanged, 0);
}

TEST_F(CliAuditTest, ApplyWritesEveryFixOnceAndReportsTheStateAfterIt) {
    world.recordRestarts();
    const std::size_t fixes = freshReport(false).actionableFindings().size();
    RunResult result = world.run({"audit", "--apply", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    nlohmann::json payload = parseJSONLine(result.out);
    EXPECT_EQ(payload["appliedCount"], fixes);
    EXPECT_EQ(payload["actionable"], nlohmann::json::array());
    EXPECT_EQ(payload["passedCount"], payload["totalCount"]);
    EXPECT_EQ(result.dataChanged, 1);
    EXPECT_TRUE(world.restarts().empty());
    const nlohmann::json history = world.readDataFile("history.json");
    EXPECT_EQ(history.size(), fixes);
    for (const auto& record : history) {
        EXPECT_EQ(record["source"], "cli-audit");
    }

    // Nothing left to fix: nothing written, nothing posted, and no suggestion lines.
    result = world.run({"audit", "--apply", "--restart"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out, HasSubstr(" 0 suggestion(s).\n"));
    EXPECT_THAT(result.out, ::testing::Not(HasSubstr("Actionable suggestions:")));
    EXPECT_EQ(linesOf(result.out).size(), 5u);
    EXPECT_EQ(result.dataChanged, 0);
    EXPECT_EQ(world.readDataFile("history.json").size(), fixes);
    EXPECT_TRUE(world.restarts().empty());
}

TEST_F(CliAuditTest, ApplyWithRestartRestartsTheAffectedServices) {
    world.recordRestarts();
    const RunResult result = world.run({"audit", "--apply", "--restart"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(world.restarts().empty());
    EXPECT_EQ(result.dataChanged, 1);
}

// Protected application containers are audited only when asked; without Full Disk Access their
// values cannot be read and count as macOS defaults.
TEST_F(CliAuditTest, IncludeProtectedWidensTheAudit) {
    const RunResult narrow = world.run({"audit", "--json"});
    world.setEnvironment("DOVREL_FULL_DISK_ACCESS", "1");
    world.defaults({"write", "com.apple.Safari", "IncludeDevelopMenu", "-bool", "true"});
    const RunResult wide = world.run({"audit", "--json", "--include-protected"});
    ASSERT_EQ(wide.status, 0) << wide.err;
    EXPECT_EQ(parseJSONLine(narrow.out)["totalCount"], freshReport(false).totalCount());
    EXPECT_EQ(parseJSONLine(wide.out)["totalCount"], freshReport(true).totalCount());
    EXPECT_GT(freshReport(true).totalCount(), freshReport(false).totalCount());
}

// A `defaults` that dies on every read of the Dock's domain: its tweaks cannot be read, so the
// audit leaves them out and says how many, instead of judging them as macOS defaults; the fixes
// never touch them. A full reading prints no such line or field.
TEST_F(CliAuditTest, UnreadTweaksAreLeftOutOfTheScoreAndNamed) {
    RunResult result = world.run({"audit", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_FALSE(parseJSONLine(result.out).contains("unreadCount"));
    EXPECT_FALSE(parseJSONLine(result.out).contains("unread"));

    wrapDefaults("defaults-crashing-on-dock",
                 "case \"$*\" in 'read com.apple.dock '*|'export com.apple.dock '*)\n"
                 "  kill -KILL $$;;\n"
                 "esac\n");
    std::set<std::string> dockTweaks;
    for (const dovrel::TweakDescriptor& tweak : dovrel::TweakCatalog::allTweaks()) {
        if (tweak.domain == "com.apple.dock") {
            dockTweaks.insert(tweak.id);
        }
    }
    const dovrel::TweakAuditReport expected = dovrel::TweakAuditService::evaluate(
        {}, dovrel::TweakCatalog::allTweaks(), false, std::chrono::system_clock::now(), dockTweaks);
    ASSERT_GT(expected.unreadCount(), 0);

    result = world.run({"audit", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const std::string reason = parseJSONLine(result.out)["unreadReason"].get<std::string>();
    EXPECT_THAT(reason, HasSubstr("defaults"));

    result = world.run({"audit"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.out, expectedText(expected, reason));
    EXPECT_THAT(result.out,
                HasSubstr("\nCould not read " + std::to_string(expected.unreadCount()) +
                          " tweak(s); they are left out of the score: " + reason + "\n"));

    result = world.run({"audit", "--apply", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const nlohmann::json payload = parseJSONLine(result.out);
    EXPECT_EQ(payload["appliedCount"], expected.actionableFindings().size());
    EXPECT_EQ(payload["totalCount"], expected.totalCount());
    EXPECT_EQ(payload["passedCount"], expected.totalCount());
    EXPECT_EQ(payload["unreadCount"], expected.unreadCount());
    EXPECT_EQ(payload["unread"], nlohmann::json(expected.unreadTweakIds));
    for (const auto& record : world.readDataFile("history.json")) {
        EXPECT_FALSE(dockTweaks.contains(record["tweakId"].get<std::string>()))
            << record["tweakId"];
    }
}

// Without Full Disk Access the protected checks asked for cannot be read: they count in no
// pillar, so every pillar reads as it does when they are not asked for, also after the fixes
// (each pillar then full marks, never 0 with every check passed). The text says why they went
// unread, as the JSON does.
TEST_F(CliAuditTest, ProtectedChecksThatCannotBeReadCountInNoPillar) {
    const dovrel::TweakAuditReport readable = freshReport(false);
    const int protectedChecks = freshReport(true).totalCount() - readable.totalCount();
    ASSERT_GT(protectedChecks, 0);

    RunResult result = world.run({"audit", "--include-protected", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    nlohmann::json payload = parseJSONLine(result.out);
    EXPECT_EQ(payload["unreadCount"], protectedChecks);
    ASSERT_EQ(payload["pillars"].size(), readable.pillarReports.size());
    for (std::size_t index = 0; index < readable.pillarReports.size(); ++index) {
        const dovrel::TweakAuditPillarReport& pillar = readable.pillarReports[index];
        SCOPED_TRACE(std::string(pillar.id()));
        EXPECT_EQ(payload["pillars"][index], (nlohmann::json{{"passed", pillar.passedCount},
                                                             {"pillar", std::string(pillar.id())},
                                                             {"score", pillar.score},
                                                             {"total", pillar.totalCount}}));
    }
    const std::string reason = payload["unreadReason"].get<std::string>();
    EXPECT_FALSE(reason.empty());

    result = world.run({"audit", "--include-protected"});
    ASSERT_EQ(result.status, 0) << result.err;
    EXPECT_THAT(result.out,
                HasSubstr("\nCould not read " + std::to_string(protectedChecks) +
                          " tweak(s); they are left out of the score: " + reason + "\n"));

    result = world.run({"audit", "--include-protected", "--apply", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    payload = parseJSONLine(result.out);
    EXPECT_EQ(payload["overallScore"], 100);
    for (const nlohmann::json& pillar : payload["pillars"]) {
        SCOPED_TRACE(pillar.dump());
        EXPECT_GT(pillar["total"], 0);
        EXPECT_EQ(pillar["passed"], pillar["total"]);
        EXPECT_EQ(pillar["score"], 100);
    }
}

// With no readable value there is nothing to score: no `defaults` program at all, or a `defaults`
// that dies on every read. The command says it could not read, names the cause, fixes nothing
// and fails, instead of calling the Mac perfect (100/100, grade S).
TEST_F(CliAuditTest, WithoutAReadableValueThereIsNoScoreAndTheCommandFails) {
    std::set<std::string> everyTweak;
    for (const dovrel::TweakDescriptor& tweak : dovrel::TweakCatalog::allTweaks()) {
        everyTweak.insert(tweak.id);
    }
    const dovrel::TweakAuditReport expected = dovrel::TweakAuditService::evaluate(
        {}, dovrel::TweakCatalog::allTweaks(), false, std::chrono::system_clock::now(), everyTweak);
    ASSERT_GT(expected.unreadCount(), 0);
    const std::string failure = "Error: Could not read any of the " +
                                std::to_string(expected.unreadCount()) +
                                " tweak(s) the audit checks, so there is no score: ";
    const std::string missing = (world.home() / "no-such-defaults").string();
    struct Case {
        const char* name;
        std::function<void()> arrange;
        std::string cause;  // what the message names
    };
    const Case cases[] = {
        {"no defaults program",
         [&] { world.setEnvironment("DOVREL_DEFAULTS_EXECUTABLE", missing); }, missing},
        {"every read dies",
         [&] {
             wrapDefaults("defaults-dying-on-reads",
                          "case \"$1\" in read|export) kill -KILL $$;; esac\n");
         },
         "defaults"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.arrange();

        RunResult result = world.run({"audit"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_THAT(result.err, StartsWith(failure));
        EXPECT_THAT(result.err, HasSubstr(c.cause));

        result = world.run({"audit", "--json"});
        EXPECT_EQ(result.status, 1);
        const nlohmann::json payload = parseJSONLine(result.out);
        EXPECT_EQ(payload["ok"], false);
        EXPECT_THAT(payload["error"].get<std::string>(), StartsWith(failure.substr(7)));

        result = world.run({"audit", "--apply"});
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.dataChanged, 0);
        EXPECT_FALSE(std::filesystem::exists(world.dataFolder() / "history.json"));
    }
}

// A FIFO in place of a domain's file is nobody's preferences: its tweaks are unread (not unset),
// and nothing waits for a writer that never comes.
TEST_F(CliAuditTest, AFifoInPlaceOfADomainIsUnreadAndHoldsNothingUp) {
    const std::filesystem::path fifo = world.preferences() / "com.apple.dock.plist";
    std::filesystem::create_directories(world.preferences());
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::set<std::string> dockTweaks;
    for (const dovrel::TweakDescriptor& tweak : dovrel::TweakCatalog::allTweaks()) {
        if (tweak.domain == "com.apple.dock" && !tweak.useCurrentHost) {
            dockTweaks.insert(tweak.id);
        }
    }
    const dovrel::TweakAuditReport expected = dovrel::TweakAuditService::evaluate(
        {}, dovrel::TweakCatalog::allTweaks(), false, std::chrono::system_clock::now(), dockTweaks);
    ASSERT_GT(expected.unreadCount(), 0);

    auto audit = world.start({"audit", "--json"});
    const test_support::ProcessResult ended = audit->waitWithin(std::chrono::seconds(120));
    ASSERT_FALSE(ended.timedOut) << "a read waited on the FIFO";
    ASSERT_EQ(ended.exitStatus, 0) << ended.err;
    const nlohmann::json payload = parseJSONLine(ended.out);
    EXPECT_EQ(payload["unreadCount"], expected.unreadCount());
    EXPECT_EQ(payload["unread"], nlohmann::json(expected.unreadTweakIds));
    EXPECT_THAT(payload["unreadReason"].get<std::string>(), HasSubstr("Not a regular file"));
    EXPECT_EQ(payload["totalCount"], expected.totalCount());

    const RunResult get = world.run({"get", "dock.autohide"});
    EXPECT_EQ(get.status, 1);
    EXPECT_THAT(get.err, HasSubstr("Not a regular file"));
    EXPECT_TRUE(std::filesystem::is_fifo(fifo)) << "left as it is";
}

// A batch that fails leaves the command with status 1, no result and no signal.
TEST_F(CliAuditTest, FailedFixBatchIsARuntimeFailure) {
    wrapDefaults("defaults-refusing-writes",
                 "case \"$1\" in write|delete) echo 'disk on fire' >&2; exit 1;; esac\n");

    RunResult result = world.run({"audit", "--apply"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_THAT(result.err, StartsWith("Error: "));
    EXPECT_THAT(result.err, HasSubstr("disk on fire"));
    EXPECT_EQ(result.dataChanged, 0);

    result = world.run({"audit", "--apply", "--json"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(parseJSONLine(result.out)["ok"], false);
}

}  // namespace
}  // namespace dovrel_cli_test
