#include "dovrel/app/pages/SnapshotsPageModel.h"

#include "dovrel/app/pages/CappedRows.h"
#include "dovrel/app/pages/PageDateFormat.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/SnapshotsViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"

#include <QLocale>
#include <QTimeZone>

namespace dovrel {

// The differences of each snapshot follow the live values and the container setting.
void SnapshotsPageModel::attached() {
    follow(viewModel()->snapshots(), &SnapshotsViewModel::snapshotsChanged,
           &SnapshotsViewModel::changeHistoryChanged);
    follow(viewModel()->catalog(), &CatalogViewModel::originalBaselineChanged,
           &CatalogViewModel::liveValuesChanged,
           &CatalogViewModel::includeProtectedAppsInModesChanged);
    follow(*viewModel(), &TweakStudioViewModel::isBusyChanged);
}

QVariantMap SnapshotsPageModel::texts() const {
    const auto baseline =
        viewModel() ? viewModel()->catalog().catalogState().originalBaseline.size() : 0;
    const auto snapshotCount = viewModel() ? viewModel()->snapshots().snapshots().size() : 0;
    return {
        {"title", headerTitle(TweakSidebarDestination::Kind::snapshots)},
        {"subtitle", text("Capture, export, import, and restore full preference states with "
                          "complete audit history.",
                          "Tüm tercih durumlarını kaydedin, JSON olarak dışa/içe aktarın ve tam "
                          "geçmişle geri yükleyin.")},
        {"importJSON", text("Import JSON", "JSON İçe Aktar")},
        {"captureTitle", text("Capture New Snapshot", "Yeni Anlık Görüntü Kaydet")},
        {"namePlaceholder",
         text("Snapshot name (e.g. Before Demo Recording)", "Anlık görüntü adı (ör. Demo Öncesi)")},
        {"notesPlaceholder", text("Optional notes…", "Opsiyonel not…")},
        {"saveSnapshot", text("Save Snapshot", "Kaydet")},
        {"baselineTitle", text("Pre-Dovrel Original Baseline", "Dovrel Öncesi Orijinal Başlangıç")},
        {"baselineCount",
         decimal(baseline) +
             text(" keys have captured pre-modification baselines stored locally.",
                  " anahtarın ilk değişiklik öncesi orijinal değeri yerel olarak saklanıyor.")},
        {"exportRollback", text("Export rollback.sh", "rollback.sh Dışa Aktar")},
        {"restoreAll", text("Restore All Originals", "Tüm Orijinallere Dön")},
        {"listTitle", text("Saved Snapshots (", "Kayıtlı Anlık Görüntüler (") +
                          decimal(snapshotCount) + QStringLiteral(")")},
        {"listEmpty", text("No snapshots saved yet. Save your current macOS state above or "
                           "import a JSON snapshot.",
                           "Henüz anlık görüntü yok. Yukarıdan mevcut durumunuzu kaydedin veya "
                           "JSON dosyası içe aktarın.")},
        {"hideDiff", text("Hide Diff", "Farkı Gizle")},
        {"restore", text("Restore", "Geri Yükle")},
        {"export", text("Export", "Dışa Aktar")},
        {"deleteHelp", text("Delete snapshot", "Anlık görüntüyü sil")},
        {"matchesAll", text("✓ Your current live Mac matches this snapshot 100%.",
                            "✓ Mevcut canlı Mac ayarlarınız bu anlık görüntüyle birebir aynı.")},
        {"historyTitle", text("Recent Change History", "Son Değişiklik Geçmişi")},
        {"clearHistory", text("Clear History", "Geçmişi Temizle")},
        {"historyEmpty", text("No changes recorded yet.", "Henüz kaydedilmiş değişiklik yok.")},
        {"undo", text("Undo", "Geri Al")},
    };
}

QString SnapshotsPageModel::snapshotName() const {
    return qText(state_.snapshotName);
}
void SnapshotsPageModel::setSnapshotName(const QString& name) {
    state_.snapshotName = stdText(name);
    emit formChanged();
}
QString SnapshotsPageModel::snapshotNotes() const {
    return qText(state_.snapshotNotes);
}
void SnapshotsPageModel::setSnapshotNotes(const QString& notes) {
    state_.snapshotNotes = stdText(notes);
    emit formChanged();
}

bool SnapshotsPageModel::exportBaselineEnabled() const {
    return viewModel() &&
           TweakSnapshotsUIState::baselineButtons(
               viewModel()->catalog().catalogState().originalBaseline.size(), viewModel()->isBusy())
               .exportEnabled;
}

bool SnapshotsPageModel::restoreBaselineEnabled() const {
    return viewModel() &&
           TweakSnapshotsUIState::baselineButtons(
               viewModel()->catalog().catalogState().originalBaseline.size(), viewModel()->isBusy())
               .restoreEnabled;
}

QVariantList SnapshotsPageModel::snapshots() const {
    QVariantList list;
    if (!viewModel()) {
        return list;
    }
    for (const auto& snapshot : viewModel()->snapshots().snapshots()) {
        const auto id = snapshot.id.toString();
        const auto diff = viewModel()->snapshots().snapshotDiff(snapshot);
        const auto capped =
            CappedRows<TweakProfileDiffItem>::of(diff, TweakSnapshotsUIState::kDiffRowCap);
        QVariantList rows;
        for (const auto& item : capped.rows) {
            rows.append(
                QVariantMap{{"id", qText(item.id())},
                            {"title", text(item.descriptor.titleEN, item.descriptor.titleTR)},
                            {"values", qText(item.currentValue.compactDisplay() + " → " +
                                             item.targetValue.compactDisplay())}});
        }
        const auto d = diff.size();
        const bool expanded = state_.expandedDiffSnapshotIDs.contains(id);
        QString detail = PageDateFormat::abbreviatedDateShortenedTime(
                             snapshot.createdAt, QLocale::system(), QTimeZone::systemTimeZone()) +
                         QStringLiteral(" · ") + decimal(snapshot.entries.size()) +
                         QStringLiteral(" ") + text("keys", "anahtar") + QStringLiteral(" · ");
        list.append(QVariantMap{
            {"id", qText(id)},
            {"name", qText(snapshot.name)},
            {"detail", detail},
            {"status", d > 0 ? decimal(d) + text(" diff(s)", " fark")
                             : text("Matches live", "Canlıyla aynı")},
            {"matches", d == 0},
            {"notes", snapshot.notes && !snapshot.notes->empty()
                          ? QStringLiteral("· ") + qText(*snapshot.notes)
                          : QString()},
            {"toggleLabel", expanded ? text("Hide Diff", "Farkı Gizle")
                                     : text("Diff (", "Fark (") + decimal(d) + QStringLiteral(")")},
            {"expanded", expanded},
            {"diffHeading", text("Live Mac → Snapshot (", "Canlı Mac → Anlık Görüntü (") +
                                decimal(d) + text(" differences):", " fark):")},
            {"diffRows", rows},
            {"overflowLine", capped.overflow == 0
                                 ? QString()
                                 : QStringLiteral("+ ") + decimal(capped.overflow) +
                                       text(" more differences…", " fark daha…")},
        });
    }
    return list;
}

QVariantList SnapshotsPageModel::history() const {
    QVariantList list;
    if (!viewModel()) {
        return list;
    }
    const auto& records = viewModel()->snapshots().changeHistory();
    const auto capped =
        CappedRows<TweakChangeRecord>::of(records, TweakSnapshotsUIState::kHistoryRowCap);
    for (const auto& record : capped.rows) {
        list.append(QVariantMap{
            {"id", qText(record.id.toString())},
            {"time", PageDateFormat::standardTime(record.timestamp, QLocale::system(),
                                                  QTimeZone::systemTimeZone())},
            {"title", qText(TweakSnapshotsUIState::historyTitle(record, language()))},
            {"values", qText(record.previousValue.compactDisplay() + " → " +
                             record.newValue.compactDisplay())},
            {"source", qText(record.source)},
            {"hasUndo", TweakSnapshotsUIState::historyHasUndo(record)},
            {"undoHelp", text("Revert this tweak back to ", "Bu ayarı ") +
                             qText(record.previousValue.compactDisplay()) +
                             text("", " değerine geri al")},
        });
    }
    return list;
}

void SnapshotsPageModel::saveSnapshot() {
    if (!viewModel()) {
        return;
    }
    const auto arguments = state_.takeSaveArguments();
    viewModel()->snapshots().createSnapshot(arguments.name, arguments.notes);
    emit formChanged();
}

void SnapshotsPageModel::toggleDiff(const QString& snapshotId) {
    state_.toggleDiff(stdText(snapshotId));
    emit changed();
}

void SnapshotsPageModel::refreshRows() {
    snapshotRows_->update(snapshots());
    historyRows_->update(history());
}

}  // namespace dovrel
