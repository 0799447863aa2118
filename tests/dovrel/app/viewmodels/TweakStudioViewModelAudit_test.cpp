// The live audit, the audit fix, the Dock extras and the lock-screen message.

#include "dovrel/app/viewmodels/AuditSummaryText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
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

// Adds nothing to the shared fixture; the tests reach its executor, read counters, fixed clock
// time and log check through it.
class TweakStudioViewModelAuditTest : public test_support::StudioViewModelFixture {};

TEST_F(TweakStudioViewModelAuditTest, ALiveAuditWaitsForNoReloadAndReportsItsTwoSteps) {
    auto& model = viewModel();
    std::promise<void> release;
    auto gate = release.get_future().share();
    // The read hook blocks every executor read until the promise is fulfilled, which keeps the
    // reload in flight so an audit requested during it can be seen to be refused.
    executor->setReadHook([gate] { gate.wait(); });
    model.reloadAllLiveStates(false);
    model.runLiveAudit();
    // While a reload is loading, runLiveAudit does nothing: it sets no running flag and no
    // progress step.
    EXPECT_FALSE(model.isRunningAudit());
    EXPECT_FALSE(model.auditProgressStep());
    release.set_value();
    // Releasing the gate lets the reload finish; Qt events are pumped until the model stops
    // loading.
    ASSERT_TRUE(processEventsUntil([&] { return !model.isLoading(); }));

    std::vector<QString> steps;
    // Connected after the reload so only the audit's own step changes are recorded; the final
    // empty string is the step being cleared when the audit completes.
    QObject::connect(&model, &TweakStudioViewModel::auditProgressStepChanged,
                     [&] { steps.push_back(model.auditProgressStepText()); });
    model.runLiveAudit();
    EXPECT_TRUE(model.isRunningAudit());
    model.runLiveAudit();  // refused while the first runs
    ASSERT_TRUE(processEventsUntil([&] { return !model.isRunningAudit(); }));
    EXPECT_EQ(steps, (std::vector<QString>{"1/2 Scanning live macOS preferences…",
                                           "2/2 Scoring 4 optimization pillars…", ""}));
    // The expected summary comes from the same formatter with the fixture's clock time and
    // English, so the test checks that the result reaches the summary and the toast, not the
    // wording.
    const auto summary =
        AuditSummaryText::liveAudit(model.auditReport(), kClockTime, pelm::PelmLanguage::en);
    EXPECT_EQ(model.lastAuditSummary(), summary);
    EXPECT_EQ(model.toastMessage(), summary);
    EXPECT_TRUE(model.lastAuditDate());
    EXPECT_EQ(dockDomainReads(), 2);
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::info, "audit",
               "Completed live audit: score=" + std::to_string(model.auditReport().overallScore) +
                   "/100 (" + std::to_string(model.auditReport().passedCount()) + "/" +
                   std::to_string(model.auditReport().totalCount()) + " passed)"));
}

TEST_F(TweakStudioViewModelAuditTest, AnAuditFixWritesTheRecommendedValuesAndReportsTheGain) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    const auto findings = model.auditReport().actionableFindings();
    ASSERT_GE(findings.size(), 2U);
    const int oldScore = model.auditReport().overallScore;
    QStringList chosen{QString::fromStdString(findings[0].id()),
                       QString::fromStdString(findings[1].id())};

    // An empty selection is ignored and does not make the model busy.
    model.applyAuditFindings(QStringList{});
    EXPECT_FALSE(model.isBusy());
    model.applyAuditFindings(chosen);
    EXPECT_TRUE(model.isBusy());
    // The progress text counts the chosen findings, here 2.
    EXPECT_EQ(model.auditProgressStep(), "Applying 2 optimization(s) & backing up originals…");
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    const int newScore = model.auditReport().overallScore;
    // Writing the recommended values for two actionable findings must raise the overall score.
    EXPECT_GT(newScore, oldScore);
    EXPECT_EQ(model.lastAuditSummary(),
              AuditSummaryText::auditFix(2, oldScore, newScore, pelm::PelmLanguage::en));
    EXPECT_EQ(model.toastMessage(), model.lastAuditSummary());
    EXPECT_FALSE(model.auditProgressStep());
    EXPECT_FALSE(model.lastAuditDate());  // only a live audit dates the report
    ASSERT_GE(model.changeHistory().size(), 2U);
    // The newest history entry comes first and is tagged with the audit-fix source.
    EXPECT_EQ(model.changeHistory().front().source, "audit-fix");
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "audit",
                       "Applied 2 audit findings (score " + std::to_string(oldScore) + " -> " +
                           std::to_string(newScore) + ")"));
}

