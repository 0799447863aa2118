// Applying profiles, custom profiles with their files and scripts.

#include "dovrel/app/viewmodels/ProfilesViewModel.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/SnapshotsViewModel.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/scripts/TweakScriptExporter.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>

namespace dovrel {
namespace {

using namespace std::chrono_literals;
using test_support::processEventsUntil;

class ProfilesViewModelTest : public test_support::StudioViewModelFixture {
  protected:
    // The status line an operation ends with.
    template <typename Operation>
    std::optional<std::string> statusOf(Operation operation) {
        const bool arrived = signalAfter(
            viewModel().profiles(), &ProfilesViewModel::lastProfileActionStatusChanged, operation);
        return arrived ? viewModel().profiles().lastProfileActionStatus() : std::nullopt;
    }
};

TEST_F(ProfilesViewModelTest, ApplyingAProfileRemembersItAndReportsTheBatch) {
    auto& model = viewModel();
    model.catalog().setAutoRestartOnQuickMode(false);
    TweakProfile quick;
    quick.id = "quick";
    quick.nameEN = "Quick";
    quick.nameTR = "Hızlı";
    quick.tier = TweakProfileTier::quickMode;
    quick.values = {{"dock.autohide", TweakValue::makeBool(false)},
                    {"dock.tilesize", TweakValue::makeInt(40)},
                    // Left out while protected apps are.
                    {"privacy.safari-dnt", TweakValue::makeBool(true)}};
    auto workflow = quick;
    workflow.id = "flow";
    workflow.tier = TweakProfileTier::workflow;
    workflow.values = {{"dock.tilesize", TweakValue::makeInt(50)}};
    auto failing = workflow;
    failing.id = "failing";
    failing.values = {{"dock.tilesize", TweakValue::makeInt(60)}};
    const auto commandFailed = DefaultsExecutorError::commandFailed("defaults write", 1, "locked");

    struct Step {
        const TweakProfile& profile;
        bool autoRestartSetting;
        std::string toast;
        int dockRestarts;
        std::string lastApplied;
    };
    const Step steps[] = {
        {quick, false, "Applied 'Quick' (2 tweaks updated).", 0, "quick"},
        // Nothing to write, but the Dock left pending above is refreshed.
        {quick, true, "'Quick' is already active.", 1, "quick"},
        // The setting is for quick modes only.
        {workflow, true, "Applied 'Quick' (1 tweaks updated).", 1, "flow"},
        {failing, true, commandFailed.errorDescription(), 1, "flow"},
    };
    for (const auto& step : steps) {
        model.catalog().setAutoRestartOnQuickMode(step.autoRestartSetting);
        if (&step.profile == &failing) {
            executor->failChanges("com.apple.dock", "tilesize", commandFailed);
        }
        ASSERT_TRUE(toastAfter([&] { model.profiles().applyProfile(step.profile); }));
        EXPECT_EQ(model.toastMessage(), step.toast);
        EXPECT_EQ(restarts(TweakServiceTarget::dock), step.dockRestarts);
        EXPECT_EQ(model.profiles().lastAppliedProfileID(), step.lastApplied);
    }
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(model.profiles().lastProfileActionStatus(), "Applied 'Quick' (1 tweaks updated).");
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "profile",
                       "Applied profile 'quick' (2 changes, 0 skipped, autoRestart=false, "
                       "containers=false)"));
    EXPECT_TRUE(logged(pelm::PelmLogLevel::error, "profile",
                       "Failed to apply profile 'failing': " + commandFailed.errorDescription()));

    // A quick mode with Auto-Restart on refreshes the services it touched.
    quick.values = {{"dock.autohide", TweakValue::makeBool(true)}};
    ASSERT_TRUE(toastAfter([&] { model.profiles().applyProfile(quick); }));
    EXPECT_EQ(model.toastMessage(), "Applied 'Quick' (1 tweaks) & refreshed services.");
    EXPECT_EQ(restarts(TweakServiceTarget::dock), 2);
}

TEST_F(ProfilesViewModelTest, ProfilesAreFoundByIdOrAlias) {
    TweakProfile custom;
    custom.id = "custom-mine";
    custom.nameEN = custom.nameTR = "Mine";
    custom.values = {{"dock.autohide", TweakValue::makeBool(true)}};
    custom.aliases = {"Mine"};
    store->saveCustomProfile(custom);
    auto& model = viewModel();
    struct Case {
        std::string asked;
        std::optional<std::string> found;
    };
    const Case cases[] = {
        {" Recommended ", "recommended"}, {"CUSTOM-MINE", "custom-mine"}, {"mine", "custom-mine"},
        {" custom-mine", std::nullopt},   {"nothing", std::nullopt},
    };
    for (const auto& testCase : cases) {
        const auto found = model.profiles().profile(testCase.asked);
        EXPECT_EQ(found ? std::optional(found->id) : std::nullopt, testCase.found)
            << testCase.asked;
    }
}

