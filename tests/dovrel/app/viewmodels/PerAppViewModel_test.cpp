// Per-application overrides.

#include "dovrel/app/viewmodels/PerAppViewModel.h"

#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"
#include "dovrel/app/viewmodels/PerAppCounts.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

InstalledMacApp app(std::string bundleIdentifier, std::string name) {
    return {std::move(bundleIdentifier), std::move(name), "/Applications/" + name + ".app"};
}

class PerAppViewModelTest : public test_support::StudioViewModelFixture {
  protected:
    PerAppViewModelTest() {
        installedAppsScan.apps = {app("com.example.alpha", "Alpha"),
                                  app("com.example.beta", "Beta")};
        PerAppOverrideState beta = PerAppOverrideState::empty("com.example.beta");
        beta.appNapDisabled = true;
        installedAppsScan.overrides = {{"com.example.beta", beta}};
        perAppExecutor->setState(beta);
    }

    bool scanAndWait(bool showToast) {
        viewModel().perApp().loadInstalledAppsForPerAppOverrides(showToast);
        return processEventsUntil([&] { return !viewModel().perApp().isLoadingInstalledApps(); });
    }

    bool writeAndWait(const std::function<void()>& write) {
        write();
        return processEventsUntil([&] { return !viewModel().perApp().isBusyPerApp(); });
    }
};

TEST_F(PerAppViewModelTest, AScanListsTheAppsAndSelectsTheFirst) {
    auto& model = viewModel();
    model.perApp().loadInstalledAppsForPerAppOverrides(true);
    model.perApp().loadInstalledAppsForPerAppOverrides(true);  // returns at once: one scan runs
    ASSERT_TRUE(processEventsUntil([&] { return !model.perApp().isLoadingInstalledApps(); }));
    EXPECT_EQ(scans(), 1);
    EXPECT_EQ(model.perApp().installedApps().size(), 2U);
    EXPECT_EQ(model.perApp().lastPerAppActionStatus(),
              "✓ Found 2 installed apps (1 with active overrides).");
    EXPECT_EQ(model.toastMessage(), model.perApp().lastPerAppActionStatus());
    EXPECT_EQ(model.perApp().selectedPerAppBundleID(), "com.example.alpha");
    ASSERT_TRUE(processEventsUntil(
        [&] { return model.perApp().perAppStates().count("com.example.alpha"); }));
    EXPECT_EQ(model.perApp().perAppStates().at("com.example.beta").appNapDisabled, true);

    // A selected application that is no longer installed stays selected and is not read again.
    ASSERT_EQ(model.perApp().installedApps().back().bundleIdentifier, "com.example.beta");
    model.perApp().selectPerApp(model.perApp().installedApps().back());
    ASSERT_TRUE(processEventsUntil([&] { return perAppExecutor->reads() == 2; }));
    installedAppsScan.apps = {app("com.example.alpha", "Alpha")};
    installedAppsScan.overrides.clear();
    ASSERT_TRUE(scanAndWait(false));
    EXPECT_EQ(model.perApp().selectedPerAppBundleID(), "com.example.beta");
    EXPECT_EQ(perAppExecutor->reads(), 2);
    EXPECT_EQ(model.perApp().perAppStates().count("com.example.beta"), 1U);

    installedAppsScan.apps.clear();
    ASSERT_TRUE(scanAndWait(true));
    EXPECT_EQ(model.toastMessage(), "✓ Found 0 installed apps (0 with active overrides).");
}

