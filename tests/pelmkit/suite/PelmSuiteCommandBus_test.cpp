/*
 * Tests for the suite command bus. It keeps one JSON command file per target application in a
 * Commands folder and announces each file with a distributed notification named after the target.
 * Readers peek at or consume that file. A command is delivered only when it is fresh, addressed to
 * the reader, well formed, not a link and owned by the current user. The execute and send calls
 * choose among a command-line tool, a running target (file plus notification), a launch of an
 * installed target, or refusal, and these tests check the exact result of each path.
 */
#include "pelmkit/core/suite/PelmSuiteCommandBus.h"

#include "pelmkit/core/localization/PelmLanguage.h"
#include "tests/pelmkit/PelmSuiteTestSupport.h"
#include "tests/support/PrivateSessionBus.h"
#include "tests/support/ScopedEnvironmentVariable.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::PrivateSessionBus;
using test_support::readFile;
using test_support::ScopedEnvironmentVariable;
using test_support::TemporaryDirectory;
using test_support::writeFile;
using testing::BackgroundProcess;
using testing::eventually;
using testing::QueueDispatcher;
using testing::writeBundle;
using testing::writeScript;
using Kind = PelmSuiteCommandKind;

// Posted last on the bus's own center: once its observer fires, the earlier command notifications
// on the same dispatcher are taken as delivered and can be counted.
const char* const sentinel = "com.fennimor.test.sentinel";

// The id is fixed and upper-case so tests can compare exact JSON and check the id after a
// lower-case file is normalised; the source is always dovrel.
PelmSuiteCommandEnvelope envelopeFor(PelmSuiteApp target, PelmSuiteDate timestamp,
                                     Kind kind = Kind::vimbrelThawAll) {
    PelmSuiteCommandEnvelope envelope;
    envelope.id = "6F1C2D3E-4A5B-4C6D-8E7F-9A0B1C2D3E4F";
    envelope.timestamp = timestamp;
    envelope.sourceApp = PelmSuiteApp::dovrel;
    envelope.targetApp = target;
    envelope.kind = kind;
    return envelope;
}

// Truncated to whole seconds because timestamps are written at second precision, so an envelope
// compares equal after it has been written and read back.
PelmSuiteDate nowWholeSeconds() {
    return wholeSeconds(std::chrono::system_clock::now());
}

// The error is ignored on purpose: a failed iterator equals the end iterator, so a missing folder
// counts as zero entries.
std::size_t entriesIn(const fs::path& folder) {
    std::error_code ignored;
    return static_cast<std::size_t>(
        std::distance(fs::directory_iterator(folder, ignored), fs::directory_iterator()));
}

// Members are initialised in declaration order, so root exists before suite is built from it, and
// suite and center exist before bus is constructed.
class PelmSuiteCommandBusTest : public ::testing::Test {
  protected:
    // English is forced because several expected results contain localised messages. The
    // environment variable limits application lookup to the temporary Applications folder, so
    // "installed" means only the bundles a test writes there.
    void SetUp() override {
        PelmLanguage::setCurrent(PelmLanguage::en);
        applications = root.path() / "Applications";
        fs::create_directories(applications);
        setenv("DOVREL_APPLICATIONS_DIRS", applications.c_str(), 1);
    }
    // Cleared so later tests do not search a deleted folder.
    void TearDown() override { unsetenv("DOVREL_APPLICATIONS_DIRS"); }

    PrivateSessionBus session;
    TemporaryDirectory root;
    fs::path suite = root.path() / "SuiteTelemetry";
    fs::path applications;
    PelmDistributedNotificationCenter center;
    // Constructing the bus creates nothing on disk; the first enqueue creates the folders.
    PelmSuiteCommandBus bus{suite, &center};
    std::shared_ptr<QueueDispatcher> dispatcher = std::make_shared<QueueDispatcher>();
};