TEST_F(ProfilesViewModelTest, AProfileCapturesOnlyValuesThatWereRead) {
    auto& model = viewModel();
    using Source = CustomProfileSource;
    EXPECT_FALSE(
        model.profiles().createCustomProfile("Desk", "", "star", Source::allLiveCoreTweaks));
    EXPECT_EQ(model.profiles().lastProfileActionStatus(),
              "Live values are not loaded yet — reload first.");
    ASSERT_TRUE(reloadAndWait(false));

    EXPECT_FALSE(model.profiles().createCustomProfile(" \n ", "", "star", Source::modifiedTweaks));
    EXPECT_EQ(model.profiles().lastProfileActionStatus(),
              "Enter a name for your custom profile first.");
    EXPECT_TRUE(model.toastIsError());
    EXPECT_FALSE(model.profiles().createCustomProfile("Desk", "", "star", Source::favoriteTweaks));
    EXPECT_EQ(model.profiles().lastProfileActionStatus(),
              "No starred favorite tweaks yet — star tweaks with ★ first or pick another source.");
    EXPECT_FALSE(model.toastIsError());

    EXPECT_EQ(statusOf([&] {
                  EXPECT_TRUE(model.profiles().createCustomProfile(
                      "  Office 4K Desk  ", "", "desktopcomputer", Source::modifiedTweaks));
              }),
              "✓ Saved custom profile 'Office 4K Desk' (1 tweaks).");
    ASSERT_EQ(model.profiles().customProfiles().size(), 1U);
    const auto created = model.profiles().customProfiles().front();
    EXPECT_TRUE(std::regex_match(created.id, std::regex("custom-office-4k-desk-[0-9a-f]{4}")));
    EXPECT_EQ(created.nameEN, "Office 4K Desk");
    EXPECT_EQ(created.descriptionEN, "Custom profile captured from 1 active modified tweaks.");
    EXPECT_EQ(created.badgeTR, "ÖZEL");
    EXPECT_EQ(created.values,
              (TweakProfile::Values{{"dock.autohide", TweakValue::makeBool(true)}}));
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::info, "profile",
               "Created custom profile '" + created.id + "' (1 tweaks, source=modifiedTweaks)"));

    // Protected containers were not read: the whole-Mac source leaves them out.
    ASSERT_TRUE(statusOf([&] {
        model.profiles().createCustomProfile("Office 4K Desk", "Everything", "star",
                                             Source::allLiveCoreTweaks);
    }));
    ASSERT_EQ(model.profiles().customProfiles().size(), 2U);
    const auto everything = model.profiles().customProfiles().front();
    EXPECT_NE(everything.id, created.id);
    EXPECT_EQ(everything.descriptionEN, "Everything");
    EXPECT_EQ(static_cast<int>(everything.values.size()),
              static_cast<int>(
                  model.profiles().customProfileCandidates(Source::allLiveCoreTweaks).size()));
    for (const auto& [tweakId, value] : everything.values) {
        EXPECT_FALSE(TweakCatalog::tweak(tweakId)->requiresFullDiskAccess()) << tweakId;
    }
}

TEST_F(ProfilesViewModelTest, RefreshingKeepsWhatCouldNotBeRead) {
    TweakProfile stored;
    stored.id = "custom-mixed-0001";
    stored.nameEN = stored.nameTR = "Mixed";
    stored.values = {{"apps.safari-status-bar", TweakValue::makeBool(true)},
                     {"dock.autohide", TweakValue::makeBool(false)},
                     {"no.such.tweak", TweakValue::makeBool(true)}};
    store->saveCustomProfile(stored);
    TweakProfile gone = stored;
    gone.id = "custom-gone-0002";
    gone.values = {{"no.such.tweak", TweakValue::makeBool(true)}};
    store->saveCustomProfile(gone);
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));

    EXPECT_EQ(statusOf([&] {
                  model.profiles().refreshCustomProfileFromLive(QString("custom-mixed-0001"));
              }),
              "✓ Synced 'Mixed' from live Mac (1 value(s) updated) · 12:34:56");
    const auto refreshed = store->customProfile("custom-mixed-0001");
    ASSERT_TRUE(refreshed);
    EXPECT_EQ(refreshed->values,
              (TweakProfile::Values{{"apps.safari-status-bar", TweakValue::makeBool(true)},
                                    {"dock.autohide", TweakValue::makeBool(true)}}));
    EXPECT_EQ(refreshed->badgeEN, "CUSTOM");

    const auto status = model.profiles().lastProfileActionStatus();
    EXPECT_EQ(toastOf([&] {
                  model.profiles().refreshCustomProfileFromLive(QString("custom-gone-0002"));
              }),
              "No live tweaks found to refresh.");
    EXPECT_EQ(model.profiles().lastProfileActionStatus(), status);
    EXPECT_EQ(store->customProfile("custom-gone-0002")->values, gone.values);
}

