/*
 * Tests the bridge that turns a suite command envelope into a command line for a sibling
 * application's tool, then finds and runs that tool and condenses its output into one summary
 * line. They also cover the data-changed signal posted over the session bus. Envelopes come from a
 * helper with a fixed source and target; only the kind and the optional pid, name and payload
 * vary. The signal tests use a private session bus and a helper program in another process, with a
 * sentinel posted last to mark the end of what should have arrived. The tool tests redirect the
 * application folders, HOME and PATH into a temporary tree, so only scripts the tests write can be
 * found.
 */
#include "pelmkit/core/suite/PelmSuiteCLIBridge.h"

#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/suite/PelmSuiteCommandBus.h"
#include "tests/pelmkit/PelmSuiteTestSupport.h"
#include "tests/support/NoSessionBus.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ScopedEnvironmentVariable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdlib.h>

#include <optional>
#include <string>
#include <vector>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::NoSessionBus;
using test_support::PrivateSessionBus;
using test_support::ScopedEnvironmentVariable;
using test_support::TemporaryDirectory;
using testing::BackgroundProcess;
using testing::builtProgram;
using testing::QueueDispatcher;
using testing::writeScript;
using Kind = PelmSuiteCommandKind;
using Arguments = std::vector<std::string>;

// Posted after the signal under test, so seeing it means any earlier signal, wanted or duplicate,
// has had its chance to arrive.
const char* const sentinel = "com.fennimor.test.sentinel";

// The target app is always vimbrel here, yet invocations for other applications' kinds come out
// addressed to those applications, so the planned target follows the kind and not this field.
PelmSuiteCommandEnvelope envelope(Kind kind, std::optional<std::int32_t> pid = std::nullopt,
                                  std::optional<std::string> name = std::nullopt,
                                  std::optional<std::string> payload = std::nullopt) {
    PelmSuiteCommandEnvelope made;
    made.id = "00000000-0000-4000-8000-000000000000";
    made.timestamp = std::chrono::system_clock::now();
    made.sourceApp = PelmSuiteApp::dovrel;
    made.targetApp = PelmSuiteApp::vimbrel;
    made.kind = kind;
    made.targetPID = pid;
    made.targetName = std::move(name);
    made.payload = std::move(payload);
    return made;
}

// --- The data-changed signal --------------------------------------------------------------

TEST(PelmSuiteDataChangedSignal, NameCarriesTheLowerCasedApplication) {
    // The name is a fixed prefix followed by the application's lower-cased name.
    EXPECT_EQ(PelmSuiteCLIBridge::dataChangedNotificationName(PelmSuiteApp::dovrel),
              "com.fennimor.suite.datachanged.dovrel");
    EXPECT_EQ(PelmSuiteCLIBridge::dataChangedNotificationName(PelmSuiteApp::drummel),
              "com.fennimor.suite.datachanged.drummel");
}

TEST(PelmSuiteDataChangedSignal, PostedSignalReachesItsObserverInAnotherProcessOnce) {
    PrivateSessionBus bus;
    BackgroundProcess observer(builtProgram("pelmkit_suite_signal_helper"),
                               {"observe", sentinel, "com.fennimor.suite.datachanged.dovrel",
                                "com.fennimor.suite.datachanged.drummel"});
    // Posting before the helper prints ready could reach no observer and lose the signal.
    ASSERT_TRUE(observer.output().waitFor("ready\n")) << observer.output().text();

    PelmDistributedNotificationCenter center;
    PelmSuiteCLIBridge::postDataChanged(PelmSuiteApp::dovrel, center);
    center.post(sentinel);

    const auto& result = observer.join();
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->exitCode, 0);
    // The signal carries no user information; the observer of Drummel's signal sees nothing.
    EXPECT_EQ(result->stdoutString(), "ready\nreceived com.fennimor.suite.datachanged.dovrel -\n");
}

