// What the Studio does with a "dovrel:" address: open its page, offer a profile, apply nothing.

#include "dovrel/app/viewmodels/URLCommandsViewModel.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

class URLCommandsViewModelTest : public test_support::StudioViewModelFixture {
  protected:
    // What the application frame does with an address: only a "dovrel:" command reaches the
    // view model.
    void open(const QString& url) {
        // An address that does not parse as a command is dropped here, so the view model never
        // sees it.
        if (const auto command = TweakURLCommand::parse(stdText(url))) {
            viewModel().urlCommands().handleURLCommand(*command);
        }
    }
};

TEST_F(URLCommandsViewModelTest, AddressesOpenPagesAndNeverApplyAProfileThemselves) {
    auto& model = viewModel();
    // The reload must finish before any address is opened, because the pages and profiles come
    // from it.
    ASSERT_TRUE(reloadAndWait(false));
    int opened = 0;
    model.urlCommands().setOnOpenStudioRequested([&] { ++opened; });
    struct Case {
        QString url;
        std::string page;
    };
    // The expected page ids show the mapping: the section name is matched whatever its case
    // ("Audit" gives "audit"). "favorites" lands on "all" and "history" on "snapshots". The host
    // may be "open", "studio" or empty.
    const Case cases[] = {
        {"dovrel://open", "all"},
        {"dovrel://open?section=Audit", "audit"},
        {"dovrel://studio?section=favorites", "all"},
        {"dovrel://?section=history", "snapshots"},
        {"dovrel://category/Dock", "category.dock"},
    };
    for (const auto& testCase : cases) {
        open(testCase.url);
        EXPECT_EQ(model.catalog().selectedDestination().id(), testCase.page)
            << testCase.url.toStdString();
    }
    // Each of the five addresses asked once for the Studio to be shown.
    EXPECT_EQ(opened, 5);
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::info, "url", "Handling URL command: openCategory(dock)"));

    open("dovrel://profile/turbo");
    const auto turbo = model.profiles().profile("turbo");
    ASSERT_TRUE(turbo);
    EXPECT_EQ(model.catalog().selectedDestination().id(), "profiles");
    // Opening a profile address only records the request and its diff for the view; it neither
    // starts work nor applies the profile.
    EXPECT_EQ(model.urlCommands().requestedProfileID(), turbo->id);
    EXPECT_EQ(model.urlCommands().requestedProfileDiffForView().size(),
              static_cast<qsizetype>(model.profiles().profileDiff(*turbo).size()));
    EXPECT_FALSE(model.isBusy());
    EXPECT_FALSE(model.profiles().lastAppliedProfileID());

    // Applying consumes the request at once, but the apply itself runs later, so the test waits
    // for the model to stop being busy.
    model.urlCommands().applyRequestedProfile();
    EXPECT_FALSE(model.urlCommands().requestedProfileID());
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(model.profiles().lastAppliedProfileID(), turbo->id);

    // An unknown profile shows an error toast and leaves no request behind.
    EXPECT_EQ(toastOf([&] { open("dovrel://profile/no-such-profile"); }),
              "Unknown profile 'no-such-profile'.");
    EXPECT_TRUE(model.toastIsError());
    EXPECT_FALSE(model.urlCommands().requestedProfileID());
    open("mailto:someone");
    // Both profile addresses, even the unknown one, also asked for the Studio (5 + 2 = 7), while
    // the mailto address never reached the view model.
    EXPECT_EQ(opened, 7);
}

// The offer of a profile lists what applying it would change, as the Mac, the language and the
// request are now.
TEST_F(URLCommandsViewModelTest, TheOfferListsWhatApplyingWouldChangeNow) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    auto& commands = model.urlCommands();
    EXPECT_TRUE(commands.requestedProfileChanges().isEmpty());
    // signalAfter fails unless the change signal fires while the address is being opened.
    ASSERT_TRUE(signalAfter(commands, &URLCommandsViewModel::requestedProfileChangesChanged,
                            [&] { open("dovrel://profile/turbo"); }));
    const auto turbo = model.profiles().profile("turbo");
    ASSERT_TRUE(turbo);
    const auto diff = model.profiles().profileDiff(*turbo);
    // Two rows are needed: once the first is applied, the second must move up to first place.
    ASSERT_GE(diff.size(), 2U);
    const auto count = [&] { return commands.requestedProfileChanges()["count"].toInt(); };
    const auto firstRow = [&] {
        return commands.requestedProfileChanges()["rows"].toList().value(0).toMap();
    };
    EXPECT_EQ(count(), static_cast<int>(diff.size()));
    EXPECT_EQ(commands.requestedProfileChanges()["heading"].toString().toStdString(),
              "Pending changes (" + std::to_string(diff.size()) + " tweaks):");
    EXPECT_EQ(firstRow()["tweakId"].toString().toStdString(), diff[0].id());
    EXPECT_EQ(firstRow()["values"].toString().toStdString(),
              diff[0].currentValue.compactDisplay() + " → " + diff[0].targetValue.compactDisplay());
    EXPECT_TRUE(commands.requestedProfileChanges()["note"].toString().isEmpty());

    // One of its values set meanwhile is no longer offered.
    ASSERT_TRUE(signalAfter(commands, &URLCommandsViewModel::requestedProfileChangesChanged, [&] {
        // Setting one tweak to its target outside the offer must drop that row from it.
        model.catalog().applyValue(diff[0].targetValue, diff[0].descriptor, false);
    }));
    // The recount may arrive after the signal, so the test waits until the count is one less than
    // the diff.
    ASSERT_TRUE(processEventsUntil([&] { return count() == static_cast<int>(diff.size()) - 1; }));
    EXPECT_EQ(firstRow()["tweakId"].toString().toStdString(), diff[1].id());

    // Changing the language rebuilds the heading in the new language, keeping the reduced count.
    ASSERT_TRUE(signalAfter(commands, &URLCommandsViewModel::requestedProfileChangesChanged,
                            [&] { model.setLanguage(pelm::PelmLanguage::tr); }));
    EXPECT_EQ(commands.requestedProfileChanges()["heading"].toString().toStdString(),
              "Uygulanacak değişiklikler (" + std::to_string(diff.size() - 1) + " ayar):");

    // Dismissing empties the offer and signals it.
    ASSERT_TRUE(signalAfter(commands, &URLCommandsViewModel::requestedProfileChangesChanged,
                            [&] { commands.dismissRequestedProfile(); }));
    EXPECT_TRUE(commands.requestedProfileChanges().isEmpty());
}

// A profile the Mac already matches is offered with a line that says so instead of rows.
TEST_F(URLCommandsViewModelTest, AnOfferOfAProfileAlreadyInPlaceSaysSo) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    const auto turbo = model.profiles().profile("turbo");
    ASSERT_TRUE(turbo);
    model.profiles().applyProfile(*turbo);
    // The test waits both for the apply to end and for the diff to become empty, so the offer
    // built next has nothing to list.
    ASSERT_TRUE(processEventsUntil(
        [&] { return !model.isBusy() && model.profiles().profileDiff(*turbo).empty(); }));
    open("dovrel://profile/turbo");
    const auto changes = model.urlCommands().requestedProfileChanges();
    EXPECT_EQ(changes["count"].toInt(), 0);
    EXPECT_TRUE(changes["rows"].toList().isEmpty());
    EXPECT_EQ(changes["note"].toString().toStdString(),
              "This Mac already has every setting of this profile.");
}

}  // namespace
}  // namespace dovrel
