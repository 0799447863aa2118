#pragma once

#include "dovrel/core/audit/TweakAuditReport.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <string>

namespace dovrel {

// The result lines of the audit page.
namespace AuditSummaryText {

// After a live audit finished at the clock time `time`: the score and how many findings can be
// fixed (and how many tweaks could not be read), the peak-score line when none can and all were
// read, or, when nothing the audit checks could be read, that there is no score.
std::string liveAudit(const TweakAuditReport& report, const std::string& time,
                      pelm::PelmLanguage language);
// After applying findings: how many changes were made and the new score, with the gain when
// the score rose by at least one point.
std::string auditFix(int appliedCount, int oldScore, int newScore, pelm::PelmLanguage language);

}  // namespace AuditSummaryText

}  // namespace dovrel
