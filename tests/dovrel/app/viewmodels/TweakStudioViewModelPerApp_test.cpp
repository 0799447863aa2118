// Per-application overrides and hot corners.

#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

// The app's path is built from its name, so Alpha sits at /Applications/Alpha.app.
InstalledMacApp app(std::string bundleIdentifier, std::string name) {
    return {std::move(bundleIdentifier), std::move(name), "/Applications/" + name + ".app"};
}

class TweakStudioViewModelPerAppTest : public test_support::StudioViewModelFixture {
  protected:
    // Before each test, the fake scan reports two apps and only com.example.beta has an override,
    // App Nap disabled; the per-app executor holds that same state.
    TweakStudioViewModelPerAppTest() {
        installedAppsScan.apps = {app("com.example.alpha", "Alpha"),
                                  app("com.example.beta", "Beta")};
        PerAppOverrideState beta = PerAppOverrideState::empty("com.example.beta");
        beta.appNapDisabled = true;
        installedAppsScan.overrides = {{"com.example.beta", beta}};
        perAppExecutor->setState(beta);
    }

    // Starts a scan and pumps events until it finishes; showToast decides whether the result is
    // toasted.
    bool scanAndWait(bool showToast) {
        viewModel().loadInstalledAppsForPerAppOverrides(showToast);
        return processEventsUntil([&] { return !viewModel().isLoadingInstalledApps(); });
    }

    // Runs a per-app write and pumps events until the view model is no longer busy with per-app
    // work.
    bool writeAndWait(const std::function<void()>& write) {
        write();
        return processEventsUntil([&] { return !viewModel().isBusyPerApp(); });
    }
};

TEST_F(TweakStudioViewModelPerAppTest, AScanListsTheAppsAndSelectsTheFirst) {
    auto& model = viewModel();
    model.loadInstalledAppsForPerAppOverrides(true);
    model.loadInstalledAppsForPerAppOverrides(true);  // returns at once: one scan runs
    ASSERT_TRUE(processEventsUntil([&] { return !model.isLoadingInstalledApps(); }));
    EXPECT_EQ(scans(), 1);
    EXPECT_EQ(model.installedApps().size(), 2U);
    EXPECT_EQ(model.lastPerAppActionStatus(),
              "✓ Found 2 installed apps (1 with active overrides).");
    EXPECT_EQ(model.toastMessage(), model.lastPerAppActionStatus());
    // The first listed app becomes selected after the scan, and its state is read afterwards, so
    // its entry appears only once that read completes.
    EXPECT_EQ(model.selectedPerAppBundleID(), "com.example.alpha");
    ASSERT_TRUE(
        processEventsUntil([&] { return model.perAppStates().count("com.example.alpha"); }));
    // Beta's state comes from the scan's override map.
    EXPECT_EQ(model.perAppStates().at("com.example.beta").appNapDisabled, true);

    // A selected application that is no longer installed stays selected and is not read again.
    model.selectPerApp(QString("com.example.beta"));
    // Selecting beta triggers the second executor read.
    ASSERT_TRUE(processEventsUntil([&] { return perAppExecutor->reads() == 2; }));
    installedAppsScan.apps = {app("com.example.alpha", "Alpha")};
    installedAppsScan.overrides.clear();
    ASSERT_TRUE(scanAndWait(false));
    EXPECT_EQ(model.selectedPerAppBundleID(), "com.example.beta");
    // The rescan drops beta from the list and the override map, yet the selection and its stored
    // state remain and no new read happens.
    EXPECT_EQ(perAppExecutor->reads(), 2);
    EXPECT_EQ(model.perAppStates().count("com.example.beta"), 1U);

    installedAppsScan.apps.clear();
    // An empty scan with showToast reports zero apps and zero overrides.
    ASSERT_TRUE(scanAndWait(true));
    EXPECT_EQ(model.toastMessage(), "✓ Found 0 installed apps (0 with active overrides).");
}

TEST_F(TweakStudioViewModelPerAppTest, WritesReportTheirValueAndReadTheStateBack) {
    auto& model = viewModel();
    ASSERT_TRUE(scanAndWait(false));
    const auto alpha = model.installedApps().front();
    struct Case {
        std::function<void()> write;
        std::string status;
        bool isError;
        std::string logLine;  // empty: none
    };
    // The cases run in order against alpha: a language set and then cleared, an empty language
    // code refused with the executor's invalid-value error, a bool override set, App Nap returned
    // to the system default, then a full reset. The target is passed as the app object, a bundle
    // id string or a QVariant value, so several overloads are exercised.
    const Case cases[] = {
        {[&] { model.setPerAppLanguage(std::optional<std::string>("tr"), alpha); },
         "✓ Set 'Alpha' display language to 'tr' — reopen app to apply.", false,
         "Per-app language com.example.alpha -> tr"},
        {[&] { model.setPerAppLanguage(QVariant(), QString("com.example.alpha")); },
         "✓ Restored 'Alpha' language to macOS System Default.", false,
         "Per-app language com.example.alpha -> default"},
        {[&] { model.setPerAppLanguage(std::optional<std::string>(""), alpha); },
         DefaultsExecutorError::invalidValue("Invalid macOS language code ''.")
             .errorDescription(pelm::PelmLanguage::en),
         true, ""},
        {[&] {
             model.setPerAppBoolOverride(QVariant(false), "ApplePressAndHoldEnabled",
                                         "com.example.alpha");
         },
         "✓ Updated 'Alpha' (ApplePressAndHoldEnabled → FALSE).", false,
         "Per-app override com.example.alpha ApplePressAndHoldEnabled -> FALSE"},
        {[&] {
             model.setPerAppBoolOverride(std::nullopt, PerAppOverrideKey::appNapDisabled, alpha);
         },
         "✓ Updated 'Alpha' (NSAppSleepDisabled → System Default).", false,
         "Per-app override com.example.alpha NSAppSleepDisabled -> System Default"},
        {[&] { model.resetAllPerAppOverrides(alpha); },
         "✓ Reset all custom overrides for 'Alpha' back to macOS defaults.", false,
         "Reset all per-app overrides for com.example.alpha"},
    };
    for (const auto& testCase : cases) {
        ASSERT_TRUE(writeAndWait(testCase.write)) << testCase.status;
        EXPECT_EQ(model.lastPerAppActionStatus(), testCase.status);
        EXPECT_EQ(model.toastMessage(), testCase.status);
        EXPECT_EQ(model.toastIsError(), testCase.isError) << testCase.status;
        if (!testCase.logLine.empty()) {
            EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "per-app", testCase.logLine));
        }
    }
    // After the reset, alpha's state equals an empty one.
    EXPECT_EQ(model.perAppStates().at("com.example.alpha"),
              PerAppOverrideState::empty("com.example.alpha"));

    ASSERT_TRUE(writeAndWait(
        [&] { model.setPerAppBoolOverride(true, PerAppOverrideKey::appNapDisabled, alpha); }));
    EXPECT_EQ(model.perAppStates().at("com.example.alpha").appNapDisabled, true);
    // perAppStatesForView exposes the same state as a map of maps keyed by bundle id and then by
    // field name.
    EXPECT_EQ(model.perAppStatesForView()
                  .value("com.example.alpha")
                  .toMap()
                  .value("appNapDisabled")
                  .toBool(),
              true);
}

