/*
 * Feeds the snapshots page: its bilingual texts, the capture form, the baseline buttons and one
 * flat row list. That list interleaves fixed card markers, saved snapshots and recent change
 * records. refreshRows takes the view model's shared snapshot and history lists, keeps them as the
 * shown lists and gives the LazyRowsModel one key per row. rowAt then builds a row's map only when
 * the list asks for that position, reading those same shown lists. The form fields and the set of
 * expanded diffs live in state_, which the setters update before emitting formChanged or changed.
 */
#include "dovrel/app/pages/SnapshotsPageModel.h"

#include "dovrel/app/pages/CappedRows.h"
#include "dovrel/app/pages/PageDateFormat.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/SnapshotsViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"

#include <QLocale>
#include <QTimeZone>

#include <utility>

namespace dovrel {

namespace {

// Keys of the rows that are not a snapshot or a record; those are named by their ids, a record's
// with a prefix of its own.
const QString kSnapshotsCardKey = QStringLiteral("snapshots.card");
const QString kSnapshotsEndKey = QStringLiteral("snapshots.end");
const QString kHistoryCardKey = QStringLiteral("history.card");
const QString kHistoryEndKey = QStringLiteral("history.end");
// Snapshot keys and record keys share one key list, so the prefix keeps a record key apart from
// any snapshot key.
const QString kRecordKeyPrefix = QStringLiteral("record.");

}  // namespace

// The lazy model holds only keys and calls back into rowAt for each position it shows, so a row's
// map is built on demand. The model is parented to this page model.
SnapshotsPageModel::SnapshotsPageModel(QObject* parent)
    : PageModelBase(parent),
      rows_(new LazyRowsModel([this](int position) { return rowAt(position); }, this)) {}

// The differences of each snapshot follow the live values and the container setting.
void SnapshotsPageModel::attached() {
    follow(viewModel()->snapshots(), &SnapshotsViewModel::snapshotsChanged,
           &SnapshotsViewModel::changeHistoryChanged);
    follow(viewModel()->catalog(), &CatalogViewModel::originalBaselineChanged,
           &CatalogViewModel::liveValuesChanged,
           &CatalogViewModel::includeProtectedAppsInModesChanged);
    // The busy flag feeds baselineButtons, which decides whether the export and restore buttons
    // are enabled.
    follow(*viewModel(), &TweakStudioViewModel::isBusyChanged);
}

QVariantMap SnapshotsPageModel::texts() const {
    // With no view model, the baseline count text shows 0.
    const auto baseline =
        viewModel() ? viewModel()->catalog().catalogState().originalBaseline.size() : 0;
    // The count comes from the list last taken in refreshRows, so the title agrees with the rows
    // on screen.
    const auto snapshotCount = shownSnapshots_->size();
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
// Both form setters write to state_ and emit formChanged only, so editing a text field does not
// notify changed.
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

// Both button flags come from the same baselineButtons call, fed the baseline size and the busy
// state. Without a view model, both flags read false.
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

QVariantMap SnapshotsPageModel::snapshotRow(const TweakSnapshot& snapshot) const {
    const auto id = snapshot.id.toString();
    // The diff against live values is recomputed each time the row is built. That is why
    // refreshRows calls refresh even when the lists are unchanged.
    const auto diff = viewModel()->snapshots().snapshotDiff(snapshot);
    const auto d = diff.size();
    // Expansion is tracked by the snapshot id's string form, the same string that toggleDiff
    // receives from QML.
    const bool expanded = state_.expandedDiffSnapshotIDs.contains(id);
    QVariantList rows;
    QString overflow;
    // The differences themselves only for an unfolded row.
    if (expanded) {
        // Only the first kDiffRowCap differences become rows. For example, a diff holding three
        // items more than the cap yields the overflow line "+ 3 more differences…".
        const auto capped =
            CappedRows<TweakProfileDiffItem>::of(diff, TweakSnapshotsUIState::kDiffRowCap);
        for (const auto& item : capped.rows) {
            rows.append(
                QVariantMap{{"id", qText(item.id())},
                            {"title", text(item.descriptor.titleEN, item.descriptor.titleTR)},
                            {"values", qText(item.currentValue.compactDisplay() + " → " +
                                             item.targetValue.compactDisplay())}});
        }
        if (capped.overflow > 0) {
            overflow = QStringLiteral("+ ") + decimal(capped.overflow) +
                       text(" more differences…", " fark daha…");
        }
    }
    const QString detail = PageDateFormat::abbreviatedDateShortenedTime(
                               snapshot.createdAt, QLocale::system(), QTimeZone::systemTimeZone()) +
                           QStringLiteral(" · ") + decimal(snapshot.entries.size()) +
                           QStringLiteral(" ") + text("keys", "anahtar") + QStringLiteral(" · ");
    // matches is true exactly when the diff is empty. notes is an empty string when there are no
    // notes or they are empty, and otherwise a text starting with "· ".
    return {
        {"kind", QStringLiteral("snapshot")},
        {"id", qText(id)},
        {"name", qText(snapshot.name)},
        {"detail", detail},
        {"status",
         d > 0 ? decimal(d) + text(" diff(s)", " fark") : text("Matches live", "Canlıyla aynı")},
        {"matches", d == 0},
        {"notes", snapshot.notes && !snapshot.notes->empty()
                      ? QStringLiteral("· ") + qText(*snapshot.notes)
                      : QString()},
        {"toggleLabel", expanded ? text("Hide Diff", "Farkı Gizle")
                                 : text("Diff (", "Fark (") + decimal(d) + QStringLiteral(")")},
        {"expanded", expanded},
        {"diffHeading", text("Live Mac → Snapshot (", "Canlı Mac → Anlık Görüntü (") + decimal(d) +
                            text(" differences):", " fark):")},
        {"diffRows", rows},
        {"overflowLine", overflow},
    };
}

// In undoHelp the English text puts the previous value last, while the Turkish text puts it before
// a suffix. The English suffix is therefore empty.
QVariantMap SnapshotsPageModel::recordRow(const TweakChangeRecord& record) const {
    return {
        {"kind", QStringLiteral("record")},
        {"id", qText(record.id.toString())},
        {"time", PageDateFormat::standardTime(record.timestamp, QLocale::system(),
                                              QTimeZone::systemTimeZone())},
        {"title", qText(TweakSnapshotsUIState::historyTitle(record, language()))},
        {"values",
         qText(record.previousValue.compactDisplay() + " → " + record.newValue.compactDisplay())},
        {"source", qText(record.source)},
        {"hasUndo", TweakSnapshotsUIState::historyHasUndo(record)},
        {"undoHelp", text("Revert this tweak back to ", "Bu ayarı ") +
                         qText(record.previousValue.compactDisplay()) +
                         text("", " değerine geri al")},
    };
}

// Positions follow the key order set in refreshRows. For example, with 2 snapshots and 3 shown
// records: 0 is the snapshots card, 1 and 2 are snapshots, 3 is cardEnd, 4 is the history card, 5
// to 7 are records and 8 is the final cardEnd.
QVariantMap SnapshotsPageModel::rowAt(int position) const {
    // Without a view model, or for a negative position, the row is an empty map.
    if (!viewModel() || position < 0) {
        return {};
    }
    const auto snapshots = static_cast<int>(shownSnapshots_->size());
    const auto records = static_cast<int>(shownRecords_);
    if (position == 0) {
        return {{"kind", QStringLiteral("snapshotsCard")}};
    }
    if (position <= snapshots) {
        return snapshotRow((*shownSnapshots_)[static_cast<std::size_t>(position - 1)]);
    }
    if (position == snapshots + 1) {
        return {{"kind", QStringLiteral("cardEnd")}};
    }
    if (position == snapshots + 2) {
        return {{"kind", QStringLiteral("historyCard")}};
    }
    if (position <= snapshots + 2 + records) {
        // The first record sits at position snapshots + 3, so subtracting that gives history index
        // 0.
        return recordRow((*shownHistory_)[static_cast<std::size_t>(position - snapshots - 3)]);
    }
    // Reached for the final history cardEnd, and also for any position past it.
    return {{"kind", QStringLiteral("cardEnd")}};
}

void SnapshotsPageModel::saveSnapshot() {
    if (!viewModel()) {
        return;
    }
    // formChanged follows, so the form fields reread whatever takeSaveArguments leaves in state_.
    const auto arguments = state_.takeSaveArguments();
    viewModel()->snapshots().createSnapshot(arguments.name, arguments.notes);
    emit formChanged();
}

void SnapshotsPageModel::toggleDiff(const QString& snapshotId) {
    // Emits changed rather than formChanged, because the expanded set affects snapshot rows, not
    // form fields.
    state_.toggleDiff(stdText(snapshotId));
    emit changed();
}

void SnapshotsPageModel::refreshRows() {
    if (!viewModel()) {
        return;
    }
    // Only the keys are worked out here, and only for lists not seen before; every row is made
    // again when the list next asks for it.
    auto snapshots = viewModel()->snapshots().sharedSnapshots();
    auto history = viewModel()->snapshots().sharedChangeHistory();
    if (snapshots == shownSnapshots_ && history == shownHistory_) {
        rows_->refresh();
        emit listsDerived();
        return;
    }
    // std::exchange installs the new list and hands the previous one to the session's
    // releaseOffGuiThread.
    viewModel()->session().releaseOffGuiThread(
        std::exchange(shownSnapshots_, std::move(snapshots)));
    viewModel()->session().releaseOffGuiThread(std::exchange(shownHistory_, std::move(history)));
    // Only the capped count is kept. rowAt and the key loop index shownHistory_ directly below
    // that count.
    shownRecords_ =
        CappedRows<TweakChangeRecord>::of(*shownHistory_, TweakSnapshotsUIState::kHistoryRowCap)
            .rows.size();
    QStringList keys;
    // The extra 4 covers the two card keys and the two end keys.
    keys.reserve(static_cast<qsizetype>(shownSnapshots_->size() + shownRecords_ + 4));
    keys.append(kSnapshotsCardKey);
    for (const auto& snapshot : *shownSnapshots_) {
        keys.append(qText(snapshot.id.toString()));
    }
    keys.append(kSnapshotsEndKey);
    keys.append(kHistoryCardKey);
    for (std::size_t index = 0; index < shownRecords_; ++index) {
        keys.append(kRecordKeyPrefix + qText((*shownHistory_)[index].id.toString()));
    }
    keys.append(kHistoryEndKey);
    // The keys are set before refresh, and listsDerived is emitted only after the lazy model has
    // both.
    rows_->setKeys(keys);
    rows_->refresh();
    emit listsDerived();
}

}  // namespace dovrel