TEST_F(PerAppViewModelTest, WritesReportTheirValueAndReadTheStateBack) {
    auto& model = viewModel();
    ASSERT_TRUE(scanAndWait(false));
    const auto alpha = model.perApp().installedApps().front();
    struct Case {
        std::function<void()> write;
        std::string status;
        bool isError;
        std::string logLine;  // empty: none
    };
    const Case cases[] = {
        {[&] { model.perApp().setPerAppLanguage(std::optional<std::string>("tr"), alpha); },
         "✓ Set 'Alpha' display language to 'tr' — reopen app to apply.", false,
         "Per-app language com.example.alpha -> tr"},
        {[&] { model.perApp().setPerAppLanguage(std::nullopt, alpha); },
         "✓ Restored 'Alpha' language to macOS System Default.", false,
         "Per-app language com.example.alpha -> default"},
        {[&] { model.perApp().setPerAppLanguage(std::optional<std::string>(""), alpha); },
         DefaultsExecutorError::invalidValue("Invalid macOS language code ''.")
             .errorDescription(pelm::PelmLanguage::en),
         true, ""},
        {[&] {
             model.perApp().setPerAppBoolOverride(false, PerAppOverrideKey::pressAndHoldEnabled,
                                                  alpha);
         },
         "✓ Updated 'Alpha' (ApplePressAndHoldEnabled → FALSE).", false,
         "Per-app override com.example.alpha ApplePressAndHoldEnabled -> FALSE"},
        {[&] {
             model.perApp().setPerAppBoolOverride(std::nullopt, PerAppOverrideKey::appNapDisabled,
                                                  alpha);
         },
         "✓ Updated 'Alpha' (NSAppSleepDisabled → System Default).", false,
         "Per-app override com.example.alpha NSAppSleepDisabled -> System Default"},
        {[&] { model.perApp().resetAllPerAppOverrides(alpha); },
         "✓ Reset all custom overrides for 'Alpha' back to macOS defaults.", false,
         "Reset all per-app overrides for com.example.alpha"},
    };
    for (const auto& testCase : cases) {
        ASSERT_TRUE(writeAndWait(testCase.write)) << testCase.status;
        EXPECT_EQ(model.perApp().lastPerAppActionStatus(), testCase.status);
        EXPECT_EQ(model.toastMessage(), testCase.status);
        EXPECT_EQ(model.toastIsError(), testCase.isError) << testCase.status;
        if (!testCase.logLine.empty()) {
            EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "per-app", testCase.logLine));
        }
    }
    EXPECT_EQ(model.perApp().perAppStates().at("com.example.alpha"),
              PerAppOverrideState::empty("com.example.alpha"));

    ASSERT_TRUE(writeAndWait([&] {
        model.perApp().setPerAppBoolOverride(true, PerAppOverrideKey::appNapDisabled, alpha);
    }));
    EXPECT_EQ(model.perApp().perAppStates().at("com.example.alpha").appNapDisabled, true);
    EXPECT_EQ(model.perApp()
                  .perAppStatesForView()
                  .value("com.example.alpha")
                  .toMap()
                  .value("appNapDisabled")
                  .toBool(),
              true);
}

// System Settings' window restoration is the catalog tweak `system.resume-apps`: a write or a
// reset of it here would leave it without baseline and record, so the page refuses it, says which
// tweak it is, and writes nothing; the application's other overrides stay the page's.
TEST_F(PerAppViewModelTest, AnOverrideThatIsACatalogTweakIsRefused) {
    auto& model = viewModel();
    const InstalledMacApp systemSettings = app("com.apple.systempreferences", "System Settings");
    PerAppOverrideState kept = PerAppOverrideState::empty(systemSettings.bundleIdentifier);
    kept.quitAlwaysKeepsWindows = true;
    perAppExecutor->setState(kept);
    const std::string refusal =
        "Nothing was changed: 'com.apple.systempreferences NSQuitAlwaysKeepsWindows' is the tweak "
        "'system.resume-apps'. Change it with `dovrel set system.resume-apps <value>` (or on its "
        "card), which keeps its original value and a record of the change.";
    const std::function<void()> refused[] = {
        [&] {
            model.perApp().setPerAppBoolOverride(false, PerAppOverrideKey::quitAlwaysKeepsWindows,
                                                 systemSettings);
        },
        [&] { model.perApp().resetAllPerAppOverrides(systemSettings); },
    };
    for (const auto& write : refused) {
        model.perApp().dismissActionStatus();
        ASSERT_TRUE(writeAndWait(write));
        EXPECT_EQ(model.perApp().lastPerAppActionStatus(), refusal);
        EXPECT_TRUE(model.toastIsError());
    }
    EXPECT_EQ(perAppExecutor->readState(systemSettings.bundleIdentifier), kept);

    ASSERT_TRUE(writeAndWait([&] {
        model.perApp().setPerAppLanguage(std::optional<std::string>("tr"), systemSettings);
    }));
    EXPECT_EQ(perAppExecutor->readState(systemSettings.bundleIdentifier).languageCode, "tr");
}

