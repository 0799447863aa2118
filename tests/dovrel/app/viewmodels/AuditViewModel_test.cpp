// The live audit with its two steps, and the fix that writes a selection of the findings.

#include "dovrel/app/viewmodels/AuditViewModel.h"

#include "dovrel/app/viewmodels/AuditSummaryText.h"
#include "dovrel/app/viewmodels/SnapshotsViewModel.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

class AuditViewModelTest : public test_support::StudioViewModelFixture {};

TEST_F(AuditViewModelTest, ALiveAuditWaitsForNoReloadAndReportsItsTwoSteps) {
    auto& model = viewModel();
    std::promise<void> release;
    auto gate = release.get_future().share();
    executor->setReadHook([gate] { gate.wait(); });
    model.reloadAllLiveStates(false);
    model.audit().runLiveAudit();
    EXPECT_FALSE(model.audit().isRunningAudit());
    EXPECT_FALSE(model.audit().auditProgressStep());
    release.set_value();
    ASSERT_TRUE(processEventsUntil([&] { return !model.isLoading(); }));

    std::vector<QString> steps;
    QObject::connect(&model.audit(), &AuditViewModel::auditProgressStepChanged,
                     [&] { steps.push_back(model.audit().auditProgressStepText()); });
    model.audit().runLiveAudit();
    EXPECT_TRUE(model.audit().isRunningAudit());
    model.audit().runLiveAudit();  // refused while the first runs
    ASSERT_TRUE(processEventsUntil([&] { return !model.audit().isRunningAudit(); }));
    EXPECT_EQ(steps, (std::vector<QString>{"1/2 Scanning live macOS preferences…",
                                           "2/2 Scoring 4 optimization pillars…", ""}));
    const auto summary = AuditSummaryText::liveAudit(model.audit().auditReport(), kClockTime,
                                                     pelm::PelmLanguage::en);
    EXPECT_EQ(model.audit().lastAuditSummary(), summary);
    EXPECT_EQ(model.toastMessage(), summary);
    EXPECT_TRUE(model.audit().lastAuditDate());
    EXPECT_EQ(dockDomainReads(), 2);
    EXPECT_TRUE(logged(
        pelm::PelmLogLevel::info, "audit",
        "Completed live audit: score=" + std::to_string(model.audit().auditReport().overallScore) +
            "/100 (" + std::to_string(model.audit().auditReport().passedCount()) + "/" +
            std::to_string(model.audit().auditReport().totalCount()) + " passed)"));
}

TEST_F(AuditViewModelTest, AnAuditFixWritesTheRecommendedValuesAndReportsTheGain) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    const auto findings = model.audit().auditReport().actionableFindings();
    ASSERT_GE(findings.size(), 2U);
    const int oldScore = model.audit().auditReport().overallScore;
    const std::vector<TweakAuditFinding> chosen{findings[0], findings[1]};

    model.audit().applyAuditFindings({});
    EXPECT_FALSE(model.isBusy());
    model.audit().applyAuditFindings(chosen);
    EXPECT_TRUE(model.isBusy());
    EXPECT_EQ(model.audit().auditProgressStep(),
              "Applying 2 optimization(s) & backing up originals…");
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    const int newScore = model.audit().auditReport().overallScore;
    EXPECT_GT(newScore, oldScore);
    EXPECT_EQ(model.audit().lastAuditSummary(),
              AuditSummaryText::auditFix(2, oldScore, newScore, pelm::PelmLanguage::en));
    EXPECT_EQ(model.toastMessage(), model.audit().lastAuditSummary());
    EXPECT_FALSE(model.audit().auditProgressStep());
    EXPECT_FALSE(model.audit().lastAuditDate());  // only a live audit dates the report
    ASSERT_GE(model.snapshots().changeHistory().size(), 2U);
    EXPECT_EQ(model.snapshots().changeHistory().front().source, "audit-fix");
    EXPECT_TRUE(logged(pelm::PelmLogLevel::info, "audit",
                       "Applied 2 audit findings (score " + std::to_string(oldScore) + " -> " +
                           std::to_string(newScore) + ")"));
}

TEST_F(AuditViewModelTest, AFailedAuditFixKeepsTheLastSummary) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    const auto finding = model.audit().auditReport().actionableFindings().front();
    executor->failChanges(finding.descriptor.domain, finding.descriptor.key,
                          DefaultsExecutorError::commandFailed("defaults write", 1, "disk full"));
    model.audit().applyAuditFindings({finding});
    ASSERT_TRUE(processEventsUntil([&] { return !model.isBusy(); }));
    EXPECT_TRUE(model.toastIsError());
    EXPECT_FALSE(model.audit().lastAuditSummary());
    EXPECT_FALSE(model.audit().auditProgressStep());
    EXPECT_TRUE(
        logged(pelm::PelmLogLevel::error, "audit", "Audit fix failed: " + *model.toastMessage()));
}

}  // namespace
}  // namespace dovrel