TEST(PelmSuiteDataChangedSignal, ObserverInThisProcessHearsAnotherProcessOnceOnItsDispatcher) {
    PrivateSessionBus bus;
    TemporaryDirectory suite;
    PelmDistributedNotificationCenter center;
    // The command bus gets the same center, so its observers share the private bus set up above.
    const PelmSuiteCommandBus commandBus(suite.path(), &center);
    auto dispatcher = std::make_shared<QueueDispatcher>();
    int dovrelReloads = 0, drummelReloads = 0;
    bool sentinelSeen = false;
    ASSERT_TRUE(
        commandBus.observeDataChanged(PelmSuiteApp::dovrel, dispatcher, [&] { ++dovrelReloads; }));
    ASSERT_TRUE(commandBus.observeDataChanged(PelmSuiteApp::drummel, dispatcher,
                                              [&] { ++drummelReloads; }));
    ASSERT_TRUE(center.addObserver(
        sentinel, dispatcher, [&](const PelmDistributedNotification&) { sentinelSeen = true; }));

    // The helper posts the dovrel signal and then the sentinel from a separate process.
    const PelmProcessResult posted =
        PelmProcessRunner::run(builtProgram("pelmkit_suite_signal_helper"),
                               {"post", "com.fennimor.suite.datachanged.dovrel", sentinel});
    EXPECT_EQ(posted.exitCode, 0);
    // Callbacks run only when the queue dispatcher is pumped, so the counters are read after
    // runUntil has processed up to the sentinel.
    ASSERT_TRUE(dispatcher->runUntil([&] { return sentinelSeen; }));
    // Exactly one reload proves the signal was delivered once, and to the matching application
    // only.
    EXPECT_EQ(dovrelReloads, 1);
    EXPECT_EQ(drummelReloads, 0);
}

TEST(PelmSuiteDataChangedSignal, WithoutSessionBusPostIsNoOpAndObservingReportsFailure) {
    NoSessionBus noBus;
    TemporaryDirectory suite;
    PelmDistributedNotificationCenter center;
    // Without a session bus, posting must simply return; observing returns an empty optional
    // rather than throwing.
    PelmSuiteCLIBridge::postDataChanged(PelmSuiteApp::dovrel, center);
    const PelmSuiteCommandBus commandBus(suite.path(), &center);
    EXPECT_FALSE(
        commandBus
            .observeDataChanged(PelmSuiteApp::dovrel, std::make_shared<QueueDispatcher>(), [] {})
            .has_value());
}

// --- Argument lists -------------------------------------------------------------------------

struct InvocationCase {
    const char* label;
    Kind kind;
    std::optional<std::int32_t> pid;
    std::optional<std::string> name;
    std::optional<std::string> payload;
    // An empty expected value means the kind or its values give no command line at all.
    std::optional<Arguments> expected;
};

