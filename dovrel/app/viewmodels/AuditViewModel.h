#pragma once

#include "dovrel/core/audit/TweakAuditReport.h"
#include "dovrel/core/models/Iso8601Date.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <exception>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

class CatalogViewModel;
class FullDiskAccessViewModel;
class StudioSession;
struct TweakBatchReport;

// The health audit: the report scored over the live values as the engine's last copy gave them,
// the live audit with its two steps, and the fix that writes a selection of its findings.
class AuditViewModel : public QObject {
    Q_OBJECT
    // "hasScore" (false when nothing the audit checks could be read), "overallScore", "grade",
    // "passedCount" and "totalCount".
    Q_PROPERTY(QVariantMap auditReport READ auditReportForView NOTIFY auditReportChanged)
    Q_PROPERTY(bool isRunningAudit READ isRunningAudit NOTIFY isRunningAuditChanged)
    // The texts are empty while there is none.
    Q_PROPERTY(QString auditProgressStep READ auditProgressStepText NOTIFY auditProgressStepChanged)
    Q_PROPERTY(QString lastAuditSummary READ lastAuditSummaryText NOTIFY lastAuditSummaryChanged)
    // ISO-8601 text, empty before the first live audit.
    Q_PROPERTY(QString lastAuditDate READ lastAuditDateText NOTIFY lastAuditDateChanged)

  public:
    // Scores the audit at once: until the first reload every tweak counts at its macOS default.
    AuditViewModel(StudioSession& session, const CatalogViewModel& catalog,
                   FullDiskAccessViewModel& fullDiskAccess, QObject* parent = nullptr);

    const TweakAuditReport& auditReport() const { return auditReport_; }
    bool isRunningAudit() const { return isRunningAudit_; }
    const std::optional<std::string>& auditProgressStep() const { return auditProgressStep_; }
    const std::optional<std::string>& lastAuditSummary() const { return lastAuditSummary_; }
    const std::optional<Timestamp>& lastAuditDate() const { return lastAuditDate_; }

    // Scores the live values again, with the container setting as it is now.
    void evaluate();
    // Reads every live value again and scores the audit; not while a reload runs.
    Q_INVOKABLE void runLiveAudit();
    // Writes the findings' recommended values as one batch (source "audit-fix").
    void applyAuditFindings(const std::vector<TweakAuditFinding>& findings);
    // The page's banner closed by the user: no summary.
    void dismissSummary();

    QVariantMap auditReportForView() const;
    QString auditProgressStepText() const;
    QString lastAuditSummaryText() const;
    QString lastAuditDateText() const;

  signals:
    void auditReportChanged();
    void isRunningAuditChanged();
    void auditProgressStepChanged();
    void lastAuditSummaryChanged();
    void lastAuditDateChanged();

  private:
    void finishLiveAudit(std::exception_ptr error);
    void finishAuditFix(const TweakBatchReport& report, int oldScore, std::exception_ptr error);
    void setRunningAudit(bool running);
    void setProgressStep(std::optional<std::string> step);
    void setSummary(std::optional<std::string> summary);

    StudioSession& session_;
    const CatalogViewModel& catalog_;
    FullDiskAccessViewModel& fullDiskAccess_;
    TweakAuditReport auditReport_;
    bool isRunningAudit_ = false;
    std::optional<std::string> auditProgressStep_;
    std::optional<std::string> lastAuditSummary_;
    std::optional<Timestamp> lastAuditDate_;
};

}  // namespace dovrel