TEST_F(TweakStudioViewModelPerAppTest, AProtectedAppJoinsTheBannerOnce) {
    auto& model = viewModel();
    ASSERT_TRUE(scanAndWait(false));
    const auto beta = model.installedApps().back();
    // Denying beta makes its writes fail as protected; two attempts still list beta once among the
    // blocked domains and count it once as skipped, and the status is not shown as an error.
    perAppExecutor->deny(beta.bundleIdentifier);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(writeAndWait([&] { model.resetAllPerAppOverrides(beta); }));
    }
    EXPECT_EQ(model.lastPerAppActionStatus(),
              "'Beta' is protected by macOS — grant Full Disk Access above to modify it.");
    EXPECT_FALSE(model.toastIsError());
    EXPECT_EQ(model.fullDiskAccess().fdaBlockedDomainsForView(), QStringList{"com.example.beta"});
    EXPECT_EQ(model.fullDiskAccess().fdaSkippedCount(), 1);
}

TEST_F(TweakStudioViewModelPerAppTest, HotCornersAreReadChangedAndCleared) {
    auto& model = viewModel();
    cornerExecutor->set("com.apple.dock", "wvous-tl-corner", TweakValue::makeInt(2));
    cornerExecutor->set("com.apple.dock", "wvous-br-corner", TweakValue::makeInt(13));
    // With two corners set, the refresh reports 2/4 active and stamps the fixture's clock time.
    EXPECT_EQ(toastOf([&] { model.refreshHotCorners(true); }),
              "✓ Refreshed live Hot Corners (2/4 active) · 12:34:56");
    EXPECT_EQ(model.lastHotCornerStatus(), model.toastMessage());
    // The bottom-right corner's action is read back as the raw number 13 set above.
    EXPECT_EQ(model.hotCornersStateForView().value("br").toMap().value("action").toLongLong(), 13);

    model.updateHotCorner(HotCornerPosition::topRight, HotCornerAction::desktop,
                          HotCornerModifier::command);
    model.clearAllHotCorners();  // refused: one write at a time
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusyHotCorners(); }));
    EXPECT_EQ(model.lastHotCornerStatus(), "✓ Updated Top-Right → Desktop (⌘) & refreshed Dock.");
    EXPECT_EQ(model.hotCornersState().topRight,
              HotCornerAssignment(HotCornerAction::desktop, HotCornerModifier::command));
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "hot-corners", "Hot corner tr -> desktop (cmd)"));

    // A modifier on a disabled corner: no badge, but the log names the chosen key.
    model.setLanguage(pelm::PelmLanguage::tr);
    // This goes through the string and integer overload; the Turkish status and the log both show
    // bottom-left as off, and only the log names the option key.
    model.updateHotCorner("bl", 1, static_cast<qint64>(HotCornerModifier::option));
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusyHotCorners(); }));
    EXPECT_EQ(model.lastHotCornerStatus(), "✓ Sol Alt → Kapalı uygulandı ve Dock yenilendi.");
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "hot-corners", "Hot corner bl -> off (opt)"));

    model.clearAllHotCorners();
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusyHotCorners(); }));
    // Clearing leaves all four corners disabled.
    EXPECT_EQ(model.hotCornersState(), HotCornersState::allDisabled());
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "hot-corners", "Cleared all 4 hot corners"));

    // A failed restart after the writes: the card shows what the Dock now holds.
    cornerExecutor->failRestart(TweakServiceTarget::dock,
                                DefaultsExecutorError::commandFailed("killall Dock", 1, "no Dock"));
    // The status is captured before the failing update; the failed restart toasts an error and
    // leaves the status unchanged, while the new top-left action is still stored.
    const auto status = model.lastHotCornerStatus();
    model.updateHotCorner(HotCornerPosition::topLeft, HotCornerAction::launchpad,
                          HotCornerModifier::none);
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusyHotCorners(); }));
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(model.lastHotCornerStatus(), status);
    EXPECT_EQ(model.hotCornersState().topLeft.action, HotCornerAction::launchpad);
}

}  // namespace
}  // namespace dovrel
