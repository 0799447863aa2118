// The hot-corners service over an in-memory executor (order of writes, failures) and over the
// real `defaults` and `killall` stand-ins on a temporary preference folder.

#include "dovrel/core/hotcorners/HotCornersService.h"

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "pelmkit/core/process/PelmProcessRunner.h"
#include "tests/support/DefaultsTestSupport.h"
#include "tests/support/FakeDefaultsExecutor.h"
#include "tests/support/NamedProcess.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedStandins.h"
#include "tests/support/ScopedTestHome.h"

#include <signal.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using test_support::FakeDefaultsExecutor;
using Operation = FakeDefaultsExecutor::Operation;
using Call = FakeDefaultsExecutor::Call;
using namespace std::chrono_literals;

constexpr const char* kDock = "com.apple.dock";

// Builds the record the fake keeps for one integer write to the Dock domain. It is not for the
// current host and carries no service target, so it compares equal to what the service's writes
// produce.
Call writeCall(const std::string& key, std::int64_t value) {
    return {Operation::write,           kDock, key,
            TweakValue::makeInt(value), false, TweakServiceTarget::none};
}

// A restart record names only the Dock target. Its domain, key and value stay empty, so equality
// needs them left default.
Call dockRestart() {
    return {Operation::restartService, {}, {}, {}, false, TweakServiceTarget::dock};
}

// fake_ is declared before service_, so it is built first and service_{fake_} gets a live pointer.
// Because the test keeps the same shared fake, it can seed values and inspect calls after the
// service exists.
class HotCornersServiceTest : public ::testing::Test {
  protected:
    std::shared_ptr<FakeDefaultsExecutor> fake_ = std::make_shared<FakeDefaultsExecutor>();
    HotCornersService service_{fake_};

    // The calls after the read-back at the end of every change.
    std::vector<Call> changes() const {
        // Copies the recorded calls so the read-back can be dropped without touching the fake.
        std::vector<Call> calls = fake_->calls();
        // Uses EXPECT rather than ASSERT because the helper returns a value. The empty check below
        // then keeps pop_back off an empty vector.
        EXPECT_FALSE(calls.empty());
        if (!calls.empty()) {
            EXPECT_EQ(calls.back().operation, Operation::readDomain);
            calls.pop_back();
        }
        return calls;
    }
};

// With nothing stored, every corner reads as disabled. The read is a single readDomain call whose
// key lists all eight keys, comma-joined in tl, tr, bl, br order, with the corner key before the
// modifier key.
TEST_F(HotCornersServiceTest, ReadStateMakesOneDomainReadOfTheEightKeys) {
    EXPECT_EQ(service_.readState(), HotCornersState::allDisabled());
    const std::vector<Call> calls = fake_->calls();
    ASSERT_EQ(calls.size(), 1U);
    EXPECT_EQ(calls[0].operation, Operation::readDomain);
    EXPECT_EQ(calls[0].domain, kDock);
    EXPECT_FALSE(calls[0].useCurrentHost);
    EXPECT_EQ(calls[0].key,
              "wvous-tl-corner,wvous-tl-modifier,wvous-tr-corner,wvous-tr-modifier,"
              "wvous-bl-corner,wvous-bl-modifier,wvous-br-corner,wvous-br-modifier");
}

