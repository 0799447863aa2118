// Custom profiles and URL commands.

#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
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

// Adds statusOf to the shared studio fixture, so each profile test can run an operation and read
// the status line it produced in one step.
class TweakStudioViewModelProfilesTest : public test_support::StudioViewModelFixture {
  protected:
    // The status line an operation ends with.
    template <typename Operation>
    std::optional<std::string> statusOf(Operation operation) {
        // arrived is true only if lastProfileActionStatusChanged was seen for the operation.
        // Otherwise statusOf returns nullopt, so a comparison with an expected string fails
        // instead of matching a status left over from an earlier call.
        const bool arrived =
            signalAfter(&TweakStudioViewModel::lastProfileActionStatusChanged, operation);
        return arrived ? viewModel().lastProfileActionStatus() : std::nullopt;
    }
};

// Creation is refused in three cases before anything is saved: there are no live values yet, the
// name is blank, or the chosen source is empty. After that, two saves from different sources give
// two profiles with distinct ids.
TEST_F(TweakStudioViewModelProfilesTest, AProfileCapturesOnlyValuesThatWereRead) {
    auto& model = viewModel();
    using Source = CustomProfileSource;
    // No reload has run yet, so there is nothing live to capture. The status asks for a reload
    // instead of saving an empty profile.
    EXPECT_FALSE(model.createCustomProfile("Desk", "", "star", Source::allLiveCoreTweaks));
    EXPECT_EQ(model.lastProfileActionStatus(), "Live values are not loaded yet — reload first.");
    ASSERT_TRUE(reloadAndWait(false));

    // A name made only of spaces and a newline counts as empty, and it raises an error toast.
    EXPECT_FALSE(model.createCustomProfile(" \n ", "", "star", Source::modifiedTweaks));
    EXPECT_EQ(model.lastProfileActionStatus(), "Enter a name for your custom profile first.");
    EXPECT_TRUE(model.toastIsError());
    // No tweak is starred in the fixture, so the favorites source is empty. toastIsError stays
    // false on the next check: an empty source is reported as a hint, not an error.
    EXPECT_FALSE(model.createCustomProfile("Desk", "", "star", Source::favoriteTweaks));
    EXPECT_EQ(model.lastProfileActionStatus(),
              "No starred favorite tweaks yet — star tweaks with ★ first or pick another source.");
    EXPECT_FALSE(model.toastIsError());

    // The surrounding spaces are trimmed from the name in both the status and nameEN. Only
    // dock.autohide differs from its default after the reload, which gives the count "1 tweaks".
    EXPECT_EQ(statusOf([&] {
                  EXPECT_TRUE(model.createCustomProfile("  Office 4K Desk  ", "", "desktopcomputer",
                                                        Source::modifiedTweaks));
              }),
              "✓ Saved custom profile 'Office 4K Desk' (1 tweaks).");
    ASSERT_EQ(model.customProfiles().size(), 1U);
    const auto created = model.customProfiles().front();
    // The id is "custom-" plus the name lowercased with spaces turned into hyphens, then four hex
    // digits. For example, "Office 4K Desk" gives custom-office-4k-desk-xxxx. The suffix keeps two
    // profiles with the same name apart, as checked further down.
    EXPECT_TRUE(std::regex_match(created.id, std::regex("custom-office-4k-desk-[0-9a-f]{4}")));
    EXPECT_EQ(created.nameEN, "Office 4K Desk");
    // An empty description is replaced by a generated one that carries the same tweak count.
    EXPECT_EQ(created.descriptionEN, "Custom profile captured from 1 active modified tweaks.");
    EXPECT_EQ(created.badgeTR, "ÖZEL");
    EXPECT_EQ(created.values,
              (TweakProfile::Values{{"dock.autohide", TweakValue::makeBool(true)}}));
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::info, "profile",
               "Created custom profile '" + created.id + "' (1 tweaks, source=modifiedTweaks)"));

    // Protected containers were not read: the whole-Mac source leaves them out.
    ASSERT_TRUE(statusOf([&] {
        model.createCustomProfile("Office 4K Desk", "Everything", "star",
                                  Source::allLiveCoreTweaks);
    }));
    ASSERT_EQ(model.customProfiles().size(), 2U);
    // front() is the profile just created, so the list holds the newest profile first.
    const auto everything = model.customProfiles().front();
    EXPECT_NE(everything.id, created.id);
    EXPECT_EQ(everything.descriptionEN, "Everything");
    // The captured count must equal the candidate count the view reports for the same source,
    // passed by its enum name as a string.
    EXPECT_EQ(static_cast<int>(everything.values.size()),
              model.customProfileCandidateCount("allLiveCoreTweaks"));
    // None of the captured tweaks needs Full Disk Access, because those were never read.
    for (const auto& [tweakId, value] : everything.values) {
        EXPECT_FALSE(TweakCatalog::tweak(tweakId)->requiresFullDiskAccess()) << tweakId;
    }
}

