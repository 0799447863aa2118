// The Dock extras and the lock-screen message.

#include "dovrel/app/viewmodels/DockExtrasViewModel.h"

#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"
#include "tests/support/PlistFiles.h"
#include "tests/support/ScopedStandins.h"
#include "tests/support/TextFiles.h"

#include <plist/plist.h>

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

class DockExtrasViewModelTest : public test_support::StudioViewModelFixture {};

// The lock-screen message is read once when the view model is built and again on each refresh, but
// a refresh asked for while a read is still running is dropped.
TEST_F(DockExtrasViewModelTest, TheLockScreenMessageIsReadOneAtATime) {
    auto& model = viewModel();
    EXPECT_EQ(loginReads(), 1);  // at construction, without a toast
    EXPECT_FALSE(model.toastMessage());
    // The construction read records when the message was checked even though it shows no toast.
    EXPECT_TRUE(model.dockExtras().lastLoginWindowCheckDate());

    // With no message set, the refresh reports its result as a toast; this is the second read.
    EXPECT_EQ(toastOf([&] { model.dockExtras().refreshLoginWindowText(true); }),
              "✓ Checked — no Lock Screen message is currently set.");
    EXPECT_FALSE(model.dockExtras().currentLoginWindowText());

    loginWindowText = "Return to desk 4";
    // The shared future holds the next read open until release is set, so the second request below
    // arrives while the first is still reading.
    std::promise<void> release;
    loginGate = release.get_future().share();
    model.dockExtras().refreshLoginWindowText(true);
    EXPECT_TRUE(model.dockExtras().isReadingLoginWindowText());
    model.dockExtras().refreshLoginWindowText(true);  // dropped
    release.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return !model.dockExtras().isReadingLoginWindowText(); }));
    EXPECT_EQ(model.toastMessage(), "✓ Lock screen message is currently set: \"Return to desk 4\"");
    EXPECT_EQ(model.dockExtras().currentLoginWindowText(), "Return to desk 4");
    // Three reads: construction, the first refresh and the gated one, because the dropped request
    // never reads.
    EXPECT_EQ(loginReads(), 3);

    // Every full reload reads it again, silently.
    ASSERT_TRUE(reloadAndWait(false));
    // The reload starts the read in the background, so the test waits for the reading flag to
    // clear before counting.
    ASSERT_TRUE(processEventsUntil([&] { return !model.dockExtras().isReadingLoginWindowText(); }));
    EXPECT_EQ(loginReads(), 4);
}

// Counts the entries of one Dock array in the written preferences file, returning 0 when the file
// does not parse or the key is absent.
std::size_t dockTileCount(const std::filesystem::path& preferences, const char* key) {
    const auto bytes = test_support::readFile(preferences / "com.apple.dock.plist");
    const auto domain = test_support::parsePlist(bytes);
    if (!domain) {
        return 0;
    }
    const auto tiles = plist_dict_get_item(domain.get(), key);
    return tiles ? plist_array_get_size(tiles) : 0;
}

// The Dock extras write through the real executor into the stand-in's store.
TEST_F(DockExtrasViewModelTest, DockExtrasRunOneAtATimeAndNeverBesideABatch) {
    test_support::ScopedStandins standins;
    auto& model = viewModel();
    model.dockExtras().addDockSpacer(false);
    model.dockExtras().addDockSpacer(false);  // refused: the first still runs
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    // One tile after two requests shows that the second spacer was refused rather than queued.
    EXPECT_EQ(dockTileCount(home.preferences(), "persistent-apps"), 1U);
    EXPECT_EQ(model.dockExtras().lastDockActionStatus(),
              "✓ Added wide Dock icon spacer (drag off Dock anytime to remove).");
    EXPECT_EQ(model.toastMessage(), model.dockExtras().lastDockActionStatus());
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "dock", "Added Dock spacer (small=false)"));

    // After the switch to Turkish, the next action's status comes out in Turkish, and the recents
    // stack lands in a different Dock array from the spacer.
    model.setLanguage(pelm::PelmLanguage::tr);
    model.dockExtras().addDockRecentsStack();
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(dockTileCount(home.preferences(), "persistent-others"), 1U);
    EXPECT_EQ(model.dockExtras().lastDockActionStatus(),
              "✓ Dock'a Son Kullanılanlar akıllı yığını eklendi (sağ tıklayıp Belgeler/Favoriler "
              "seçebilirsiniz).");

    std::promise<void> release;
    auto gate = release.get_future().share();
    // A blocking engine operation keeps the session busy until release, so the Launchpad reset
    // below is asked for while a batch is running.
    ASSERT_TRUE(model.session().runEngineOperation(StudioSession::BusyGuard::refuseWhileBusy,
                                                   [gate](TweakEngine&) { gate.wait(); }, {}));
    model.dockExtras().resetLaunchpadLayout();
    release.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    // A status other than the Launchpad success message shows the reset was refused while the
    // session was busy.
    EXPECT_NE(model.dockExtras().lastDockActionStatus(),
              "✓ Launchpad simge düzeni fabrika sıralamasına sıfırlandı ve Dock yenilendi.");
}

}  // namespace
}  // namespace dovrel