TEST_F(PerAppViewModelTest, AProtectedAppJoinsTheBannerOnce) {
    auto& model = viewModel();
    ASSERT_TRUE(scanAndWait(false));
    const auto beta = model.perApp().installedApps().back();
    perAppExecutor->deny(beta.bundleIdentifier);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ASSERT_TRUE(writeAndWait([&] { model.perApp().resetAllPerAppOverrides(beta); }));
    }
    EXPECT_EQ(model.perApp().lastPerAppActionStatus(),
              "'Beta' is protected by macOS — grant Full Disk Access above to modify it.");
    EXPECT_FALSE(model.toastIsError());
    EXPECT_EQ(model.fullDiskAccess().fdaBlockedDomainsForView(), QStringList{"com.example.beta"});
    EXPECT_EQ(model.fullDiskAccess().fdaSkippedCount(), 1);
}

// "'Beta' is protected by macOS …" says what Beta is: it went on standing above Alpha once Alpha
// was chosen. It goes when another application is chosen; the outcome of an action stays.
TEST_F(PerAppViewModelTest, ALineAboutOneAppGoesWhenAnotherIsChosen) {
    auto& model = viewModel();
    ASSERT_TRUE(scanAndWait(false));
    const auto alpha = model.perApp().installedApps().front();
    const auto beta = model.perApp().installedApps().back();
    perAppExecutor->deny(beta.bundleIdentifier);
    ASSERT_TRUE(writeAndWait([&] { model.perApp().resetAllPerAppOverrides(beta); }));
    const std::string protectedLine =
        "'Beta' is protected by macOS — grant Full Disk Access above to modify it.";
    ASSERT_EQ(model.perApp().lastPerAppActionStatus(), protectedLine);
    model.perApp().selectPerApp(beta);
    EXPECT_EQ(model.perApp().lastPerAppActionStatus(), protectedLine);
    model.perApp().selectPerApp(alpha);
    EXPECT_EQ(model.perApp().lastPerAppActionStatus(), std::nullopt);

    ASSERT_TRUE(writeAndWait([&] {
        model.perApp().setPerAppBoolOverride(true, PerAppOverrideKey::appNapDisabled, alpha);
    }));
    const std::string outcome = "✓ Updated 'Alpha' (NSAppSleepDisabled → TRUE).";
    ASSERT_EQ(model.perApp().lastPerAppActionStatus(), outcome);
    model.perApp().selectPerApp(beta);
    EXPECT_EQ(model.perApp().lastPerAppActionStatus(), outcome);
}

// The scan reads the protected applications through the executor: with Full Disk Access their
// overrides are known at once, without it they are unknown. Its summary counts as the page's
// pill does. It used to count every protected application as not read, whatever the grant or an
// earlier read ("1 with overrides, 2 not read" beside "Customized (2, 1 unknown)"), and left
// each one "?" until it was clicked.
TEST_F(PerAppViewModelTest, TheScanReadsProtectedAppsAndCountsAsThePageDoes) {
    auto& model = viewModel();
    installedAppsScan.apps.push_back(app("com.apple.Safari", "Safari"));
    installedAppsScan.apps.push_back(app("com.apple.mail", "Mail"));
    PerAppOverrideState safari = PerAppOverrideState::empty("com.apple.Safari");
    safari.languageCode = "tr";
    perAppExecutor->setState(safari);
    perAppExecutor->failReads(
        "com.apple.mail", DefaultsExecutorError::containerPermissionDenied("com.apple.mail", ""));
    ASSERT_TRUE(scanAndWait(true));

    EXPECT_EQ(model.perApp().lastPerAppActionStatus(),
              "✓ Found 4 installed apps (2 with active overrides, 1 not read).");
    EXPECT_EQ(model.perApp().perAppStates().at("com.apple.Safari"), safari) << "read by the scan";
    EXPECT_EQ(model.perApp().perAppReadFailures().count("com.apple.mail"), 1U);
    const auto& installed = model.perApp().installedApps();
    EXPECT_EQ(PerAppCounts::customizedCount(installed, model.perApp().perAppStates()), 2U);
    EXPECT_EQ(PerAppCounts::unreadCount(installed, model.perApp().perAppStates(),
                                        model.perApp().perAppReadFailures()),
              1U);
}