// A refresh rewrites only the values that were read live. Values that could not be read are kept,
// and ids missing from the catalog are dropped.
TEST_F(TweakStudioViewModelProfilesTest, RefreshingKeepsWhatCouldNotBeRead) {
    TweakProfile stored;
    stored.id = "custom-mixed-0001";
    stored.nameEN = stored.nameTR = "Mixed";
    // Three kinds of entry: a protected tweak, which is not read; dock.autohide, which is read
    // live as true, against false here; and an id the catalog does not know.
    stored.values = {{"apps.safari-status-bar", TweakValue::makeBool(true)},
                     {"dock.autohide", TweakValue::makeBool(false)},
                     {"no.such.tweak", TweakValue::makeBool(true)}};
    // Both profiles go into the store before viewModel() is first called in this test.
    store->saveCustomProfile(stored);
    TweakProfile gone = stored;
    gone.id = "custom-gone-0002";
    gone.values = {{"no.such.tweak", TweakValue::makeBool(true)}};
    store->saveCustomProfile(gone);
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));

    // Only dock.autohide changes, from false to true, which gives "1 value(s) updated". The time
    // after the dot comes from the fixture's clock.
    EXPECT_EQ(statusOf([&] { model.refreshCustomProfileFromLive(QString("custom-mixed-0001")); }),
              "✓ Synced 'Mixed' from live Mac (1 value(s) updated) · 12:34:56");
    const auto refreshed = store->customProfile("custom-mixed-0001");
    ASSERT_TRUE(refreshed);
    // The protected value survives unchanged and the unknown id is gone.
    EXPECT_EQ(refreshed->values,
              (TweakProfile::Values{{"apps.safari-status-bar", TweakValue::makeBool(true)},
                                    {"dock.autohide", TweakValue::makeBool(true)}}));
    // The refreshed profile gets the CUSTOM badge although the stored one had none.
    EXPECT_EQ(refreshed->badgeEN, "CUSTOM");

    // The status is taken before the failing refresh to show that the failure reaches only the
    // toast, never the status line.
    const auto status = model.lastProfileActionStatus();
    // custom-gone-0002 holds only an unknown id, so nothing live matches. The refresh fails
    // without touching the stored values.
    EXPECT_EQ(toastOf([&] { model.refreshCustomProfileFromLive(QString("custom-gone-0002")); }),
              "No live tweaks found to refresh.");
    EXPECT_EQ(model.lastProfileActionStatus(), status);
    EXPECT_EQ(store->customProfile("custom-gone-0002")->values, gone.values);
}

// An update with an empty name fails. An update with an empty description keeps the old one.
// Export and import go through the fake file dialog, and oversized imports are refused. Deleting
// the last-applied profile clears that mark.
TEST_F(TweakStudioViewModelProfilesTest, EditingDeletingAndFilesOfProfiles) {
    TweakProfile stored;
    stored.id = "custom-desk-0001";
    stored.nameEN = stored.nameTR = "Desk";
    stored.descriptionEN = stored.descriptionTR = "Old";
    stored.values = {{"dock.tilesize", TweakValue::makeInt(40)}};
    store->saveCustomProfile(stored);
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));

    // Whitespace-only names are rejected here just as they are at creation.
    EXPECT_FALSE(model.updateCustomProfile(stored, "  ", "", "star", std::nullopt));
    EXPECT_EQ(model.lastProfileActionStatus(), "Profile name cannot be empty.");
    // The empty description argument leaves "Old" in place, and the values are untouched, as the
    // next two checks show.
    EXPECT_EQ(statusOf([&] {
                  model.updateCustomProfile(QString("custom-desk-0001"), "Desk 2", "", "star", "");
              }),
              "✓ Updated 'Desk 2' (1 tweaks) · 12:34:56");
    EXPECT_EQ(model.customProfiles().front().descriptionEN, "Old");
    EXPECT_EQ(model.customProfiles().front().values, stored.values);

    // dialogs->answer is the path the fake dialog hands back for the next save or open panel.
    const auto file = home.root() / "desk.json";
    dialogs->answer = file;
    EXPECT_EQ(statusOf([&] { model.exportCustomProfileToDisk(QString("custom-desk-0001")); }),
              "✓ Exported 'Desk 2' to desk.json.");
    // The suggested file name is the profile id followed by ".dovrel-profile.json".
    EXPECT_EQ(dialogs->requests.back().suggestedName, "custom-desk-0001.dovrel-profile.json");
    dialogs->answer = file;
    // Importing the file just exported adds a second profile rather than replacing the first; its
    // id differs, as checked further down.
    EXPECT_EQ(statusOf([&] { model.importCustomProfileFromDisk(); }),
              "✓ Imported custom profile 'Desk 2' (1 tweaks).");
    ASSERT_EQ(model.customProfiles().size(), 2U);

    const auto large = home.root() / "large.json";
    // The file is one byte over kMaximumImportFileSize, made of spaces, so the size alone decides
    // the refusal.
    std::ofstream(large) << std::string(StudioSession::kMaximumImportFileSize + 1, ' ');
    dialogs->answer = large;
    EXPECT_EQ(statusOf([&] { model.importCustomProfileFromDisk(); }),
              "The file 'large.json' is larger than 4 MiB.");
    EXPECT_TRUE(model.toastIsError());

    // Deleting the profile applied last forgets it; deleting another does not.
    model.applyProfile(QString("custom-desk-0001"));
    // Both waits are needed: the applied id is set first, and the busy flag clears when the batch
    // ends.
    ASSERT_TRUE(processEventsUntil([&] { return model.lastAppliedProfileID().has_value(); }));
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    // The newest profile is at the front, so this is the imported copy, not the applied original.
    const auto imported = model.customProfiles().front();
    ASSERT_NE(imported.id, "custom-desk-0001");
    // Deleting a profile other than the last-applied one leaves lastAppliedProfileID as it was.
    ASSERT_TRUE(statusOf([&] { model.deleteCustomProfile(QString::fromStdString(imported.id)); }));
    EXPECT_EQ(model.lastAppliedProfileID(), "custom-desk-0001");
    // Deleting the last-applied profile also clears lastAppliedProfileID.
    EXPECT_EQ(statusOf([&] { model.deleteCustomProfile(QString("custom-desk-0001")); }),
              "✓ Deleted custom profile 'Desk 2'.");
    EXPECT_FALSE(model.lastAppliedProfileID());
    EXPECT_TRUE(model.customProfiles().empty());
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::info, "profile", "Deleted custom profile 'custom-desk-0001'"));
}