// Each case seeds only the bottom-right keys. An absent value stands for a key that was never
// written.
TEST_F(HotCornersServiceTest, ReadStateInterpretsStoredValues) {
    struct Case {
        const char* name;
        std::optional<TweakValue> code;
        std::optional<TweakValue> mask;
        HotCornerAssignment expected;
    };
    const auto I = [](std::int64_t v) { return TweakValue::makeInt(v); };
    const Case cases[] = {
        {"nothing stored", std::nullopt, std::nullopt, HotCornerAssignment::disabled()},
        {"code 0 with a mask", I(0), I(1048576), HotCornerAssignment::disabled()},
        {"code 7 with a mask", I(7), I(131072), HotCornerAssignment::disabled()},
        {"code 99", I(99), std::nullopt, HotCornerAssignment::disabled()},
        {"desktop, no mask",
         I(4),
         std::nullopt,
         {HotCornerAction::desktop, HotCornerModifier::none}},
        {"command+shift",
         I(2),
         I(1179648),
         {HotCornerAction::missionControl, HotCornerModifier::command}},
        {"option+control",
         I(13),
         I(786432),
         {HotCornerAction::lockScreen, HotCornerModifier::option}},
        {"unknown bit",
         I(5),
         I(8388608),
         {HotCornerAction::startScreenSaver, HotCornerModifier::none}},
        // A text is no integer: it counts as 0.
        {"code stored as text", TweakValue::makeString("abc"), I(0),
         HotCornerAssignment::disabled()},
    };
    for (const Case& c : cases) {
        // A fresh fake for each case keeps values from one case from leaking into the next.
        FakeDefaultsExecutor fake;
        if (c.code) {
            fake.set(kDock, "wvous-br-corner", *c.code);
        }
        if (c.mask) {
            fake.set(kDock, "wvous-br-modifier", *c.mask);
        }
        // The no-op deleter lets a shared_ptr point at the stack fake. This holds only because the
        // temporary service is gone before the fake leaves scope at the end of the iteration.
        const HotCornersState state =
            HotCornersService(std::shared_ptr<const DefaultsExecuting>(&fake, [](auto*) {
            })).readState();
        EXPECT_EQ(state.bottomRight, c.expected) << c.name;
        // The other corners stay untouched by the seeded keys.
        EXPECT_EQ(state.topLeft, HotCornerAssignment::disabled()) << c.name;
    }
}

// A corner that was not read is not a disabled one: the read fails, and a change whose read-back
// fails has still made its writes.
TEST_F(HotCornersServiceTest, UnreadableCornersAreAFailureNotOff) {
    fake_->set(kDock, "wvous-tl-corner", TweakValue::makeInt(4));
    // The fake holds the value 4 but refuses to read it back. It fails with the error built below,
    // which uses exit code -1.
    fake_->makeUnreadable(kDock, "wvous-tl-corner");
    const auto notRead = DefaultsExecutorError::commandFailed(
        "defaults read com.apple.dock wvous-tl-corner", -1, "The value could not be read.");
    EXPECT_EQ(test_support::defaults_testing::thrownError([&] { service_.readState(); }), notRead);

    EXPECT_EQ(test_support::defaults_testing::thrownError([&] {
                  service_.setCorner(HotCornerPosition::bottomLeft, HotCornerAction::launchpad,
                                     HotCornerModifier::none, false);
              }),
              notRead);
    // setCorner threw from its read-back, yet launchpad's code 11 was already written.
    EXPECT_EQ(fake_->stored(kDock, "wvous-bl-corner"), TweakValue::makeInt(11));
    EXPECT_THROW(service_.clearAll(false), DefaultsExecutorError);
    // clearAll also throws from the read-back, but only after its last write: the bottom-right
    // code 1 is stored.
    EXPECT_EQ(fake_->stored(kDock, "wvous-br-corner"), TweakValue::makeInt(1));
}

TEST_F(HotCornersServiceTest, SetCornerWritesCodeThenMaskThenRestarts) {
    // Control is written as mask 262144 right after the code 14. The true flag adds one Dock
    // restart, and the read-back that changes() strips comes last.
    const HotCornersState state = service_.setCorner(
        HotCornerPosition::topRight, HotCornerAction::quickNote, HotCornerModifier::control, true);
    EXPECT_EQ(changes(),
              (std::vector<Call>{writeCall("wvous-tr-corner", 14),
                                 writeCall("wvous-tr-modifier", 262144), dockRestart()}));
    EXPECT_EQ(state.topRight,
              HotCornerAssignment(HotCornerAction::quickNote, HotCornerModifier::control));
    // The returned state comes from the read-back, so it counts only the corner just set.
    EXPECT_EQ(state.activeCount(), 1);
}

TEST_F(HotCornersServiceTest, DisabledCornerWritesMaskZeroAndNoRestartUnlessAsked) {
    // The seeded command mask shows that a disabled corner overwrites the modifier with 0. This
    // happens even though command is passed in.
    fake_->set(kDock, "wvous-tl-modifier", TweakValue::makeInt(1048576));
    service_.setCorner(HotCornerPosition::topLeft, HotCornerAction::disabled,
                       HotCornerModifier::command, false);
    EXPECT_EQ(changes(), (std::vector<Call>{writeCall("wvous-tl-corner", 1),
                                            writeCall("wvous-tl-modifier", 0)}));
}