// Rules shown by the cases below: a pid must be above 1. For freeze a bad pid means no command
// line, while kill-tree falls back to the name. Names and payloads are trimmed, and blank ones
// count as absent. Run prefers the name over the payload, refresh the payload over the name, and a
// value starting with '-' is refused in a positional place but allowed after an option such as
// --title.
TEST(PelmSuiteCLIBridgeInvocation, BuildsTheToolsArgumentList) {
    const std::vector<InvocationCase> cases = {
        {"fixed words",
         Kind::vimbrelSmartOffload,
         {},
         {},
         {},
         Arguments{"offload", "--mode", "gentle", "--json"}},
        {"freeze needs a pid above 1", Kind::vimbrelFreezePID, 1, "Safari", {}, std::nullopt},
        {"freeze without pid", Kind::vimbrelFreezePID, {}, "Safari", {}, std::nullopt},
        {"freeze with blank name",
         Kind::vimbrelFreezePID,
         4242,
         "   ",
         {},
         Arguments{"freeze", "4242", "--json"}},
        {"freeze with name",
         Kind::vimbrelFreezePID,
         4242,
         " Safari ",
         {},
         Arguments{"freeze", "4242", "--json", "--name", "Safari"}},
        {"kill-tree by pid",
         Kind::zarnikProcessTree,
         77,
         "x",
         {},
         Arguments{"kill-tree", "77", "--json"}},
        {"kill-tree by name when pid is 1", Kind::zarnikProcessTree, 1, "Xcode", "p",
         Arguments{"kill-tree", "Xcode", "--json"}},
        {"kill-tree with nothing", Kind::zarnikProcessTree, {}, {}, {}, std::nullopt},
        {"run without values", Kind::mirvaneRunWorkflow, {}, {}, {}, Arguments{"run", "--json"}},
        {"run prefers the name",
         Kind::mirvaneRunWorkflow,
         {},
         "Backup",
         "Other",
         Arguments{"run", "Backup", "--json"}},
        {"blank payload falls to name",
         Kind::kessmorSetMode,
         {},
         "strict",
         "   ",
         Arguments{"mode", "strict", "--json"}},
        {"search",
         Kind::heskarQuickSearch,
         {},
         {},
         "invoice",
         Arguments{"search", "invoice", "--limit", "25", "--json"}},
        {"save with title",
         Kind::quilvanSaveURL,
         {},
         "Docs",
         "https://example.com",
         Arguments{"save", "https://example.com", "--json", "--title", "Docs"}},
        {"save from clipboard",
         Kind::quilvanSaveURL,
         {},
         "Docs",
         {},
         Arguments{"save", "--clipboard", "--json"}},
        {"ask needs a payload", Kind::ilvaneAskPrompt, {}, "name only", {}, std::nullopt},
        {"query from json payload",
         Kind::stornelRunQuery,
         {},
         {},
         R"({"file":" /tmp/a.db ","query":"select 1"})",
         Arguments{"query", "/tmp/a.db", "select 1", "--json"}},
        {"sql from target name",
         Kind::venkarrRunSQL,
         {},
         "/data/b.db",
         "select 2",
         Arguments{"sql", "/data/b.db", "select 2", "--json"}},
        {"park", Kind::mivrakParkFolder, {}, {}, "/srv/site", Arguments{"park", "/srv/site"}},
        {"secure all", Kind::mivrakToggleTLS, {}, {}, {}, Arguments{"secure", "all"}},
        {"refresh with payload",
         Kind::tavrellRefresh,
         {},
         "n",
         "repo",
         Arguments{"refresh", "repo", "--json"}},
        {"start machine",
         Kind::bralvinStartMachine,
         {},
         "vm1",
         {},
         Arguments{"start", "vm1", "--headless"}},
        {"stop machine", Kind::bralvinStopMachine, {}, {}, "vm2", Arguments{"stop", "vm2"}},
        {"snapshot with both",
         Kind::bralvinCreateSnapshot,
         {},
         "vm1",
         "before-update",
         Arguments{"snapshot", "vm1", "before-update"}},
        {"snapshot with payload only",
         Kind::bralvinCreateSnapshot,
         {},
         {},
         "vm3",
         Arguments{"snapshot", "vm3"}},
        {"upscale",
         Kind::kelvardQuickUpscale,
         {},
         {},
         "/p.png",
         Arguments{"upscale", "/p.png", "--scale", "2", "--json"}},
        {"snapshots of root",
         Kind::velkastScanSnapshots,
         {},
         {},
         {},
         Arguments{"snapshots", "/", "--json"}},
        {"run plan defaults to all", Kind::lorvaneRunPlan, {}, {}, {}, Arguments{"run", "--all"}},
        {"run plan", Kind::lorvaneRunPlan, {}, {}, "nightly", Arguments{"run", "nightly"}},
        {"toggle word",
         Kind::plenricToggleShield,
         {},
         {},
         "ENABLED",
         Arguments{"shield", "on", "--json"}},
        {"done", Kind::dravikCompleteTask, {}, {}, "T-12", Arguments{"done", "T-12"}},
        {"kind without a command line", Kind::vimbrelOpenDiskLab, {}, {}, {}, std::nullopt},
        // A sender's value in a positional place may not pose as an option of the tool.
        {"option-like payload refused",
         Kind::ilvaneIndexFolder,
         {},
         {},
         "--delete-all",
         std::nullopt},
        {"option-like name refused", Kind::kessmorBlockProcess, {}, "-9", {}, std::nullopt},
        {"option-like sql refused", Kind::venkarrRunSQL, {}, "/b.db", "-- drop", std::nullopt},
        {"option-like value after --title is no positional",
         Kind::quilvanSaveURL,
         {},
         "-x",
         "https://e.com",
         Arguments{"save", "https://e.com", "--json", "--title", "-x"}},
    };
    for (const InvocationCase& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        const auto planned = PelmSuiteCLIBridge::invocation(
            envelope(testCase.kind, testCase.pid, testCase.name, testCase.payload));
        // Asserting first means expected is only dereferenced when both sides hold a value.
        ASSERT_EQ(planned.has_value(), testCase.expected.has_value());
        if (planned) {
            EXPECT_EQ(planned->arguments, *testCase.expected);
        }
    }
}