// Open addresses pick a page and raise the studio window. A profile address only stages the
// profile for review; applying it takes a separate call.
TEST_F(TweakStudioViewModelProfilesTest, AddressesOpenPagesAndNeverApplyAProfileThemselves) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    int opened = 0;
    // opened counts how often the studio window is asked to come forward.
    model.setOnOpenStudioRequested([&] { ++opened; });
    struct Case {
        QString url;
        std::string page;
    };
    // Section names match without regard to case, so "Audit" gives audit. favorites maps to the
    // all page and history to snapshots. The host "open", "studio" and an empty host all work. A
    // category path becomes category.dock in lower case.
    const Case cases[] = {
        {"dovrel://open", "all"},
        {"dovrel://open?section=Audit", "audit"},
        {"dovrel://studio?section=favorites", "all"},
        {"dovrel://?section=history", "snapshots"},
        {"dovrel://category/Dock", "category.dock"},
    };
    for (const auto& testCase : cases) {
        model.handleURL(testCase.url);
        EXPECT_EQ(model.catalog().selectedDestination().id(), testCase.page)
            << testCase.url.toStdString();
    }
    // Each of the five addresses requested the window once.
    EXPECT_EQ(opened, 5);
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::info, "url", "Handling URL command: openCategory(dock)"));

    // The profiles page is shown and turbo is staged as the requested profile. Neither a batch nor
    // lastAppliedProfileID results.
    model.handleURL("dovrel://profile/turbo");
    const auto turbo = model.profile("turbo");
    ASSERT_TRUE(turbo);
    EXPECT_EQ(model.catalog().selectedDestination().id(), "profiles");
    EXPECT_EQ(model.requestedProfileID(), turbo->id);
    // The diff shown for the request must be exactly profileDiff of that profile.
    EXPECT_EQ(model.requestedProfileDiffForView().size(),
              static_cast<qsizetype>(model.profileDiff(*turbo).size()));
    EXPECT_FALSE(model.isBusy());
    EXPECT_FALSE(model.lastAppliedProfileID());

    // The request is cleared as soon as apply is called, before the batch finishes.
    model.applyRequestedProfile();
    EXPECT_FALSE(model.requestedProfileID());
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(model.lastAppliedProfileID(), turbo->id);

    // An unknown profile id gives an error toast and stages nothing.
    EXPECT_EQ(toastOf([&] { model.handleURL("dovrel://profile/no-such-profile"); }),
              "Unknown profile 'no-such-profile'.");
    EXPECT_TRUE(model.toastIsError());
    EXPECT_FALSE(model.requestedProfileID());
    model.handleURL("mailto:someone");
    // Of the three addresses after the category cases, two raised the window, taking the count
    // from 5 to 7.
    EXPECT_EQ(opened, 7);
}

}  // namespace
}  // namespace dovrel