// The bottom-left key is seeded with 10 to show that it gets overwritten. A single restart follows
// all eight writes instead of one per corner.
TEST_F(HotCornersServiceTest, ClearAllWritesEightValuesInCornerOrderThenOneRestart) {
    fake_->set(kDock, "wvous-bl-corner", TweakValue::makeInt(10));
    const HotCornersState state = service_.clearAll(true);
    EXPECT_EQ(changes(),
              (std::vector<Call>{writeCall("wvous-tl-corner", 1), writeCall("wvous-tl-modifier", 0),
                                 writeCall("wvous-tr-corner", 1), writeCall("wvous-tr-modifier", 0),
                                 writeCall("wvous-bl-corner", 1), writeCall("wvous-bl-modifier", 0),
                                 writeCall("wvous-br-corner", 1), writeCall("wvous-br-modifier", 0),
                                 dockRestart()}));
    EXPECT_EQ(state, HotCornersState::allDisabled());
    EXPECT_EQ(fake_->stored(kDock, "wvous-bl-corner"), TweakValue::makeInt(1));
}

TEST_F(HotCornersServiceTest, FirstFailureStopsTheChange) {
    const auto failure = DefaultsExecutorError::commandFailed(
        "defaults write com.apple.dock wvous-tr-modifier", 1, "boom");
    // Writes to this one key fail with the given error. The fake still records the failed call,
    // which is why it appears in the list below.
    fake_->failChanges(kDock, "wvous-tr-modifier", failure);

    // The corner key is written, the modifier fails, nothing follows (no restart, no read).
    try {
        service_.setCorner(HotCornerPosition::topRight, HotCornerAction::desktop,
                           HotCornerModifier::none, true);
        ADD_FAILURE() << "setCorner did not fail";
    } catch (const DefaultsExecutorError& error) {
        EXPECT_EQ(error, failure);
    }
    EXPECT_EQ(fake_->calls(), (std::vector<Call>{writeCall("wvous-tr-corner", 4),
                                                 writeCall("wvous-tr-modifier", 0)}));

    // clearAll stops at the second corner: the later corners keep what they had.
    fake_->clearCalls();
    fake_->set(kDock, "wvous-br-corner", TweakValue::makeInt(13));
    EXPECT_THROW(service_.clearAll(true), DefaultsExecutorError);
    // The four calls are the tl code, the tl mask, the tr code and the failing tr mask. The bottom
    // corners are never reached.
    EXPECT_EQ(fake_->calls().size(), 4U);
    EXPECT_EQ(fake_->stored(kDock, "wvous-br-corner"), TweakValue::makeInt(13));
    EXPECT_TRUE(fake_->calls(Operation::restartService).empty());
}

TEST_F(HotCornersServiceTest, FailedRestartIsPassedOnAfterTheWrites) {
    // The restart fails with exit code 2, but the writes before it stay stored. The error still
    // reaches the caller.
    fake_->failRestart(TweakServiceTarget::dock,
                       DefaultsExecutorError::commandFailed("killall Dock", 2, "nope"));
    EXPECT_THROW(service_.setCorner(HotCornerPosition::bottomLeft, HotCornerAction::launchpad,
                                    HotCornerModifier::none, true),
                 DefaultsExecutorError);
    EXPECT_EQ(fake_->stored(kDock, "wvous-bl-corner"), TweakValue::makeInt(11));
}

// commandPreview is static and takes no restart flag. Each preview joins the two writes with &&
// and ends in killall Dock, and a disabled assignment shows code 1 and mask 0.
TEST(HotCornersPreviewTest, ExactTexts) {
    struct Case {
        HotCornerPosition corner;
        HotCornerAssignment assignment;
        const char* expected;
    };
    const Case cases[] = {
        {HotCornerPosition::topLeft,
         {HotCornerAction::missionControl, HotCornerModifier::command},
         "defaults write com.apple.dock wvous-tl-corner -int 2 && defaults write com.apple.dock "
         "wvous-tl-modifier -int 1048576 && killall Dock"},
        {HotCornerPosition::bottomRight, HotCornerAssignment::disabled(),
         "defaults write com.apple.dock wvous-br-corner -int 1 && defaults write com.apple.dock "
         "wvous-br-modifier -int 0 && killall Dock"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HotCornersService::commandPreview(c.corner, c.assignment), c.expected);
    }
}

// ---------------------------------------------------------------------------------------------
// Through the real stand-ins

class HotCornersRoundTripTest : public ::testing::Test {
  protected:
    static void standinWrite(const std::string& key, const std::string& number) {
        const auto result = pelm::PelmProcessRunner::run(DOVREL_DEFAULTS_STANDIN_PATH,
                                                         {"write", kDock, key, "-int", number});
        EXPECT_EQ(result.exitCode, 0) << result.stderrString();
    }

