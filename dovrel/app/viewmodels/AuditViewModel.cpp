#include "dovrel/app/viewmodels/AuditViewModel.h"

#include "dovrel/app/viewmodels/AuditSummaryText.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/core/audit/TweakAuditService.h"

#include <map>
#include <memory>

namespace dovrel {

AuditViewModel::AuditViewModel(StudioSession& session, const CatalogViewModel& catalog,
                               FullDiskAccessViewModel& fullDiskAccess, QObject* parent)
    : QObject(parent),
      session_(session),
      catalog_(catalog),
      fullDiskAccess_(fullDiskAccess),
      auditReport_(TweakAuditReport::empty()) {
    evaluate();
}

void AuditViewModel::evaluate() {
    const auto& state = catalog_.catalogState();
    // The setting as it is now, not as it was when the copied reload began.
    // A value not known (not loaded yet, left out, not read) is not judged as its stand-in.
    auditReport_ = TweakAuditService::evaluate(state.liveValues, *state.catalog,
                                               state.includeProtectedAppsInModes, session_.now(),
                                               state.unknownTweakIds());
    emit auditReportChanged();
}

void AuditViewModel::setRunningAudit(bool running) {
    isRunningAudit_ = running;
    emit isRunningAuditChanged();
}

void AuditViewModel::setProgressStep(std::optional<std::string> step) {
    auditProgressStep_ = std::move(step);
    emit auditProgressStepChanged();
}

void AuditViewModel::setSummary(std::optional<std::string> summary) {
    lastAuditSummary_ = std::move(summary);
    emit lastAuditSummaryChanged();
}

void AuditViewModel::runLiveAudit() {
    if (isRunningAudit_ || session_.isLoading()) {
        return;
    }
    const bool containers = catalog_.includeProtectedAppsInModes();
    setRunningAudit(true);
    setProgressStep(session_.text("1/2 Scanning live macOS preferences…",
                                  "1/2 Canlı macOS tercihleri taranıyor…"));
    auto copy = std::make_shared<StudioEngineCopy>();
    const auto scoringStep = session_.text("2/2 Scoring 4 optimization pillars…",
                                           "2/2 4 optimizasyon ekseni puanlanıyor…");
    session_.runOffGuiThread(
        [this, engine = session_.dependencies().engine, containers, copy, scoringStep] {
            engine->loadAllLiveStates(containers);
            session_.post([this, scoringStep] {
                if (isRunningAudit_) {
                    setProgressStep(scoringStep);
                }
            });
            *copy = StudioSession::readEngineCopy(*engine);
        },
        [this, copy](std::exception_ptr error) {
            if (!error) {
                session_.noteLiveValuesRead();
                session_.applyEngineCopy(*copy);
            }
            finishLiveAudit(error);
        });
}

void AuditViewModel::finishLiveAudit(std::exception_ptr error) {
    if (!error) {
        const auto now = session_.now();
        lastAuditDate_ = now;
        emit lastAuditDateChanged();
        const auto summary =
            AuditSummaryText::liveAudit(auditReport_, session_.timeText(now), session_.language());
        setSummary(summary);
        const bool scored = auditReport_.hasScore();
        session_.logLater(
            scored ? pelm::PelmLogLevel::info : pelm::PelmLogLevel::error, "audit",
            scored ? "Completed live audit: score=" + std::to_string(auditReport_.overallScore) +
                         "/100 (" + std::to_string(auditReport_.passedCount()) + "/" +
                         std::to_string(auditReport_.totalCount()) + " passed)"
                   : "Live audit without a score: none of the " +
                         std::to_string(auditReport_.unreadCount()) +
                         " tweak(s) it checks could be read");
        session_.showToast(summary, !scored);
    }
    setRunningAudit(false);
    setProgressStep(std::nullopt);
}

void AuditViewModel::applyAuditFindings(const std::vector<TweakAuditFinding>& findings) {
    if (session_.isBusy() || findings.empty()) {
        return;
    }
    const int oldScore = auditReport_.overallScore;
    const bool containers = catalog_.includeProtectedAppsInModes();
    const bool restart = catalog_.autoRestartOnQuickMode();
    std::map<std::string, TweakValue> values;
    for (const auto& finding : findings) {
        values[finding.id()] = finding.recommendedValue();
    }
    const auto count = std::to_string(findings.size());
    setProgressStep(
        session_.text("Applying " + count + " optimization(s) & backing up originals…",
                      count + " iyileştirme uygulanıyor ve orijinal değerler yedekleniyor…"));
    auto report = std::make_shared<TweakBatchReport>();
    session_.runEngineOperation(
        StudioSession::BusyGuard::refuseWhileBusy,
        [values = std::move(values), restart, containers, report](TweakEngine& engine) {
            *report = engine.applyValuesBatchDetailed(values, "audit-fix", restart, containers);
        },
        [this, report, oldScore](std::exception_ptr error) {
            finishAuditFix(*report, oldScore, error);
        });
}

void AuditViewModel::finishAuditFix(const TweakBatchReport& report, int oldScore,
                                    std::exception_ptr error) {
    if (error) {
        session_.logAndShowError("audit", "Audit fix failed: ", error);
    } else {
        fullDiskAccess_.update(report);
        const int newScore = auditReport_.overallScore;
        const int applied = static_cast<int>(report.applied.size());
        const auto summary =
            AuditSummaryText::auditFix(applied, oldScore, newScore, session_.language());
        setSummary(summary);
        session_.logLater(pelm::PelmLogLevel::info, "audit",
                          "Applied " + std::to_string(applied) + " audit findings (score " +
                              std::to_string(oldScore) + " -> " + std::to_string(newScore) + ")");
        session_.showToast(summary, false);
    }
    setProgressStep(std::nullopt);
}

void AuditViewModel::dismissSummary() {
    setSummary(std::nullopt);
}

QVariantMap AuditViewModel::auditReportForView() const {
    return {{"hasScore", auditReport_.hasScore()},
            {"overallScore", auditReport_.overallScore},
            {"grade", qText(rawValue(auditReport_.grade))},
            {"passedCount", auditReport_.passedCount()},
            {"totalCount", auditReport_.totalCount()}};
}

QString AuditViewModel::auditProgressStepText() const {
    return qTextOrEmpty(auditProgressStep_);
}

QString AuditViewModel::lastAuditSummaryText() const {
    return qTextOrEmpty(lastAuditSummary_);
}

QString AuditViewModel::lastAuditDateText() const {
    return lastAuditDate_ ? qText(iso8601Text(*lastAuditDate_)) : QString();
}

}  // namespace dovrel
