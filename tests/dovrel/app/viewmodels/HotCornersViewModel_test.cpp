// Hot corners: read, changed one at a time, cleared, and shown as they are after a failure.

#include "dovrel/app/viewmodels/HotCornersViewModel.h"

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

class HotCornersViewModelTest : public test_support::StudioViewModelFixture {};

TEST_F(HotCornersViewModelTest, HotCornersAreReadChangedAndCleared) {
    auto& model = viewModel();
    cornerExecutor->set("com.apple.dock", "wvous-tl-corner", TweakValue::makeInt(2));
    cornerExecutor->set("com.apple.dock", "wvous-br-corner", TweakValue::makeInt(13));
    EXPECT_EQ(toastOf([&] { model.hotCorners().refreshHotCorners(true); }),
              "✓ Refreshed live Hot Corners (2/4 active) · 12:34:56");
    EXPECT_EQ(model.hotCorners().lastHotCornerStatus(), model.toastMessage());
    EXPECT_EQ(model.hotCorners()
                  .hotCornersStateForView()
                  .value("br")
                  .toMap()
                  .value("action")
                  .toLongLong(),
              13);

    model.hotCorners().updateHotCorner(HotCornerPosition::topRight, HotCornerAction::desktop,
                                       HotCornerModifier::command);
    model.hotCorners().clearAllHotCorners();  // refused: one write at a time
    ASSERT_TRUE(processEventsUntil([&] { return !model.hotCorners().isBusyHotCorners(); }));
    EXPECT_EQ(model.hotCorners().lastHotCornerStatus(),
              "✓ Updated Top-Right → Desktop (⌘) & refreshed Dock.");
    EXPECT_EQ(model.hotCorners().hotCornersState().topRight,
              HotCornerAssignment(HotCornerAction::desktop, HotCornerModifier::command));
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "hot-corners", "Hot corner tr -> desktop (cmd)"));

    // A modifier on a disabled corner: no badge, but the log names the chosen key.
    model.setLanguage(pelm::PelmLanguage::tr);
    model.hotCorners().updateHotCorner(HotCornerPosition::bottomLeft, HotCornerAction::disabled,
                                       HotCornerModifier::option);
    ASSERT_TRUE(processEventsUntil([&] { return !model.hotCorners().isBusyHotCorners(); }));
    EXPECT_EQ(model.hotCorners().lastHotCornerStatus(),
              "✓ Sol Alt → Kapalı uygulandı ve Dock yenilendi.");
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "hot-corners", "Hot corner bl -> off (opt)"));

    model.hotCorners().clearAllHotCorners();
    ASSERT_TRUE(processEventsUntil([&] { return !model.hotCorners().isBusyHotCorners(); }));
    EXPECT_EQ(model.hotCorners().hotCornersState(), HotCornersState::allDisabled());
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "hot-corners", "Cleared all 4 hot corners"));

    // A failed restart after the writes: the card shows what the Dock now holds.
    cornerExecutor->failRestart(TweakServiceTarget::dock,
                                DefaultsExecutorError::commandFailed("killall Dock", 1, "no Dock"));
    const auto status = model.hotCorners().lastHotCornerStatus();
    model.hotCorners().updateHotCorner(HotCornerPosition::topLeft, HotCornerAction::launchpad,
                                       HotCornerModifier::none);
    ASSERT_TRUE(processEventsUntil([&] { return !model.hotCorners().isBusyHotCorners(); }));
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(model.hotCorners().lastHotCornerStatus(), status);
    EXPECT_EQ(model.hotCorners().hotCornersState().topLeft.action, HotCornerAction::launchpad);
}

// Corners the Dock's preferences did not give are unknown, with the reason: never four corners
// off, also after a write whose read-back failed.
TEST_F(HotCornersViewModelTest, CornersThatCouldNotBeReadAreUnknown) {
    auto& model = viewModel();
    cornerExecutor->set("com.apple.dock", "wvous-tl-corner", TweakValue::makeInt(4));
    cornerExecutor->makeUnreadable("com.apple.dock", "wvous-tl-corner");
    const auto notRead = DefaultsExecutorError::commandFailed(
        "defaults read com.apple.dock wvous-tl-corner", -1, "The value could not be read.");

    EXPECT_EQ(toastOf([&] { model.hotCorners().refreshHotCorners(true); }),
              notRead.errorDescription(pelm::PelmLanguage::en));
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(model.hotCorners().hotCornersReadFailure(), notRead);
    EXPECT_TRUE(model.hotCorners().hotCornersStateForView().isEmpty());
    EXPECT_FALSE(model.hotCorners().lastHotCornerStatus().has_value());

    model.hotCorners().updateHotCorner(HotCornerPosition::topRight, HotCornerAction::desktop,
                                       HotCornerModifier::none);
    ASSERT_TRUE(processEventsUntil([&] { return !model.hotCorners().isBusyHotCorners(); }));
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(model.hotCorners().hotCornersReadFailure(), notRead);
    EXPECT_EQ(cornerExecutor->stored("com.apple.dock", "wvous-tr-corner"), TweakValue::makeInt(4));
}

}  // namespace
}  // namespace dovrel