    static std::string standinRead(const std::string& key) {
        const auto result =
            pelm::PelmProcessRunner::run(DOVREL_DEFAULTS_STANDIN_PATH, {"read", kDock, key});
        EXPECT_EQ(result.exitCode, 0) << result.stderrString();
        return result.stdoutString();
    }

    // home_ and standins_ are declared before service_, so they are set up before the executor is
    // built and are torn down after it.
    test_support::ScopedTestHome home_;
    test_support::ScopedStandins standins_;
    // The generous limits keep slow test machines from turning these round trips into time-outs.
    HotCornersService service_{std::make_shared<SystemDefaultsExecutor>(
        test_support::defaults_testing::generousTimeouts())};
};

TEST_F(HotCornersRoundTripTest, SetReadAndClearThroughTheStandIns) {
    EXPECT_EQ(service_.readState(), HotCornersState::allDisabled());

    service_.setCorner(HotCornerPosition::topLeft, HotCornerAction::missionControl,
                       HotCornerModifier::command, false);
    // The state returned by the second change still shows the first corner. This is because every
    // change re-reads all corners from storage.
    const HotCornersState state =
        service_.setCorner(HotCornerPosition::bottomRight, HotCornerAction::lockScreen,
                           HotCornerModifier::none, false);
    EXPECT_EQ(state.topLeft,
              HotCornerAssignment(HotCornerAction::missionControl, HotCornerModifier::command));
    EXPECT_EQ(state.bottomRight,
              HotCornerAssignment(HotCornerAction::lockScreen, HotCornerModifier::none));
    EXPECT_EQ(state.activeCount(), 2);
    // Stored as integers, as the Dock reads them.
    EXPECT_EQ(standinRead("wvous-tl-corner"), "2\n");
    EXPECT_EQ(standinRead("wvous-tl-modifier"), "1048576\n");

    // With false, clearAll restarts nothing. Both bottom-right keys then read back as code 1 and
    // mask 0.
    const HotCornersState cleared = service_.clearAll(false);
    EXPECT_EQ(cleared, HotCornersState::allDisabled());
    EXPECT_EQ(standinRead("wvous-br-corner"), "1\n");
    EXPECT_EQ(standinRead("wvous-br-modifier"), "0\n");
}

// A `defaults` that never answers: the read fails with the time-out as its reason, never as four
// disabled corners; once `defaults` answers again, the corner reads as it is.
TEST_F(HotCornersRoundTripTest, TimedOutReadIsAFailure) {
    // The value is seeded before the delay is switched on, so the later read in the fixture has
    // something to find.
    standinWrite("wvous-tl-corner", "4");
    {
        test_support::ScopedEnvironmentVariable stuck("DOVREL_DEFAULTS_STANDIN_DELAY_MS", "20000");
        SystemDefaultsTimeouts hasty;
        // Both the read and the export limits drop to 100 ms, far below the 20 s stall. Whichever
        // one the read depends on runs out first.
        hasty.read = hasty.exportDomain = 100ms;
        // A separate service carries the short limits, which leaves the fixture's generous one
        // untouched for the check below.
        const HotCornersService service(std::make_shared<SystemDefaultsExecutor>(hasty));
        const DefaultsExecutorError error =
            test_support::defaults_testing::thrownError([&] { service.readState(); });
        EXPECT_EQ(error.errorCase(), DefaultsExecutorError::Case::commandFailed);
        EXPECT_EQ(error.stderrText(), "Timed out waiting for macOS defaults.");
    }
    // The same stored code 4 now reads as desktop with no modifier.
    EXPECT_EQ(service_.readState().topLeft,
              HotCornerAssignment(HotCornerAction::desktop, HotCornerModifier::none));
}

TEST_F(HotCornersRoundTripTest, RestartStopsTheDock) {
    test_support::NamedProcess dock(home_.root(), "Dock");
    ASSERT_GT(dock.pid(), 0);
    service_.setCorner(HotCornerPosition::topRight, HotCornerAction::desktop,
                       HotCornerModifier::shift, true);
    EXPECT_EQ(dock.terminatingSignal(), SIGTERM);
    // With no Dock running the restart is no failure.
    EXPECT_EQ(service_.clearAll(true), HotCornersState::allDisabled());
}

}  // namespace
}  // namespace dovrel