TEST_F(TweakStudioViewModelAuditTest, AFailedAuditFixKeepsTheLastSummary) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    const auto finding = model.auditReport().actionableFindings().front();
    // Making the write to the first finding's domain and key fail stands for a defaults write
    // error during the fix.
    executor->failChanges(finding.descriptor.domain, finding.descriptor.key,
                          DefaultsExecutorError::commandFailed("defaults write", 1, "disk full"));
    model.applyAuditFindings(QStringList{QString::fromStdString(finding.id())});
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_TRUE(model.toastIsError());
    // A failed fix sets no summary; the failure text goes to the error toast, and the error log
    // carries the same message.
    EXPECT_FALSE(model.lastAuditSummary());
    EXPECT_FALSE(model.auditProgressStep());
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::error, "audit", "Audit fix failed: " + *model.toastMessage()));
}

TEST_F(TweakStudioViewModelAuditTest, TheLockScreenMessageIsReadOneAtATime) {
    auto& model = viewModel();
    EXPECT_EQ(loginReads(), 1);  // at construction, without a toast
    EXPECT_FALSE(model.toastMessage());
    EXPECT_TRUE(model.lastLoginWindowCheckDate());

    // With no message set, the check toasts that none is set, and the current text stays empty.
    EXPECT_EQ(toastOf([&] { model.refreshLoginWindowText(true); }),
              "✓ Checked — no Lock Screen message is currently set.");
    EXPECT_FALSE(model.currentLoginWindowText());

    loginWindowText = "Return to desk 4";
    std::promise<void> release;
    // loginGate holds the fake read open so that a second request arrives while the first still
    // reads; that request is dropped, so the count goes from 1 to 3: construction, the ungated
    // check above and this gated call.
    loginGate = release.get_future().share();
    model.refreshLoginWindowText(true);
    EXPECT_TRUE(model.isReadingLoginWindowText());
    model.refreshLoginWindowText(true);  // dropped
    release.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return !model.isReadingLoginWindowText(); }));
    EXPECT_EQ(model.toastMessage(), "✓ Lock screen message is currently set: \"Return to desk 4\"");
    EXPECT_EQ(model.currentLoginWindowText(), "Return to desk 4");
    EXPECT_EQ(loginReads(), 3);

    // Every full reload reads it again, silently.
    ASSERT_TRUE(reloadAndWait(false));
    // The login read is awaited on its own after the reload is done, and it brings the count to 4.
    ASSERT_TRUE(processEventsUntil([&] { return !model.isReadingLoginWindowText(); }));
    EXPECT_EQ(loginReads(), 4);
}

// Counts the entries in one array of the Dock plist under the preferences folder, returning 0 when
// the bytes do not parse or the key is absent; the spacer is counted under persistent-apps and the
// recents stack under persistent-others.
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
TEST_F(TweakStudioViewModelAuditTest, DockExtrasRunOneAtATimeAndNeverBesideABatch) {
    test_support::ScopedStandins standins;
    auto& model = viewModel();
    model.addDockSpacer(false);
    model.addDockSpacer(false);  // refused: the first still runs
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(dockTileCount(home.preferences(), "persistent-apps"), 1U);
    EXPECT_EQ(model.lastDockActionStatus(),
              "✓ Added wide Dock icon spacer (drag off Dock anytime to remove).");
    EXPECT_EQ(model.toastMessage(), model.lastDockActionStatus());
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "dock", "Added Dock spacer (small=false)"));

    // After the switch to Turkish, the Dock status text comes back in Turkish.
    model.setLanguage(pelm::PelmLanguage::tr);
    model.addDockRecentsStack();
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_EQ(dockTileCount(home.preferences(), "persistent-others"), 1U);
    EXPECT_EQ(model.lastDockActionStatus(),
              "✓ Dock'a Son Kullanılanlar akıllı yığını eklendi (sağ tıklayıp Belgeler/Favoriler "
              "seçebilirsiniz).");

    std::promise<void> release;
    auto gate = release.get_future().share();
    // A blocking engine operation holds the session busy until the gate opens, so
    // resetLaunchpadLayout requested meanwhile is refused and its success status never appears.
    ASSERT_TRUE(model.session().runEngineOperation(StudioSession::BusyGuard::refuseWhileBusy,
                                                   [gate](TweakEngine&) { gate.wait(); }, {}));
    model.resetLaunchpadLayout();
    release.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_NE(model.lastDockActionStatus(),
              "✓ Launchpad simge düzeni fabrika sıralamasına sıfırlandı ve Dock yenilendi.");
}

}  // namespace
}  // namespace dovrel