TEST_F(ProfilesViewModelTest, EditingDeletingAndFilesOfProfiles) {
    TweakProfile stored;
    stored.id = "custom-desk-0001";
    stored.nameEN = stored.nameTR = "Desk";
    stored.descriptionEN = stored.descriptionTR = "Old";
    stored.values = {{"dock.tilesize", TweakValue::makeInt(40)}};
    store->saveCustomProfile(stored);
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));

    EXPECT_FALSE(model.profiles().updateCustomProfile(stored, "  ", "", "star", std::nullopt));
    EXPECT_EQ(model.profiles().lastProfileActionStatus(), "Profile name cannot be empty.");
    EXPECT_EQ(statusOf([&] {
                  model.profiles().updateCustomProfile(
                      *model.profiles().profile("custom-desk-0001"), "Desk 2", "", "star",
                      std::nullopt);
              }),
              "✓ Updated 'Desk 2' (1 tweaks) · 12:34:56");
    EXPECT_EQ(model.profiles().customProfiles().front().descriptionEN, "Old");
    EXPECT_EQ(model.profiles().customProfiles().front().values, stored.values);

    const auto file = home.root() / "desk.json";
    dialogs->answer = file;
    EXPECT_EQ(statusOf([&] {
                  model.profiles().exportCustomProfileToDisk(
                      *model.profiles().profile("custom-desk-0001"));
              }),
              "✓ Exported 'Desk 2' to desk.json.");
    EXPECT_EQ(dialogs->requests.back().suggestedName, "custom-desk-0001.dovrel-profile.json");
    dialogs->answer = file;
    EXPECT_EQ(statusOf([&] { model.profiles().importCustomProfileFromDisk(); }),
              "✓ Imported custom profile 'Desk 2' (1 tweaks).");
    ASSERT_EQ(model.profiles().customProfiles().size(), 2U);

    const auto large = home.root() / "large.json";
    std::ofstream(large) << std::string(StudioSession::kMaximumImportFileSize + 1, ' ');
    dialogs->answer = large;
    EXPECT_EQ(statusOf([&] { model.profiles().importCustomProfileFromDisk(); }),
              "The file 'large.json' is larger than 4 MiB.");
    EXPECT_TRUE(model.toastIsError());

    // Deleting the profile applied last forgets it; deleting another does not.
    model.profiles().applyProfile(*model.profiles().profile("custom-desk-0001"));
    ASSERT_TRUE(
        processEventsUntil([&] { return model.profiles().lastAppliedProfileID().has_value(); }));
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    const auto imported = model.profiles().customProfiles().front();
    ASSERT_NE(imported.id, "custom-desk-0001");
    ASSERT_TRUE(statusOf(
        [&] { model.profiles().deleteCustomProfile(QString::fromStdString(imported.id)); }));
    EXPECT_EQ(model.profiles().lastAppliedProfileID(), "custom-desk-0001");
    EXPECT_EQ(statusOf([&] { model.profiles().deleteCustomProfile(QString("custom-desk-0001")); }),
              "✓ Deleted custom profile 'Desk 2'.");
    EXPECT_FALSE(model.profiles().lastAppliedProfileID());
    EXPECT_TRUE(model.profiles().customProfiles().empty());
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::info, "profile", "Deleted custom profile 'custom-desk-0001'"));
}

TEST_F(ProfilesViewModelTest, ProfileAndBaselineScriptsGoToTheClipboardOrAFile) {
    auto& model = viewModel();
    EXPECT_EQ(toastOf([&] { model.snapshots().exportBaselineRollbackScriptToDisk(); }),
              "No captured baseline keys yet.");
    const auto profile = model.profiles().profiles().front();
    EXPECT_EQ(toastOf([&] { model.profiles().copyProfileScript(profile); }),
              "Bash script for '" + profile.nameEN + "' copied.");
    EXPECT_EQ(clipboard->text, TweakScriptExporter::exportProfileScript(profile));
    EXPECT_FALSE(model.profiles().lastProfileActionStatus());
    model.setLanguage(pelm::PelmLanguage::tr);
    ASSERT_TRUE(toastAfter([&] { model.profiles().copyProfileRollbackScript(profile); }));
    EXPECT_EQ(model.profiles().lastProfileActionStatus(),
              "'" + profile.nameTR + "' için geri alma betiği (rollback.sh) panoya kopyalandı.");

    model.profiles().exportProfileRollbackScriptToDisk(profile);  // cancelled
    EXPECT_EQ(dialogs->requests.back().suggestedName, "dovrel-" + profile.id + "-rollback.sh");
    EXPECT_EQ(dialogs->requests.back().title, "Dovrel Kabuk Betiğini (.sh) Dışa Aktar");
}

}  // namespace
}  // namespace dovrel