// Every kind gets a pid of 4242 plus a name and a payload, so any kind that still has no command
// line has none by design.
TEST(PelmSuiteCLIBridgeInvocation, FiftyKindsHaveACommandLineAddressedToTheirOwnApplication) {
    int withCommandLine = 0;
    for (Kind kind : allSuiteCommandKinds()) {
        const auto planned =
            PelmSuiteCLIBridge::invocation(envelope(kind, 4242, "name", "payload"));
        if (!planned) {
            continue;
        }
        ++withCommandLine;
        const std::string prefix = lowercasedName(planned->targetApp);
        // rfind with a start of 0 is a starts-with test: the kind's raw value must begin with the
        // target's lower-cased name.
        EXPECT_EQ(std::string(rawValue(kind)).rfind(prefix, 0), 0U) << rawValue(kind);
        EXPECT_TRUE(isHeadlessFeature(kind)) << rawValue(kind);
    }
    // Of all command kinds, exactly fifty produce a command line, and each of those is a headless
    // feature.
    EXPECT_EQ(withCommandLine, 50);
}

TEST(PelmSuiteCLIBridgeInvocation, ToggleWords) {
    struct Case {
        std::optional<std::string> payload;
        const char* expected;
    };
    // Matching ignores letter case but not spaces, so " on" is not recognised, and anything
    // unrecognised or absent becomes toggle.
    for (const Case& testCase : std::vector<Case>{{std::nullopt, "toggle"},
                                                  {"ENABLED", "on"},
                                                  {"True", "on"},
                                                  {"1", "on"},
                                                  {"0", "off"},
                                                  {"Disable", "off"},
                                                  {"maybe", "toggle"},
                                                  {" on", "toggle"}}) {
        EXPECT_EQ(PelmSuiteCLIBridge::normalizeToggleAction(testCase.payload), testCase.expected)
            << testCase.payload.value_or("(none)");
    }
    // A payload of spaces counts as absent before the toggle word is chosen.
    EXPECT_EQ(PelmSuiteCLIBridge::invocation(envelope(Kind::kessmorToggleLockdown, {}, {}, "   "))
                  ->arguments,
              (Arguments{"lockdown", "toggle", "--json"}));
}

