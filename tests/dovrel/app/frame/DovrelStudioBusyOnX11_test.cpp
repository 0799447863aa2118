// A Dovrel whose GUI thread no longer comes back to its event loop (stuck in a pass that never
// ends) on an X display, as a user has it: the session's SIGTERM still ends it. The Quit entry's
// way cannot run there, so the program ends by the signal a few seconds later.
#include "tests/dovrel/app/frame/StudioProcessWorld.h"
#include "tests/dovrel/app/frame/X11StudioDesktop.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <thread>

namespace {

using namespace std::chrono_literals;

// Far above the program's own patience with its window; one that ignores the signal fails here.
constexpr auto kPatience = 60s;

TEST(DovrelStudioBusyOnX11, SigtermEndsADovrelWhoseWindowNoLongerAnswers) {
    const test_support::StudioProcessWorld world;
    const test_support::TemporaryDirectory scratch;
    const std::filesystem::path busy = scratch.path() / "busy";
    auto dovrel = world.start(DOVREL_STUDIO_APPLYING_PROFILE_PATH, {},
                              {"QT_QPA_PLATFORM=xcb", "DOVREL_TEST_BUSY_GUI=" + busy.string()});
    const auto deadline = std::chrono::steady_clock::now() + kPatience;
    while (!std::filesystem::exists(busy) && dovrel->isRunning() &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(std::filesystem::exists(busy)) << "the window never came up";

    dovrel->sendSignal(SIGTERM);
    const test_support::ProcessResult ended = dovrel->waitWithin(kPatience);

    EXPECT_FALSE(ended.timedOut) << "SIGTERM was ignored";
    EXPECT_EQ(ended.signal, SIGTERM) << ended.err;
}

}  // namespace