// A rescan shows what is on disk now. Beta's override, removed since the last scan, counts as
// none; Gamma's preference file, which the scan cannot read, is unknown with the read's reason
// at once; once it can be read again its failure is forgotten. A rescan used to replace only
// the entries it found: Beta kept its badge and was counted in the toast, and Gamma counted as
// holding no override, or kept "?" after its file was mended.
TEST_F(PerAppViewModelTest, ARescanReplacesWhatTheLastScanFound) {
    auto& model = viewModel();
    installedAppsScan.apps.push_back(app("com.example.gamma", "Gamma"));
    installedAppsScan.unreadFiles = {"com.example.gamma"};
    const auto unreadable = DefaultsExecutorError::commandFailed(
        "defaults export com.example.gamma -", 1, "Could not read the domain's file.");
    perAppExecutor->failReads("com.example.gamma", unreadable);
    ASSERT_TRUE(scanAndWait(true));
    const auto& perApp = model.perApp();
    EXPECT_EQ(perApp.lastPerAppActionStatus(),
              "✓ Found 3 installed apps (1 with active overrides, 1 not read).");
    ASSERT_EQ(perApp.perAppReadFailures().count("com.example.gamma"), 1U);
    EXPECT_EQ(perApp.perAppReadFailures().at("com.example.gamma"), unreadable);

    // `dovrel per-app com.example.beta --reset`, and Gamma's file mended.
    perAppExecutor->setState(PerAppOverrideState::empty("com.example.beta"));
    installedAppsScan.overrides.clear();
    installedAppsScan.unreadFiles.clear();
    ASSERT_TRUE(scanAndWait(true));
    EXPECT_EQ(perApp.lastPerAppActionStatus(),
              "✓ Found 3 installed apps (0 with active overrides).");
    const auto& installed = perApp.installedApps();
    EXPECT_EQ(PerAppCounts::customizedCount(installed, perApp.perAppStates()), 0U);
    EXPECT_EQ(
        PerAppCounts::unreadCount(installed, perApp.perAppStates(), perApp.perAppReadFailures()),
        0U);
    EXPECT_FALSE(PerAppCounts::hasOverride("com.example.beta", perApp.perAppStates()));
    EXPECT_EQ(perApp.perAppReadFailures().count("com.example.gamma"), 0U);
    EXPECT_FALSE(
        perApp.perAppStatesForView().value("com.example.beta").toMap().contains("appNapDisabled"));
}

// Overrides that could not be read are unknown: no state stands for them, the scan counts the
// protected applications it could not read, and a write whose read-back fails says so.
TEST_F(PerAppViewModelTest, OverridesThatCouldNotBeReadAreUnknown) {
    auto& model = viewModel();
    installedAppsScan.apps.push_back(app("com.apple.Safari", "Safari"));
    perAppExecutor->failReads("com.apple.Safari", DefaultsExecutorError::containerPermissionDenied(
                                                      "com.apple.Safari", ""));
    ASSERT_TRUE(scanAndWait(true));
    EXPECT_EQ(model.perApp().lastPerAppActionStatus(),
              "✓ Found 3 installed apps (1 with active overrides, 1 not read).");

    const auto beta = model.perApp().installedApps().at(1);
    ASSERT_EQ(beta.bundleIdentifier, "com.example.beta");
    const auto refused = DefaultsExecutorError::commandFailed(
        "defaults export com.example.beta -", -1, "Timed out waiting for macOS defaults.");
    perAppExecutor->failReads(beta.bundleIdentifier, refused);
    model.perApp().selectPerApp(beta);
    ASSERT_TRUE(processEventsUntil(
        [&] { return model.perApp().perAppReadFailures().count(beta.bundleIdentifier) == 1; }));
    EXPECT_EQ(model.perApp().perAppReadFailures().at(beta.bundleIdentifier), refused);
    // What the scan found before is no longer shown as what Beta holds.
    EXPECT_EQ(model.perApp().perAppStates().count(beta.bundleIdentifier), 0U);

    ASSERT_TRUE(writeAndWait([&] {
        model.perApp().setPerAppBoolOverride(false, PerAppOverrideKey::appNapDisabled, beta);
    }));
    EXPECT_EQ(model.perApp().lastPerAppActionStatus(),
              "The change to 'Beta' was written, but its overrides could not be read back: "
              "defaults export com.example.beta - failed (-1): Timed out waiting for macOS "
              "defaults.");
    EXPECT_TRUE(model.toastIsError());
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "per-app",
                       "Per-app override com.example.beta NSAppSleepDisabled -> FALSE"));
    EXPECT_EQ(model.perApp().perAppStates().count(beta.bundleIdentifier), 0U);
}

}  // namespace
}  // namespace dovrel