TEST(PelmSuiteCLIBridgeInvocation, PathAndSQL) {
    using Pair = std::pair<std::string, std::string>;
    struct Case {
        const char* label;
        std::optional<std::string> payload;
        std::optional<std::string> name;
        std::optional<Pair> expected;
    };
    // A JSON object with path or file and text sql or query gives both values trimmed. Otherwise
    // the payload splits at its first "::" with both sides trimmed. An empty left side or non-text
    // sql makes the name the path and the whole payload the SQL. No payload, or no usable split
    // and no name, gives nothing.
    const std::vector<Case> cases = {
        {"no payload", std::nullopt, "n", std::nullopt},
        {"json path and sql",
         R"({"path":"/a.db","sql":" select 1 "})",
         {},
         Pair{"/a.db", "select 1"}},
        {"json file and query", R"({"file":"/b.db","query":"q"})", {}, Pair{"/b.db", "q"}},
        {"json without sql falls to ::",
         R"({"path":"/c.db","x":"::"})",
         {},
         Pair{R"({"path":"/c.db","x":")", R"("})"}},
        {"json with non-text sql", R"({"path":"/d.db","sql":5})", "/n.db",
         Pair{"/n.db", R"({"path":"/d.db","sql":5})"}},
        {"split at first ::", " /e.db :: select a::b ", {}, Pair{"/e.db", "select a::b"}},
        {"empty left side falls to name", "::select 3", "/f.db", Pair{"/f.db", "::select 3"}},
        {"nothing usable", "select 4", std::nullopt, std::nullopt},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ(PelmSuiteCLIBridge::parsePathAndSQL(testCase.payload, testCase.name),
                  testCase.expected);
    }
}

// --- Summaries ------------------------------------------------------------------------------

TEST(PelmSuiteCLIBridgeSummary, ExtractsOneLineFromTheToolsOutput) {
    // Text nested 100000 levels deep is not read as JSON by the summary, so its summary key is
    // ignored and the whole text comes back as a line.
    const std::string kTooDeep = std::string(100000, '[') + std::string(100000, ']');
    struct Case {
        const char* label;
        std::string out;
        std::string err;
        std::int32_t exitCode;
        std::string expected;
    };
    // Priority shown by the cases: a non-empty summary (untrimmed), then message, then error,
    // which wins even on failure with stderr. An array gives "<tool>: N item(s)". Non-JSON output
    // gives the first non-blank trimmed line, taken from stderr after a failure when stderr has
    // one. Empty output ends in a completed or exit-code sentence.
    const std::vector<Case> cases = {
        {"summary key", R"({"message":"m","summary":" Done "})", "", 0, " Done "},
        {"message when summary is empty", R"({"summary":"","message":"Moved"})", "", 0, "Moved"},
        {"error key", R"({"error":"Denied"})", "ignored", 3, "Denied"},
        {"object without keys falls to lines", R"({"count":3})", "", 0, R"({"count":3})"},
        {"array counts elements", "[1, 2, {}]", "", 0, "tool: 3 item(s)"},
        {"scalar json is a line", "42", "", 0, "42"},
        {"json nested too deep is a line", R"({"summary":"s","x":)" + kTooDeep + "}", "", 0,
         R"({"summary":"s","x":)" + kTooDeep + "}"},
        {"first non-blank line", "\n \t \r\n  second line  \nthird", "", 0, "second line"},
        {"stderr after failure", "out", "\nfailed hard\n", 1, "failed hard"},
        {"stdout when stderr is empty", "out line", "", 1, "out line"},
        {"unicode line separator", "\xE2\x80\xA8one\xC2\x85two", "", 0, "one"},
        {"nothing after failure", "", "", 2, "tool exited with code 2."},
        {"nothing after success", "  ", "", 0, "tool completed."},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ(PelmSuiteCLIBridge::extractSummary(testCase.out, testCase.err, "tool",
                                                     testCase.exitCode),
                  testCase.expected);
    }
}

// --- Finding and running tools --------------------------------------------------------------

class PelmSuiteCLIBridgeToolTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Summaries of failed raw runs are localized, so the language is fixed before each test.
        PelmLanguage::setCurrent(PelmLanguage::en);
        applications = root.path() / "Applications";
        home = root.path() / "home";
        fs::create_directories(applications);
        fs::create_directories(home);
        // Each entry restores the variable's previous value when destroyed, and TearDown clears
        // them so the environment is back before the next test.
        variables.emplace_back("DOVREL_APPLICATIONS_DIRS", applications.string());
        variables.emplace_back("HOME", home.string());
        // The locator's last resort is PATH; nothing of the machine's may answer for a sibling.
        variables.emplace_back("PATH", (root.path() / "empty-path").string());
    }
    void TearDown() override { variables.clear(); }

    TemporaryDirectory root;
    fs::path applications;
    fs::path home;
    std::deque<ScopedEnvironmentVariable> variables;  // deque: the entries cannot move
};

TEST_F(PelmSuiteCLIBridgeToolTest, SearchOrderOfTheToolsLocations) {
    const fs::path extra = root.path() / "extra";
    // With nothing else present, the copy in ~/.local/bin is found.
    writeScript(home / ".local/bin/vimbrel-cli", "exit 0\n");
    EXPECT_EQ(cliExecutableURL(PelmSuiteApp::vimbrel, {}), home / ".local/bin/vimbrel-cli");

    // The installed bundle's helper wins over the copy in the home folder.
    writeScript(applications / "Vimbrel.app/Contents/Helpers/vimbrel", "exit 0\n");
    EXPECT_EQ(cliExecutableURL(PelmSuiteApp::vimbrel, {}),
              applications / "Vimbrel.app/Contents/Helpers/vimbrel");

    // An extra folder comes first; within it the names keep their order.
    writeScript(extra / "vimbrel", "exit 0\n");
    writeScript(extra / "vimbrel-cli", "exit 0\n");
    // The extra folder wins over the bundle helper, and vimbrel-cli is chosen over vimbrel in the
    // same folder, so names are tried in the order cliBinaryNames lists them.
    EXPECT_EQ(cliExecutableURL(PelmSuiteApp::vimbrel, {extra.string()}), extra / "vimbrel-cli");

    // A file that is not executable is no candidate.
    writeScript(extra / "gorvix", "exit 0\n");
    // gorvix is listed first for gorvane, but without execute permission it is skipped and
    // gorvane-cli is found.
    fs::permissions(extra / "gorvix", fs::perms::owner_read | fs::perms::owner_write);
    writeScript(extra / "gorvane-cli", "exit 0\n");
    EXPECT_EQ(cliExecutableURL(PelmSuiteApp::gorvane, {extra.string()}), extra / "gorvane-cli");
    // drummel has no tool in any folder, and PATH points at an empty folder.
    EXPECT_FALSE(isCLIAvailable(PelmSuiteApp::drummel));
}

TEST_F(PelmSuiteCLIBridgeToolTest, RunCLIPassesTheArgumentsAndReadsTheResult) {
    const fs::path tools = root.path() / "tools";
    // Each argument is printed followed by a bar, so the output shows the exact argument
    // boundaries, with "two words" kept as one argument.
    writeScript(tools / "heskar-cli",
                "printf '%s|' \"$@\"\n"
                "printf '\\n'\n");
    // The last argument is the time-out, which the zero time-out test shows is raised to at least
    // one second.
    const auto result = PelmSuiteCLIBridge::runCLI(
        envelope(Kind::heskarQuickSearch, {}, {}, "two words"), {tools.string()}, 10);
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->succeeded);
    EXPECT_EQ(result->exitCode, 0);
    // The script's final newline is gone, so stdout is trimmed before it is stored.
    EXPECT_EQ(result->stdoutText, "search|two words|--limit|25|--json|");
    EXPECT_EQ(result->transport, PelmSuiteCommandTransport::cli("heskar-cli"));
    // Output that is not JSON and has one line becomes its own summary.
    EXPECT_EQ(result->summary, "search|two words|--limit|25|--json|");
}

