/*
 * Backs the header pill for one virtual-memory summary. QML writes `summary` as a map, which is
 * converted to a summary struct and stored alongside the map. Tint, symbol, title and tooltip are
 * computed on each read from the stored summary and `language`. They all share the one `changed`
 * notification, so any write refreshes every binding. A click goes either to the host through
 * `tapped` or to the suite actions, which launch Vimbrel.
 */
#include "pelmkit/ui/views/PelmVirtualMemoryPillState.h"

#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "pelmkit/ui/gfx/PelmQtColor.h"
#include "pelmkit/ui/views/PelmSuiteRecordValues.h"
#include "pelmkit/ui/views/PelmViewText.h"

namespace pelm {

// Delegates with PelmSuiteActions::defaultActions(); the second constructor lets a caller inject
// its own actions object instead.
PelmVirtualMemoryPillState::PelmVirtualMemoryPillState(QObject* parent)
    : PelmVirtualMemoryPillState(PelmSuiteActions::defaultActions(), parent) {}

PelmVirtualMemoryPillState::PelmVirtualMemoryPillState(std::shared_ptr<PelmSuiteActions> actions,
                                                       QObject* parent)
    : QObject(parent), actions_(std::move(actions)) {}

// The raw map is kept so that `summary` reads back exactly what was written; setSummary then emits
// `changed`.
void PelmVirtualMemoryPillState::setSummaryMap(const QVariantMap& map) {
    summaryMap_ = map;
    setSummary(PelmSuiteRecordValues::virtualMemorySummary(map));
}

void PelmVirtualMemoryPillState::setSummary(const PelmVirtualMemorySummary& summary) {
    summary_ = summary;
    emit changed();
}

// The order of the checks sets precedence: critical pressure outranks active expansion, which
// outranks warning. For example, "warning" pressure with expansion active gives violet, not the
// warning color. Any other level falls through to cyan.
QColor PelmVirtualMemoryPillState::tint() const {
    if (summary_.pressureLevel == "critical") {
        return toQColor(PelmGlassTokens::danger);
    }
    if (summary_.isVimbrelVirtualExpansionActive()) {
        return toQColor(PelmGlassTokens::accentViolet);
    }
    if (summary_.pressureLevel == "warning") {
        return toQColor(PelmGlassTokens::warning);
    }
    return toQColor(PelmGlassTokens::accentCyan);
}

QString PelmVirtualMemoryPillState::symbol() const {
    return summary_.isVimbrelVirtualExpansionActive()
               ? QStringLiteral("externaldrive.badge.timemachine")
               : QStringLiteral("memorychip");
}

// With a non-empty badge text B the English title is "VM: B"; an empty badge gives "VM ON".
QString PelmVirtualMemoryPillState::title() const {
    const QString prefix =
        PelmViewText::text("VM", "Sanal Bellek", PelmViewText::languageFromCode(language_));
    const std::string badge = summary_.compactBadgeText();
    return badge.empty() ? prefix + QStringLiteral(" ON")
                         : prefix + QStringLiteral(": ") + QString::fromStdString(badge);
}

QString PelmVirtualMemoryPillState::tooltip() const {
    return PelmViewText::text("Virtual Memory active \u2014 click to open Vimbrel",
                              "Sanal Bellek aktif \u2014 Vimbrel ile yönetmek için tıklayın",
                              PelmViewText::languageFromCode(language_));
}

// When `hasTapHandler` is set, the launch is skipped entirely and the host decides what the tap
// does.
void PelmVirtualMemoryPillState::click() {
    if (hasTapHandler_) {
        emit tapped();
        return;
    }
    actions_->launch(PelmSuiteApp::vimbrel);
}

}  // namespace pelm
