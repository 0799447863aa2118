// What a start of dovrel-studio shows its user: the Studio window under its own title, or, when it
// cannot simply open the Studio, why: there is no display, or a Dovrel runs already and the start
// only hands its request over. Each start is a program of its own in a world of the test's own;
// the running Dovrel is one too (offscreen, or on an X server of the test's own).
#include "tests/dovrel/app/frame/StudioProcessWorld.h"
#include "tests/support/PrivateXServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using ::testing::HasSubstr;

// No X server, no Wayland compositor and no platform chosen: as a start from a text console or
// an ssh session.
const std::vector<std::string> kNoDisplay{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

class DovrelStudioStartsTest : public ::testing::Test {
  protected:
    test_support::ProcessResult startAndWait(const std::vector<std::string>& arguments,
                                             const std::vector<std::string>& variables) {
        return world_.start(DOVREL_STUDIO_PATH, arguments, variables)->waitWithin(120s);
    }
    // A Dovrel that runs (offscreen) and listens for later starts.
    void startRunningDovrel() {
        running_ = world_.start(DOVREL_STUDIO_PATH, {}, {"QT_QPA_PLATFORM=offscreen"});
        const fs::path socket = world_.runtime() / "com.fennimor.dovrel.socket";
        const auto deadline = std::chrono::steady_clock::now() + 120s;
        while (!fs::exists(socket) && running_->isRunning() &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(10ms);
        }
        ASSERT_TRUE(fs::exists(socket) && running_->isRunning());
    }

    test_support::StudioProcessWorld world_;
    std::unique_ptr<test_support::ChildProcess> running_;
};

TEST_F(DovrelStudioStartsTest, AFirstStartWithoutADisplaySaysSoAndEndsWithStatusOne) {
    const test_support::ProcessResult started = startAndWait({}, kNoDisplay);

    EXPECT_FALSE(started.timedOut);
    EXPECT_EQ(started.signal, 0) << "ended by a signal: " << started.err;
    EXPECT_EQ(started.exitStatus, 1);
    EXPECT_THAT(started.err, HasSubstr("no display could be opened"));
}

TEST_F(DovrelStudioStartsTest, ALaterStartHandsItsRequestOverWithoutADisplay) {
    startRunningDovrel();
    struct Case {
        const char* name;
        std::vector<std::string> arguments;
    };
    const Case cases[] = {
        {"an address", {"dovrel://category/dock"}},
        {"a reopen", {}},
        {"a toggle", {"--toggle"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const test_support::ProcessResult started = startAndWait(c.arguments, kNoDisplay);
        EXPECT_FALSE(started.timedOut);
        EXPECT_EQ(started.signal, 0) << "ended by a signal: " << started.err;
        EXPECT_EQ(started.exitStatus, 0) << started.err;
    }
    EXPECT_TRUE(running_->isRunning());
}

TEST_F(DovrelStudioStartsTest, AnAddressTooLongForTheRunningDovrelIsRefusedAsSuch) {
    startRunningDovrel();
    const std::string address = "dovrel://category/" + std::string(20 * 1024, 'a');

    const test_support::ProcessResult started = startAndWait({address}, kNoDisplay);

    EXPECT_EQ(started.exitStatus, 1);
    EXPECT_THAT(started.err, HasSubstr("the address is too long for the running Dovrel (" +
                                       std::to_string(address.size()) + " bytes"));
    EXPECT_TRUE(running_->isRunning());
}

TEST_F(DovrelStudioStartsTest, TheStudioWindowIsTitledDovrelByFennimor) {
    test_support::PrivateXServer display;
    running_ = world_.start(DOVREL_STUDIO_PATH, {},
                            {"QT_QPA_PLATFORM=xcb", "DISPLAY=" + display.display()});
    // The window manager's name of the window, as a task bar or window switcher shows it.
    const test_support::ProcessResult found =
        world_.start("/usr/bin/xdotool", {"search", "--sync", "--name", "Fennimor"}, {})
            ->waitWithin(120s);
    ASSERT_EQ(found.exitStatus, 0) << found.err;
    const std::string window = found.out.substr(0, found.out.find('\n'));
    const test_support::ProcessResult named =
        world_.start("/usr/bin/xdotool", {"getwindowname", window}, {})->waitWithin(120s);

    EXPECT_EQ(named.out, "Dovrel — by Fennimor\n");
}

}  // namespace