// Checks the notification name, the file location, lazy folder creation, the exact key order, and
// owner-only permissions: 0600 for the file and 0700 for the folder.
TEST_F(PelmSuiteCommandBusTest, CommandFileFormAndPlace) {
    EXPECT_EQ(PelmSuiteCommandBus::notificationName(PelmSuiteApp::vimbrel),
              "com.fennimor.suite.command.vimbrel");
    EXPECT_EQ(bus.commandsDirectory(), suite / "Commands");
    EXPECT_FALSE(fs::exists(suite));

    PelmSuiteCommandEnvelope envelope =
        envelopeFor(PelmSuiteApp::vimbrel, *decodeSuiteDate("2025-03-01T09:30:00Z"));
    ASSERT_TRUE(bus.enqueue(envelope));
    const fs::path file = suite / "Commands" / "vimbrel-cmd.json";
    EXPECT_EQ(readFile(file),
              R"({"id":"6F1C2D3E-4A5B-4C6D-8E7F-9A0B1C2D3E4F","timestamp":"2025-03-01T09:30:00Z",)"
              R"("sourceApp":"Dovrel","targetApp":"Vimbrel","kind":"vimbrelThawAll"})");
    struct stat status {};
    stat(file.c_str(), &status);
    // Masking with 0777 drops the file-type bits so only the permission bits are compared.
    EXPECT_EQ(status.st_mode & 0777, 0600U);
    stat((suite / "Commands").c_str(), &status);
    EXPECT_EQ(status.st_mode & 0777, 0700U);

    // The optional fields are written after kind only when set, and this second enqueue overwrites
    // the same file.
    envelope.targetPID = 812;
    envelope.targetName = "Safari";
    envelope.payload = "{\"a\":1}";
    ASSERT_TRUE(bus.enqueue(envelope));
    EXPECT_THAT(readFile(file),
                ::testing::EndsWith(R"("kind":"vimbrelThawAll","targetPID":812,)"
                                    R"("targetName":"Safari","payload":"{\"a\":1}"})"));
}

// The window passed is 25 seconds and is measured from the explicit now: 25s old is delivered and
// 26s old is not, so the bound is inclusive. A timestamp 10s in the future is still accepted.
TEST_F(PelmSuiteCommandBusTest, OnlyTheLatestFreshWellAddressedCommandIsDelivered) {
    const PelmSuiteDate now = nowWholeSeconds();
    struct Case {
        const char* label;
        std::string fileContent;
        bool delivered;
    };
    // Serialises through the same encoder the bus uses, so only the timestamp differs between the
    // age cases.
    const auto json = [](const PelmSuiteCommandEnvelope& envelope) {
        return dumpSuiteJSON(envelope.toJSON());
    };
    const std::vector<Case> cases = {
        {"25 seconds old", json(envelopeFor(PelmSuiteApp::vimbrel, now - 25s)), true},
        {"26 seconds old", json(envelopeFor(PelmSuiteApp::vimbrel, now - 26s)), false},
        {"10 seconds ahead", json(envelopeFor(PelmSuiteApp::vimbrel, now + 10s)), true},
        {"addressed to another application", json(envelopeFor(PelmSuiteApp::ardesk, now)), false},
        {"not JSON", "{\"id\":", false},
        // A sibling (or anyone who can write the file) nesting a member far too deep.
        {"nested too deep",
         R"({"id":"6F1C2D3E-4A5B-4C6D-8E7F-9A0B1C2D3E4F","timestamp":")" + encodeSuiteDate(now) +
             R"(","sourceApp":"Dovrel","targetApp":"Vimbrel","kind":"vimbrelThawAll","x":)" +
             std::string(100000, '[') + std::string(100000, ']') + "}",
         false},
        {"unknown kind",
         R"({"id":"6F1C2D3E-4A5B-4C6D-8E7F-9A0B1C2D3E4F","timestamp":")" + encodeSuiteDate(now) +
             R"(","sourceApp":"Dovrel","targetApp":"Vimbrel","kind":"vimbrelExplode"})",
         false},
        {"lower-case id and unknown keys",
         R"({"id":"6f1c2d3e-4a5b-4c6d-8e7f-9a0b1c2d3e4f","timestamp":")" + encodeSuiteDate(now) +
             R"(","sourceApp":"Dovrel","targetApp":"Vimbrel","kind":"vimbrelThawAll","x":1})",
         true},
    };
    const fs::path file = suite / "Commands" / "vimbrel-cmd.json";
    fs::create_directories(file.parent_path());
    // Every case reuses one file path and ends with the folder empty, so cases cannot leak into
    // one another.
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        writeFile(file, testCase.fileContent);
        // Peeking must leave the file in place; the next check confirms that.
        const auto peeked = bus.peekPendingCommand(PelmSuiteApp::vimbrel, now, 25);
        EXPECT_EQ(peeked.has_value(), testCase.delivered);
        EXPECT_TRUE(fs::exists(file));
        const auto consumed = bus.consumePendingCommand(PelmSuiteApp::vimbrel, now, 25);
        // Consume must agree with peek, including the rejected cases where both return nothing.
        EXPECT_EQ(consumed, peeked);
        if (consumed) {
            // The lower-case case still yields this upper-case id, so ids are normalised on read.
            EXPECT_EQ(consumed->id, "6F1C2D3E-4A5B-4C6D-8E7F-9A0B1C2D3E4F");
        }
        // Consuming takes every readable file, delivered or not, and leaves nothing behind.
        EXPECT_EQ(entriesIn(file.parent_path()), 0U);
    }
}

