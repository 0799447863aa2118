// The live audit, the audit fix and the Full Disk Access banner's actions.

#include "dovrel/app/viewmodels/AuditSummaryText.h"
#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/models/Iso8601Date.h"

namespace dovrel {

void TweakStudioViewModel::runLiveAudit() {
    if (isRunningAudit_ || session_->isLoading()) {
        return;
    }
    const bool containers = catalog_->includeProtectedAppsInModes();
    setFlag(&TweakStudioViewModel::isRunningAudit_, &TweakStudioViewModel::isRunningAuditChanged,
            true);
    setText(&TweakStudioViewModel::auditProgressStep_,
            &TweakStudioViewModel::auditProgressStepChanged,
            text("1/2 Scanning live macOS preferences…", "1/2 Canlı macOS tercihleri taranıyor…"));
    auto copy = std::make_shared<StudioEngineCopy>();
    const auto scoringStep =
        text("2/2 Scoring 4 optimization pillars…", "2/2 4 optimizasyon ekseni puanlanıyor…");
    session_->runOffGuiThread(
        [this, engine = session_->dependencies().engine, containers, copy, scoringStep] {
            engine->loadAllLiveStates(containers);
            // Queued to this object: dropped with it should it be gone.
            QMetaObject::invokeMethod(
                this,
                [this, scoringStep] {
                    if (isRunningAudit_) {
                        setText(&TweakStudioViewModel::auditProgressStep_,
                                &TweakStudioViewModel::auditProgressStepChanged, scoringStep);
                    }
                },
                Qt::QueuedConnection);
            *copy = StudioSession::readEngineCopy(*engine);
        },
        [this, copy, containers](std::exception_ptr error) {
            if (!error) {
                session_->noteLiveValuesRead(containers);
                session_->applyEngineCopy(*copy);
            }
            finishLiveAudit(error);
        });
}

void TweakStudioViewModel::finishLiveAudit(std::exception_ptr error) {
    if (!error) {
        const auto now = session_->now();
        lastAuditDate_ = now;
        emit lastAuditDateChanged();
        const auto summary = AuditSummaryText::liveAudit(auditReport_, session_->timeText(now),
                                                         session_->language());
        setText(&TweakStudioViewModel::lastAuditSummary_,
                &TweakStudioViewModel::lastAuditSummaryChanged, summary);
        session_->logLater(
            pelm::PelmLogLevel::info, "audit",
            "Completed live audit: score=" + std::to_string(auditReport_.overallScore) + "/100 (" +
                std::to_string(auditReport_.passedCount()) + "/" +
                std::to_string(auditReport_.totalCount()) + " passed)");
        showToast(summary, false);
    }
    setFlag(&TweakStudioViewModel::isRunningAudit_, &TweakStudioViewModel::isRunningAuditChanged,
            false);
    setText(&TweakStudioViewModel::auditProgressStep_,
            &TweakStudioViewModel::auditProgressStepChanged, std::nullopt);
}

void TweakStudioViewModel::applyAuditFindings(const std::vector<TweakAuditFinding>& findings) {
    if (isBusy() || findings.empty()) {
        return;
    }
    const int oldScore = auditReport_.overallScore;
    const bool containers = catalog_->includeProtectedAppsInModes();
    const bool restart = catalog_->autoRestartOnQuickMode();
    std::map<std::string, TweakValue> values;
    for (const auto& finding : findings) {
        values[finding.id()] = finding.recommendedValue();
    }
    const auto count = std::to_string(findings.size());
    setText(&TweakStudioViewModel::auditProgressStep_,
            &TweakStudioViewModel::auditProgressStepChanged,
            text("Applying " + count + " optimization(s) & backing up originals…",
                 count + " iyileştirme uygulanıyor ve orijinal değerler yedekleniyor…"));
    auto report = std::make_shared<TweakBatchReport>();
    session_->runEngineOperation(
        StudioSession::BusyGuard::refuseWhileBusy,
        [values = std::move(values), restart, containers, report](TweakEngine& engine) {
            *report = engine.applyValuesBatchDetailed(values, "audit-fix", restart, containers);
        },
        [this, report, oldScore](std::exception_ptr error) {
            finishAuditFix(*report, oldScore, error);
        });
}

void TweakStudioViewModel::finishAuditFix(const TweakBatchReport& report, int oldScore,
                                          std::exception_ptr error) {
    if (error) {
        session_->logAndShowError("audit", "Audit fix failed: ", error);
    } else {
        fullDiskAccess_->update(report);
        const int newScore = auditReport_.overallScore;
        const int applied = static_cast<int>(report.applied.size());
        const auto summary =
            AuditSummaryText::auditFix(applied, oldScore, newScore, session_->language());
        setText(&TweakStudioViewModel::lastAuditSummary_,
                &TweakStudioViewModel::lastAuditSummaryChanged, summary);
        session_->logLater(pelm::PelmLogLevel::info, "audit",
                           "Applied " + std::to_string(applied) + " audit findings (score " +
                               std::to_string(oldScore) + " -> " + std::to_string(newScore) + ")");
        showToast(summary, false);
    }
    setText(&TweakStudioViewModel::auditProgressStep_,
            &TweakStudioViewModel::auditProgressStepChanged, std::nullopt);
}

void TweakStudioViewModel::applyAuditFindings(const QStringList& tweakIds) {
    std::vector<TweakAuditFinding> chosen;
    for (const auto& finding : auditReport_.actionableFindings()) {
        if (tweakIds.contains(qText(finding.id()))) {
            chosen.push_back(finding);
        }
    }
    applyAuditFindings(chosen);
}

QString TweakStudioViewModel::auditProgressStepText() const {
    return qTextOrEmpty(auditProgressStep_);
}

QString TweakStudioViewModel::lastAuditSummaryText() const {
    return qTextOrEmpty(lastAuditSummary_);
}

QString TweakStudioViewModel::lastAuditDateText() const {
    return lastAuditDate_ ? qText(iso8601Text(*lastAuditDate_)) : QString();
}

void TweakStudioViewModel::dismissPageStatus(const QString& page) {
    if (page == QStringLiteral("profiles")) {
        setText(&TweakStudioViewModel::lastProfileActionStatus_,
                &TweakStudioViewModel::lastProfileActionStatusChanged, std::nullopt);
    } else if (page == QStringLiteral("audit")) {
        setText(&TweakStudioViewModel::lastAuditSummary_,
                &TweakStudioViewModel::lastAuditSummaryChanged, std::nullopt);
    } else if (page == QStringLiteral("perApp")) {
        setText(&TweakStudioViewModel::lastPerAppActionStatus_,
                &TweakStudioViewModel::lastPerAppActionStatusChanged, std::nullopt);
    }
}

}  // namespace dovrel
