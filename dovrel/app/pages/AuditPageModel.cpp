#include "dovrel/app/pages/AuditPageModel.h"

#include "dovrel/app/viewmodels/AuditViewModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/LiveValuesLoading.h"
#include "dovrel/app/viewmodels/StudioQtText.h"

namespace dovrel {

namespace {

const char* const kModeNames[] = {"actionable", "all", "passed"};

QString paletteOf(TweakAuditPillar pillar) {
    switch (pillar) {
        case TweakAuditPillar::speed:
            return QStringLiteral("deepAmber");
        case TweakAuditPillar::privacy:
            return QStringLiteral("deepEmerald");
        case TweakAuditPillar::productivity:
            return QStringLiteral("deepViolet");
        case TweakAuditPillar::ergonomics:
            break;
    }
    return QStringLiteral("deepCyan");
}

// The grade's colour: a token ("success", "warning") or a palette whose accent it takes.
QString gradeToneOf(TweakAuditGrade grade) {
    switch (grade) {
        case TweakAuditGrade::s:
        case TweakAuditGrade::a:
            return QStringLiteral("success");
        case TweakAuditGrade::b:
            return QStringLiteral("deepCyan");
        case TweakAuditGrade::c:
            return QStringLiteral("warning");
        case TweakAuditGrade::d:
            break;
    }
    return QStringLiteral("deepCoral");
}

}  // namespace

void AuditPageModel::attached() {
    const auto& audit = viewModel()->audit();
    connect(&audit, &AuditViewModel::auditReportChanged, this, &AuditPageModel::reportChanged);
    follow(audit, &AuditViewModel::isRunningAuditChanged,
           &AuditViewModel::auditProgressStepChanged);
    followStatus(audit, &AuditViewModel::lastAuditSummaryChanged,
                 [this] { return viewModel()->audit().lastAuditSummary(); });
    follow(*viewModel(), &TweakStudioViewModel::isBusyChanged);
    reportChanged();
}

bool AuditPageModel::loading() const {
    return viewModel() && !viewModel()->catalog().liveValuesLoaded();
}

void AuditPageModel::reportChanged() {
    const auto& report = viewModel()->audit().auditReport();
    if (lastReport_ && *lastReport_ == report) {
        return;
    }
    lastReport_ = report;
    state_.syncSelection(report);
    readChanged();
}

QVariantMap AuditPageModel::texts() const {
    const bool running = viewModel() && viewModel()->audit().isRunningAudit();
    const bool scored = !viewModel() || viewModel()->audit().auditReport().hasScore();
    const QString reading = text(LiveValuesLoading::textEN, LiveValuesLoading::textTR);
    return {
        {"title", headerTitle(TweakSidebarDestination::Kind::audit)},
        {"subtitle",
         text("Live 4-pillar audit across Speed, Privacy, Productivity & Ergonomics. Every fix "
              "saves your original baseline for 1-click rollback.",
              "Hız, Gizlilik, Üretkenlik ve Ergonomi eksenlerinde canlı denetim. Uygulanan her "
              "iyileştirme geri alabilmek için orijinal değerinizi saklar.")},
        {"run", running ? text("Scanning…", "Taranıyor…")
                        : text("Run Live Audit", "Canlı Denetimi Yenile")},
        {"grade", text("Grade", "Not")},
        {"findingsTitle", text("Audit Findings", "Denetim Bulguları")},
        {"emptyTitle", loading() ? reading
                       : !scored ? text("Nothing could be checked: no value the audit needs "
                                        "could be read.",
                                        "Hiçbir kural denetlenemedi: denetimin gerektirdiği "
                                        "değerlerin hiçbiri okunamadı.")
                       : state_.filterMode == AuditFilterMode::actionable
                           ? text("Everything in this scope is already optimized!",
                                  "Bu kapsamdaki tüm ayarlar zaten optimize durumda!")
                           : text("No audit entries match this filter.",
                                  "Bu filtreye uyan denetim maddesi yok.")},
        {"switchHint",
         loading() ? QString()
         : !scored ? text("The banner above says why. Run the audit again once the values can "
                          "be read.",
                          "Nedeni yukarıdaki uyarıda. Değerler okunabildiğinde denetimi yeniden "
                          "çalıştırın.")
                   : text("Switch to 'Passed' or 'All' to review all verified macOS rules.",
                          "Geçen tüm kuralları incelemek için 'Geçenler' veya 'Tümü' "
                          "görünümüne geçebilirsiniz.")},
        {"fix", text("Fix", "Uygula")},
        {"inspect", text("Inspect in catalog", "Katalogda aç")},
    };
}

QVariantMap AuditPageModel::banner() const {
    if (!viewModel()) {
        return bannerMap({});
    }
    const auto& step = viewModel()->audit().auditProgressStep();
    const bool busy = viewModel()->audit().isRunningAudit() || step.has_value();
    return bannerMap(PageStatusBanner::of(
        busy, step.value_or(stdText(text("Running audit…", "Denetim çalışıyor…"))),
        bannerStatus()));
}

QVariantMap AuditPageModel::hero() const {
    if (!viewModel()) {
        return {};
    }
    const auto& report = viewModel()->audit().auditReport();
    const auto actionable = report.actionableFindings();
    const auto high = static_cast<std::size_t>(report.highImpactActionableCount());
    const auto selected = state_.selectedActionableFindings(report).size();
    const bool reading = loading();
    const bool scored = report.hasScore() && !reading;
    const auto unread = static_cast<std::size_t>(report.unreadCount());
    // Without a score there is no grade either: nothing was judged, so neither a number nor a
    // verdict stands for the Mac.
    return {
        {"hasScore", scored},
        {"score", scored    ? QString::number(report.overallScore)
                  : reading ? qText(LiveValuesLoading::mark)
                            : QStringLiteral("—")},
        {"progress", scored ? auditScoreProgress(report.overallScore) : 0.0},
        {"grade", scored ? qText(rawValue(report.grade)) : QString()},
        {"gradeTone", scored ? gradeToneOf(report.grade) : QStringLiteral("warning")},
        {"verdict", scored    ? text(titleEN(report.grade), titleTR(report.grade))
                    : reading ? text(LiveValuesLoading::textEN, LiveValuesLoading::textTR)
                              : text("No score — the values could not be read",
                                     "Skor yok — değerler okunamadı")},
        {"passedChip", reading ? qText(LiveValuesLoading::mark)
                               : decimal(static_cast<std::size_t>(report.passedCount())) +
                                     QStringLiteral("/") +
                                     decimal(static_cast<std::size_t>(report.totalCount())) +
                                     QStringLiteral(" ") + text("passed", "geçti")},
        {"unreadChip", unread == 0 || reading ? QString()
                                              : decimal(unread) + QStringLiteral(" ") +
                                                    text("could not be read", "okunamadı")},
        {"suggestionChip", actionable.empty() ? text("0 missing tweaks", "0 eksik ayar")
                                              : decimal(actionable.size()) + QStringLiteral(" ") +
                                                    text("recommended", "önerilen iyileştirme")},
        {"highChip", decimal(high) + QStringLiteral(" ") + text("high impact", "yüksek etki")},
        {"showsHighChip", showsHighImpactChip(high)},
        {"hasSuggestions", !actionable.empty()},
        {"applyLabel", selected > 0 ? text("Apply Selected (", "Seçilileri Uygula (") +
                                          decimal(selected) + QStringLiteral(")")
                                    : text("Select All Suggestions", "Tüm Önerileri Seç")},
        {"applyEnabled", !viewModel()->isBusy()},
        {"showsHighImpactOnly", showsHighImpactOnly(high, actionable.size())},
        {"highImpactLabel", text("High Impact Only (", "Yalnızca Yüksek Etki (") + decimal(high) +
                                QStringLiteral(")")},
        {"thirdLabel",
         auditThirdButton(selected, actionable.size()) == AuditThirdButton::clearSelection
             ? text("Clear Selection", "Seçimi Temizle")
             : text("Select All", "Tümünü Seç")},
    };
}

QVariantList AuditPageModel::pillars() const {
    QVariantList list;
    if (!viewModel()) {
        return list;
    }
    for (const auto& pillar : viewModel()->audit().auditReport().pillarReports) {
        const bool scored = pillar.hasScore();
        list.append(QVariantMap{
            {"id", qText(rawValue(pillar.pillar))},
            {"symbol", qText(symbolName(pillar.pillar))},
            {"title", text(titleEN(pillar.pillar), titleTR(pillar.pillar))},
            {"subtitle", text(subtitleEN(pillar.pillar), subtitleTR(pillar.pillar))},
            {"score",
             scored ? QString::number(pillar.score) + QStringLiteral("%") : QStringLiteral("—")},
            {"progress", scored ? auditScoreProgress(pillar.score) : 0.0},
            {"perfect", scored && pillar.score >= 100},
            {"counts", loading() ? qText(LiveValuesLoading::mark)
                                 : decimal(static_cast<std::size_t>(pillar.passedCount)) +
                                       QStringLiteral("/") +
                                       decimal(static_cast<std::size_t>(pillar.totalCount))},
            {"palette", paletteOf(pillar.pillar)},
            {"selected", state_.selectedPillar == pillar.pillar},
        });
    }
    return list;
}

QVariantList AuditPageModel::filterChips() const {
    if (!viewModel()) {
        return {};
    }
    const auto& report = viewModel()->audit().auditReport();
    const auto passed = static_cast<std::size_t>(report.passedCount());
    const auto all = report.findings.size();
    const std::array<std::pair<QString, std::size_t>, 3> chips{{
        {text("Suggestions (", "Öneriler ("), all - passed},
        {text("All (", "Tümü ("), all},
        {text("Passed (", "Geçenler ("), passed},
    }};
    // Before the first read there are no findings yet, not zero of them.
    const bool reading = loading();
    QVariantList list;
    for (std::size_t index = 0; index < chips.size(); ++index) {
        list.append(QVariantMap{
            {"mode", QString::fromLatin1(kModeNames[index])},
            {"title",
             chips[index].first +
                 (reading ? qText(LiveValuesLoading::mark) : decimal(chips[index].second)) +
                 QStringLiteral(")")},
            {"selected", static_cast<std::size_t>(state_.filterMode) == index}});
    }
    return list;
}

QVariantList AuditPageModel::findings() const {
    QVariantList list;
    if (!viewModel()) {
        return list;
    }
    for (const auto& finding : state_.visibleFindings(viewModel()->audit().auditReport())) {
        const auto& tweak = finding.descriptor;
        QString values = text("Current", "Mevcut") + QStringLiteral(": ") +
                         qText(auditValueLabel(finding.currentValue, tweak, language())) +
                         QStringLiteral("  →  ") + text("Target", "Önerilen") +
                         QStringLiteral(": ") +
                         qText(auditValueLabel(finding.recommendedValue(), tweak, language()));
        if (tweak.restartTarget != TweakServiceTarget::none) {
            values += QStringLiteral(" · ") + qText(displayName(tweak.restartTarget));
        }
        list.append(QVariantMap{
            {"id", qText(finding.id())},
            {"title", text(tweak.titleEN, tweak.titleTR)},
            {"impact", text(titleEN(finding.impact()), titleTR(finding.impact()))},
            {"impactLevel", rawValue(finding.impact())},
            {"pillar", text(titleEN(finding.pillar()), titleTR(finding.pillar()))},
            {"reason", text(finding.rule.reasonEN, finding.rule.reasonTR)},
            {"values", values},
            {"passed", finding.passed},
            {"selected", state_.selectedFindingIDs.contains(finding.id())},
        });
    }
    return list;
}

bool AuditPageModel::runEnabled() const {
    return viewModel() && !viewModel()->audit().isRunningAudit() && !viewModel()->isBusy();
}

void AuditPageModel::runAudit() {
    if (viewModel()) {
        viewModel()->audit().runLiveAudit();
    }
}

void AuditPageModel::applyTapped() {
    if (!viewModel()) {
        return;
    }
    const auto& report = viewModel()->audit().auditReport();
    auto selected = state_.selectedActionableFindings(report);
    if (selected.empty()) {
        state_.selectAll(report.actionableFindings());
        emit changed();
        return;
    }
    viewModel()->audit().applyAuditFindings(selected);
}

void AuditPageModel::selectHighImpact() {
    if (viewModel()) {
        state_.selectHighImpact(viewModel()->audit().auditReport().actionableFindings());
        emit changed();
    }
}

void AuditPageModel::thirdButtonTapped() {
    if (!viewModel()) {
        return;
    }
    const auto& report = viewModel()->audit().auditReport();
    const auto actionable = report.actionableFindings();
    if (auditThirdButton(state_.selectedActionableFindings(report).size(), actionable.size()) ==
        AuditThirdButton::clearSelection) {
        state_.clearSelection();
    } else {
        state_.selectAll(actionable);
    }
    emit changed();
}

void AuditPageModel::toggleSelection(const QString& findingId) {
    state_.toggleSelection(stdText(findingId));
    emit changed();
}

void AuditPageModel::tapPillar(const QString& pillar) {
    for (const auto candidate : {TweakAuditPillar::speed, TweakAuditPillar::privacy,
                                 TweakAuditPillar::productivity, TweakAuditPillar::ergonomics}) {
        if (qText(rawValue(candidate)) == pillar) {
            state_.tapPillar(candidate);
            emit changed();
        }
    }
}

void AuditPageModel::setFilter(const QString& mode) {
    for (int index = 0; index < 3; ++index) {
        if (mode == QString::fromLatin1(kModeNames[index])) {
            state_.filterMode = static_cast<AuditFilterMode>(index);
            emit changed();
        }
    }
}

void AuditPageModel::fix(const QString& findingId) {
    if (viewModel()) {
        std::vector<TweakAuditFinding> chosen;
        for (const auto& finding : viewModel()->audit().auditReport().actionableFindings()) {
            if (qText(finding.id()) == findingId) {
                chosen.push_back(finding);
            }
        }
        viewModel()->audit().applyAuditFindings(chosen);
    }
}

void AuditPageModel::inspect(const QString& findingId) {
    if (!viewModel()) {
        return;
    }
    for (const auto& finding : viewModel()->audit().auditReport().findings) {
        if (qText(finding.id()) == findingId) {
            const auto key = finding.descriptor.key;
            const auto category = finding.descriptor.category;
            auto* model = viewModel();
            model->catalog().setSelectedDestination(TweakSidebarDestination::category(category));
            model->catalog().setSearchQuery(key);
            return;
        }
    }
}

void AuditPageModel::dismissStatus() {
    if (viewModel()) {
        viewModel()->audit().dismissSummary();
    }
}

void AuditPageModel::refreshRows() {
    pillarRows_->update(pillars());
    findingRows_->update(findings());
}

}  // namespace dovrel
