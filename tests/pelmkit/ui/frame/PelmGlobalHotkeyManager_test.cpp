#include "pelmkit/ui/frame/PelmGlobalHotkeyManager.h"

#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

namespace {

using pelm::PelmGlobalHotkeyManager;
using pelm::PelmHotkeyDescriptor;
using pelm::PelmHotkeyID;

// The platform's key service, recording what it is asked and refusing what the test says.
struct FakeBackendState {
    std::set<std::uint32_t> refusedKeyCodes;
    std::vector<PelmHotkeyID> registered;
    std::vector<PelmHotkeyID> unregistered;
    pelm::PelmHotkeyBackend::PressHandler press;
};

class FakeHotkeyBackend : public pelm::PelmHotkeyBackend {
  public:
    explicit FakeHotkeyBackend(std::shared_ptr<FakeBackendState> state)
        : state_(std::move(state)) {}
    void installPressHandler(PressHandler handler) override { state_->press = std::move(handler); }
    bool registerHotKey(const PelmHotkeyDescriptor& descriptor, PelmHotkeyID id) override {
        if (state_->refusedKeyCodes.count(descriptor.keyCode) != 0) {
            return false;
        }
        state_->registered.push_back(id);
        return true;
    }
    void unregisterHotKey(PelmHotkeyID id) override { state_->unregistered.push_back(id); }

  private:
    std::shared_ptr<FakeBackendState> state_;
};

class PelmGlobalHotkeyManagerTest : public ::testing::Test {
  protected:
    std::shared_ptr<FakeBackendState> state = std::make_shared<FakeBackendState>();
    PelmGlobalHotkeyManager manager{std::make_unique<FakeHotkeyBackend>(state)};
    int presses = 0;
    std::function<void()> count = [this] { ++presses; };
};

TEST_F(PelmGlobalHotkeyManagerTest, IdsCountFromOneAndARefusedRegistrationSpendsItsId) {
    state->refusedKeyCodes = {0};
    EXPECT_EQ(manager.registerHotkey({0, 0x1800}, count), std::nullopt);
    EXPECT_EQ(manager.registerHotkey({17, 0x1800}, count), 2U);
    ASSERT_EQ(state->registered.size(), 1U);
    EXPECT_EQ(state->registered[0], (PelmHotkeyID{PelmGlobalHotkeyManager::signature, 2}));
    EXPECT_EQ(PelmGlobalHotkeyManager::signature, 0x50454C4DU);
}

TEST_F(PelmGlobalHotkeyManagerTest, UnregisterAllGivesEveryKeyBackAndKeepsCounting) {
    manager.registerHotkey({17, 0x1800}, count);
    manager.registerHotkey({18, 0x1800}, count);
    manager.unregisterAll();
    EXPECT_EQ(state->unregistered.size(), 2U);
    EXPECT_EQ(manager.registerHotkey({17, 0x1800}, count), 3U);
}

TEST_F(PelmGlobalHotkeyManagerTest, UnknownOrRepeatedUnregisteringChangesNothing) {
    const auto id = manager.registerHotkey({17, 0x1800}, count);
    manager.unregister(99);
    manager.unregister(*id);
    manager.unregister(*id);
    EXPECT_EQ(state->unregistered.size(), 1U);
}

TEST_F(PelmGlobalHotkeyManagerTest, APressRunsItsActionLaterOnTheEventLoop) {
    const auto id = manager.registerHotkey({17, 0x1800}, count);
    state->press(PelmHotkeyID{PelmGlobalHotkeyManager::signature, *id});
    EXPECT_EQ(presses, 0) << "never inside the platform's callback";
    EXPECT_TRUE(test_support::processEventsUntil([this] { return presses == 1; }));
}

TEST_F(PelmGlobalHotkeyManagerTest, ForeignOrUnreadablePressesAreLeftToOthers) {
    const auto id = manager.registerHotkey({17, 0x1800}, count);
    EXPECT_EQ(manager.handleHotKeyEvent(PelmHotkeyID{0x41424344, *id}),
              PelmGlobalHotkeyManager::eventNotHandledErr);
    EXPECT_EQ(manager.handleHotKeyEvent(std::nullopt), PelmGlobalHotkeyManager::eventNotHandledErr);
    EXPECT_EQ(manager.handleHotKeyEvent(PelmHotkeyID{PelmGlobalHotkeyManager::signature, *id}),
              PelmGlobalHotkeyManager::noErr);
    EXPECT_TRUE(test_support::processEventsUntil([this] { return presses == 1; }));
}

TEST_F(PelmGlobalHotkeyManagerTest, AKeyUnregisteredBeforeItsJobRunsDoesNothing) {
    const auto id = manager.registerHotkey({17, 0x1800}, count);
    manager.handleHotKeyEvent(PelmHotkeyID{PelmGlobalHotkeyManager::signature, *id});
    manager.unregister(*id);
    bool drained = false;
    QMetaObject::invokeMethod(
        qApp, [&drained] { drained = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(test_support::processEventsUntil([&drained] { return drained; }));
    EXPECT_EQ(presses, 0);
}

TEST(PelmGlobalHotkeyManagerWithoutBackend, RefusesEveryKey) {
    // Only an X server grants key grabs: elsewhere (Wayland, here the offscreen platform) there
    // is no back end.
    EXPECT_EQ(PelmGlobalHotkeyManager::platformBackend(), nullptr);
    PelmGlobalHotkeyManager manager(nullptr);
    EXPECT_EQ(manager.registerHotkey({17, 0x1800}, [] {}), std::nullopt);
    EXPECT_EQ(manager.registerHotkey({17, 0x1800}, [] {}), std::nullopt);
}

}  // namespace