// Each target has a single slot, so the second enqueue replaces the first. Equality with second
// proves the first payload does not survive, and the next consume finds nothing.
TEST_F(PelmSuiteCommandBusTest, SecondCommandReplacesTheFirstAndOptionalFieldsComeBackAbsent) {
    const PelmSuiteDate now = nowWholeSeconds();
    PelmSuiteCommandEnvelope first = envelopeFor(PelmSuiteApp::vimbrel, now);
    first.payload = "first";
    PelmSuiteCommandEnvelope second =
        envelopeFor(PelmSuiteApp::vimbrel, now, Kind::vimbrelToggleHUD);
    ASSERT_TRUE(bus.enqueue(first));
    ASSERT_TRUE(bus.enqueue(second));
    EXPECT_EQ(bus.consumePendingCommand(PelmSuiteApp::vimbrel, now, 25), second);
    EXPECT_EQ(bus.consumePendingCommand(PelmSuiteApp::vimbrel, now, 25), std::nullopt);
}

TEST_F(PelmSuiteCommandBusTest, CommandFileThatIsNotOursIsLeftAlone) {
    const PelmSuiteDate now = nowWholeSeconds();
    const fs::path commands = suite / "Commands";
    // Writing ardesk's file first gives the link a real target to point at.
    ASSERT_TRUE(bus.enqueue(envelopeFor(PelmSuiteApp::ardesk, now)));

    // A link in the command's place is not followed.
    fs::create_symlink(commands / "ardesk-cmd.json", commands / "vimbrel-cmd.json");
    EXPECT_FALSE(bus.consumePendingCommand(PelmSuiteApp::vimbrel, now, 25));
    EXPECT_TRUE(fs::is_symlink(commands / "vimbrel-cmd.json"));
    // The link is removed so the next enqueue writes a regular file.
    fs::remove(commands / "vimbrel-cmd.json");

    // The link check above still runs without root; only the foreign-owner check is skipped.
    if (geteuid() != 0) {
        GTEST_SKIP() << "making a file of another user needs root";
    }
    ASSERT_TRUE(bus.enqueue(envelopeFor(PelmSuiteApp::vimbrel, now)));
    // 65534 is simply a uid other than the current user's. Such a file must be neither delivered
    // nor deleted.
    ASSERT_EQ(chown((commands / "vimbrel-cmd.json").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(bus.peekPendingCommand(PelmSuiteApp::vimbrel, now, 25));
    EXPECT_FALSE(bus.consumePendingCommand(PelmSuiteApp::vimbrel, now, 25));
    EXPECT_TRUE(fs::exists(commands / "vimbrel-cmd.json"));
}

// The command is queued before listening starts, so startListening must pick it up at once. The
// handler runs only when runUntil pumps the dispatcher.
TEST_F(PelmSuiteCommandBusTest, ListenerTakesAWaitingCommandAtStartAndLaterOnesOnNotification) {
    const PelmSuiteDate now = nowWholeSeconds();
    ASSERT_TRUE(bus.enqueue(envelopeFor(PelmSuiteApp::plenric, now, Kind::plenricToggleHUD)));
    std::vector<PelmSuiteCommandEnvelope> handled;
    ASSERT_TRUE(bus.startListening(
        PelmSuiteApp::plenric, dispatcher,
        [&](const PelmSuiteCommandEnvelope& envelope) { handled.push_back(envelope); }));
    ASSERT_TRUE(dispatcher->runUntil([&] { return handled.size() == 1; }));
    EXPECT_EQ(handled[0].kind, Kind::plenricToggleHUD);

    // A later command arrives with its notification, posted by another connection of ours.
    PelmDistributedNotificationCenter sender;
    // A separate center and bus send the second command, so the listener reacts to a notification
    // from another connection and not to its own post.
    const PelmSuiteCommandBus sendingBus(suite, &sender);
    ASSERT_TRUE(sendingBus.enqueue(
        envelopeFor(PelmSuiteApp::plenric, nowWholeSeconds(), Kind::plenricStopSession)));
    sender.post(PelmSuiteCommandBus::notificationName(PelmSuiteApp::plenric));
    ASSERT_TRUE(dispatcher->runUntil([&] { return handled.size() == 2; }));
    EXPECT_EQ(handled[1].kind, Kind::plenricStopSession);
    // The listener consumed the file as well as handling it.
    EXPECT_FALSE(fs::exists(suite / "Commands" / "plenric-cmd.json"));
}

// 0, 1 and negative pids are refused before any transport is chosen, with exit code 2; send
// refuses them too, and nothing is written.
TEST_F(PelmSuiteCommandBusTest, InvalidProcessIdentifiersAreRefused) {
    for (std::int32_t pid : {0, 1, -5}) {
        EXPECT_EQ(bus.execute(Kind::vimbrelFreezePID, PelmSuiteApp::dovrel, PelmSuiteApp::vimbrel,
                              pid, std::nullopt, std::nullopt, true, true, {}, 45),
                  (PelmSuiteCommandResult{false, 2, "", "Invalid target PID.",
                                          PelmSuiteCommandTransport::unavailable(),
                                          "Invalid target process ID."}));
        EXPECT_FALSE(bus.send(Kind::zarnikOpenCrosshair, PelmSuiteApp::dovrel, PelmSuiteApp::zarnik,
                              pid, std::nullopt, std::nullopt, true, true));
    }
    EXPECT_FALSE(fs::exists(suite / "Commands"));
}

// The tool is found in the given search directories; its JSON stdout supplies the summary, and the
// transport names the tool.
TEST_F(PelmSuiteCommandBusTest, HeadlessCommandRunsTheToolWhenThereIsOne) {
    const fs::path tools = root.path() / "tools";
    writeScript(tools / "helvask-cli", "echo '{\"summary\":\"3 containers\"}'\n");
    const PelmSuiteCommandResult result =
        bus.execute(Kind::helvaskRefresh, PelmSuiteApp::dovrel, PelmSuiteApp::helvask, std::nullopt,
                    std::nullopt, std::nullopt, false, false, {tools.string()}, 45);
    EXPECT_TRUE(result.succeeded);
    EXPECT_EQ(result.transport, PelmSuiteCommandTransport::cli("helvask-cli"));
    EXPECT_EQ(result.summary, "3 containers");
}

// The target is installed and the first flag is set, but for this kind the bus does not launch it:
// with no tool and no running process it returns 127 and writes no file.
TEST_F(PelmSuiteCommandBusTest, HeadlessCommandWithoutToolOrRunningTargetNeverLaunches) {
    const fs::path bundle = writeBundle(applications, "Wystrel", "com.fennimor.wystrel", "Wystrel");
    writeScript(bundle / "Contents/MacOS/Wystrel", "exit 0\n");
    const PelmSuiteCommandResult result =
        bus.execute(Kind::emmerikToggleConnection, PelmSuiteApp::dovrel, PelmSuiteApp::wystrel,
                    std::nullopt, std::nullopt, std::nullopt, true, true, {}, 45);
    EXPECT_EQ(result, (PelmSuiteCommandResult{
                          false, 127, "", "Wystrel CLI is unavailable and Wystrel is not running.",
                          PelmSuiteCommandTransport::unavailable(),
                          "Wystrel CLI not found and app is not running in background."}));
    EXPECT_FALSE(fs::exists(suite / "Commands"));
}

TEST_F(PelmSuiteCommandBusTest, CommandsForARunningTargetGoThroughItsFileAndNotification) {
    // The bundle sits outside the Applications folder, so the test exercises running-process
    // detection, not installation.
    const fs::path bundle =
        writeBundle(root.path() / "run", "Ravlisk", "com.fennimor.ravlisk", "Run");
    // sleep 300 keeps the process alive for the whole test.
    fs::copy_file("/bin/sleep", bundle / "Contents/MacOS/Run");
    BackgroundProcess running(bundle / "Contents/MacOS/Run", {"300"});
    ASSERT_TRUE(eventually([] { return isRunning(PelmSuiteApp::ravlisk); }));

    int notifications = 0;
    bool sentinelSeen = false;
    // Counts command notifications for the running target.
    ASSERT_TRUE(center.addObserver(PelmSuiteCommandBus::notificationName(PelmSuiteApp::ravlisk),
                                   dispatcher,
                                   [&](const PelmDistributedNotification&) { ++notifications; }));
    ASSERT_TRUE(center.addObserver(
        sentinel, dispatcher, [&](const PelmDistributedNotification&) { sentinelSeen = true; }));

    struct Case {
        Kind kind;
        PelmSuiteCommandResult expected;
    };
    // All three kinds go through the file and notification; only the summary wording differs by
    // kind.
    const std::vector<Case> cases = {
        {Kind::mirvaneRunWorkflow,
         {true, 0, "", "", PelmSuiteCommandTransport::liveDaemonSilentIPC(),
          "Sent mirvaneRunWorkflow silently to running Ravlisk."}},
        {Kind::sennackToggleDictation,
         {true, 0, "", "", PelmSuiteCommandTransport::liveDaemonSilentIPC(),
          "Dispatched sennackToggleDictation to Ravlisk."}},
        {Kind::yelmorNewBoard,
         {true, 0, "", "", PelmSuiteCommandTransport::liveDaemonSilentIPC(),
          "Dispatched yelmorNewBoard to Ravlisk."}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(rawValue(testCase.kind));
        EXPECT_EQ(bus.execute(testCase.kind, PelmSuiteApp::dovrel, PelmSuiteApp::ravlisk, 4242,
                              "name", "payload", false, true, {}, 45),
                  testCase.expected);
        // Consuming after each execute leaves at most one file in the slot, so each check sees its
        // own command with the pid and payload it was given.
        const auto queued =
            bus.consumePendingCommand(PelmSuiteApp::ravlisk, std::chrono::system_clock::now(), 25);
        ASSERT_TRUE(queued.has_value());
        EXPECT_EQ(queued->kind, testCase.kind);
        EXPECT_EQ(queued->targetPID, 4242);
        EXPECT_EQ(queued->payload, "payload");
    }
    // A send with no pid still reaches the running target and posts the fourth notification.
    EXPECT_TRUE(bus.send(Kind::sennackToggleDictation, PelmSuiteApp::dovrel, PelmSuiteApp::ravlisk,
                         std::nullopt, std::nullopt, std::nullopt, false, false));
    center.post(sentinel);
    ASSERT_TRUE(dispatcher->runUntil([&] { return sentinelSeen; }));
    // Three execute calls plus one send give four notifications.
    EXPECT_EQ(notifications, 4);
}

TEST_F(PelmSuiteCommandBusTest, StoppedTargetIsLaunchedOnlyWhenAskedAndInstalled) {
    // Both refusals share this exact result, exit code 1.
    PelmSuiteCommandResult unavailable{false,
                                       1,
                                       "",
                                       "Trossel is not installed or unavailable.",
                                       PelmSuiteCommandTransport::unavailable(),
                                       "Trossel is not installed."};
    EXPECT_EQ(bus.execute(Kind::trosselCompose, PelmSuiteApp::dovrel, PelmSuiteApp::trossel,
                          std::nullopt, std::nullopt, std::nullopt, true, true, {}, 45),
              unavailable);

    const fs::path marker = root.path() / "launched";
    const fs::path bundle = writeBundle(applications, "Trossel", "com.fennimor.trossel", "Trossel");
    writeScript(bundle / "Contents/MacOS/Trossel", "echo up > '" + marker.string() + "'\n");
    // Installed, but with the first flag false the target is not launched and no command file is
    // written.
    EXPECT_EQ(bus.execute(Kind::trosselCompose, PelmSuiteApp::dovrel, PelmSuiteApp::trossel,
                          std::nullopt, std::nullopt, std::nullopt, false, true, {}, 45),
              unavailable);
    EXPECT_FALSE(fs::exists(suite / "Commands"));

    // Turkish is selected to show that the summary is localised.
    PelmLanguage::setCurrent(PelmLanguage::tr);
    // With the first flag set, the installed target is launched and the payload is queued for it
    // to read.
    EXPECT_EQ(bus.execute(Kind::trosselCompose, PelmSuiteApp::dovrel, PelmSuiteApp::trossel,
                          std::nullopt, std::nullopt, "draft", true, true, {}, 45),
              (PelmSuiteCommandResult{true, 0, "", "", PelmSuiteCommandTransport::guiLaunch(),
                                      "Trossel uygulamasına iletildi."}));
    // The marker is written by the launched script, which shows the launch really happened.
    EXPECT_TRUE(eventually([&] { return fs::exists(marker); }));
    // Peek, not consume, so the queued command is still present.
    const auto waiting =
        bus.peekPendingCommand(PelmSuiteApp::trossel, std::chrono::system_clock::now(), 25);
    ASSERT_TRUE(waiting.has_value());
    EXPECT_EQ(waiting->payload, "draft");
}

TEST_F(PelmSuiteCommandBusTest, SendRunsAHeadlessToolWithoutWaiting) {
    const fs::path home = root.path() / "home";
    // HOME is redirected so the tool is found under the temporary home's .local/bin.
    const ScopedEnvironmentVariable homeVariable("HOME", home.string());
    const fs::path marker = root.path() / "ran";
    // The script writes to a temporary file and then moves it, so the marker appears only with its
    // full content and the check cannot read a partial write.
    writeScript(home / ".local/bin/nimsker-cli", "printf '%s ' \"$@\" > '" + marker.string() +
                                                     ".tmp' && mv '" + marker.string() + ".tmp' '" +
                                                     marker.string() + "'\n");
    // send returns without waiting for the tool, hence the eventually below; this kind passes
    // "list --json" as arguments.
    EXPECT_TRUE(bus.send(Kind::nimskerRefreshDrives, PelmSuiteApp::dovrel, PelmSuiteApp::nimsker,
                         std::nullopt, std::nullopt, std::nullopt, false, false));
    EXPECT_TRUE(eventually([&] { return fs::exists(marker); }));
    EXPECT_EQ(readFile(marker), "list --json ");

    // No tool and no running target: nothing to hand the command to.
    EXPECT_FALSE(bus.send(Kind::kelvardQuickUpscale, PelmSuiteApp::dovrel, PelmSuiteApp::kelvard,
                          std::nullopt, std::nullopt, "/a.png", false, false));
}

}  // namespace
}  // namespace pelm