TEST_F(PelmSuiteCLIBridgeToolTest, FailingToolReportsItsExitCodeAndStandardError) {
    const fs::path tools = root.path() / "tools";
    writeScript(tools / "nimsker", "echo '  partial  '\necho 'disk busy' >&2\nexit 5\n");
    const auto result =
        PelmSuiteCLIBridge::runCLI(envelope(Kind::nimskerEjectAllExternal), {tools.string()}, 10);
    ASSERT_TRUE(result.has_value());
    // Fields in order are success flag, exit code, trimmed stdout, stderr, transport and summary;
    // on failure the summary comes from stderr.
    EXPECT_EQ(*result,
              (PelmSuiteCommandResult{false, 5, "partial", "disk busy",
                                      PelmSuiteCommandTransport::cli("nimsker"), "disk busy"}));
}

TEST_F(PelmSuiteCLIBridgeToolTest, NoCommandLineOrNoToolGivesNoResult) {
    const fs::path tools = root.path() / "tools";
    writeScript(tools / "vimbrel-cli", "exit 0\n");
    // The first envelope's kind has no command line, so nothing runs even though a vimbrel tool
    // exists; no helvask tool was written in any searched folder.
    EXPECT_FALSE(
        PelmSuiteCLIBridge::runCLI(envelope(Kind::vimbrelOpenDiskLab), {tools.string()}, 10));
    EXPECT_FALSE(PelmSuiteCLIBridge::runCLI(envelope(Kind::helvaskRefresh), {tools.string()}, 10));
}

TEST_F(PelmSuiteCLIBridgeToolTest, RawRunWithoutToolStartsNothing) {
    struct Case {
        PelmLanguage language;
        const char* summary;
    };
    for (const Case& testCase : {Case{PelmLanguage::en, "Drummel CLI is not installed."},
                                 Case{PelmLanguage::tr, "Drummel CLI aracı kurulu değil."}}) {
        PelmLanguage::setCurrent(testCase.language);
        // Unlike runCLI, runRawCLI always returns a result: exit code 127, a stderr text that
        // stays English, and a summary in the current language.
        EXPECT_EQ(
            PelmSuiteCLIBridge::runRawCLI(PelmSuiteApp::drummel, {"x"}, {}, 10),
            (PelmSuiteCommandResult{false, 127, "", "Drummel CLI binary not found.",
                                    PelmSuiteCommandTransport::unavailable(), testCase.summary}));
    }
}

TEST_F(PelmSuiteCLIBridgeToolTest, RawRunPassesArgumentsUnchanged) {
    const fs::path tools = root.path() / "tools";
    // Raw runs pass arguments untouched: padding, empty strings and option-like values all reach
    // the tool as given.
    writeScript(tools / "dravik-cli", "printf '[%s]' \"$@\"\n");
    const PelmSuiteCommandResult result = PelmSuiteCLIBridge::runRawCLI(
        PelmSuiteApp::dravik, {" padded ", "", "-x"}, {tools.string()}, 10);
    EXPECT_EQ(result.stdoutText, "[ padded ][][-x]");
}

TEST_F(PelmSuiteCLIBridgeToolTest, TimeOutOfZeroStopsTheToolAfterOneSecond) {
    const fs::path tools = root.path() / "tools";
    // exec makes sleep replace the shell, so the process that is stopped is the sleeping one
    // itself.
    writeScript(tools / "lorvane-cli", "exec /bin/sleep 30\n");
    const PelmSuiteCommandResult result =
        PelmSuiteCLIBridge::runRawCLI(PelmSuiteApp::lorvane, {"run", "--all"}, {tools.string()}, 0);
    // A stopped tool reports exit code -1 and "Operation cancelled." as both stderr and summary.
    EXPECT_EQ(result, (PelmSuiteCommandResult{false, -1, "", "Operation cancelled.",
                                              PelmSuiteCommandTransport::cli("lorvane-cli"),
                                              "Operation cancelled."}));
}

}  // namespace
}  // namespace pelm
