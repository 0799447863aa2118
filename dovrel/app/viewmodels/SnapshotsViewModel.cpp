#include "dovrel/app/viewmodels/SnapshotsViewModel.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"
#include "dovrel/app/viewmodels/LiveTilePublisher.h"
#include "dovrel/app/viewmodels/StudioFileNames.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/scripts/TweakScriptExporter.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace dovrel {

SnapshotsViewModel::SnapshotsViewModel(StudioSession& session, CatalogViewModel& catalog,
                                       FullDiskAccessViewModel& fullDiskAccess,
                                       LiveTilePublisher& liveTile, QObject* parent)
    : QObject(parent),
      session_(session),
      catalog_(catalog),
      fullDiskAccess_(fullDiskAccess),
      liveTile_(liveTile) {}

void SnapshotsViewModel::takeEngineState(const TweakEngineStateSnapshot& state) {
    takeStoredLists(state.snapshots, state.history);
}

// Shared, not copied: with thousands of snapshots a copy is a pause the user sees, and memory held
// twice. A change of one tweak hands on the same snapshots, whose page then has nothing to redo.
void SnapshotsViewModel::takeStoredLists(const SharedList<TweakSnapshot>& snapshots,
                                         const SharedList<TweakChangeRecord>& history) {
    if (snapshots.shared() != snapshots_) {
        session_.releaseOffGuiThread(std::exchange(snapshots_, snapshots.shared()));
        emit snapshotsChanged();
    }
    if (history.shared() != changeHistory_) {
        session_.releaseOffGuiThread(std::exchange(changeHistory_, history.shared()));
        emit changeHistoryChanged();
    }
}

std::vector<TweakProfileDiffItem> SnapshotsViewModel::snapshotDiff(
    const TweakSnapshot& snapshot) const {
    const auto& state = catalog_.catalogState();
    // Map order is tweak-id order, the order the comparison lists.
    std::vector<TweakProfileDiffItem> rows;
    for (const auto& [tweakId, target] : snapshot.entries) {
        const auto* tweak = TweakCatalog::tweak(tweakId);
        if (!tweak || tweak->safetyLevel == TweakSafetyLevel::guidedManual ||
            (tweak->requiresFullDiskAccess() && !state.includeProtectedAppsInModes)) {
            continue;
        }
        const auto current = state.liveValue(*tweak);
        if (!tweak->valuesMatch(current, target)) {
            rows.push_back({*tweak, current, target});
        }
    }
    return rows;
}

const TweakSnapshot* SnapshotsViewModel::snapshot(const QString& snapshotId) const {
    const auto id = Uuid::fromString(stdText(snapshotId));
    const auto found =
        std::find_if(snapshots_->begin(), snapshots_->end(),
                     [&](const auto& candidate) { return id && candidate.id == *id; });
    return found == snapshots_->end() ? nullptr : &*found;
}

// --- The change history --------------------------------------------------------------------------

void SnapshotsViewModel::undoHistoryRecord(const QString& recordId) {
    const auto id = Uuid::fromString(stdText(recordId));
    for (const auto& record : *changeHistory_) {
        if (id && record.id == *id) {
            undoHistoryRecord(record);
            return;
        }
    }
}

void SnapshotsViewModel::undoHistoryRecord(const TweakChangeRecord& record) {
    const auto* tweak = TweakCatalog::tweak(record.tweakId);
    if (session_.isBusy() || !tweak) {
        return;
    }
    const auto& target = record.previousValue;
    // Compared with the values last copied from the engine, not a fresh read.
    if (tweak->valuesMatch(catalog_.catalogState().liveValue(*tweak), target)) {
        const auto title = session_.text(tweak->titleEN, tweak->titleTR);
        session_.showToast(
            session_.text("✓ '" + title + "' already matches " + target.compactDisplay() + ".",
                          "✓ '" + title + "' zaten " + target.compactDisplay() + " değerinde."),
            false);
        return;
    }
    catalog_.applyValue(target, *tweak, catalog_.autoRestartOnQuickMode());
}

void SnapshotsViewModel::clearHistory() {
    session_.runEngineOperation(
        StudioSession::BusyGuard::unguarded, [](TweakEngine& engine) { engine.clearHistory(); },
        [this](std::exception_ptr error) {
            if (error) {
                session_.showToast(session_.errorDescription(error), true);
                return;
            }
            session_.showToast(
                session_.text("Change history cleared.", "Değişiklik geçmişi temizlendi."), false);
        });
}

// --- Snapshots -----------------------------------------------------------------------------------

void SnapshotsViewModel::createSnapshot(const std::string& name,
                                        const std::optional<std::string>& notes) {
    const auto trimmed = stdText(qText(name).trimmed());
    if (trimmed.empty()) {
        session_.showToast(
            session_.text("Enter a snapshot name first.", "Önce bir anlık görüntü adı girin."),
            true);
        return;
    }
    auto saved = std::make_shared<TweakSnapshot>();
    session_.runEngineOperation(
        StudioSession::BusyGuard::unguarded,
        [trimmed, notes, saved](TweakEngine& engine) {
            *saved = engine.createSnapshot(trimmed, notes);
        },
        [this, saved](std::exception_ptr error) {
            if (error) {
                session_.logAndShowError("snapshot", "Snapshot creation failed: ", error);
                return;
            }
            session_.logLater(pelm::PelmLogLevel::info, "snapshot",
                              "Saved snapshot '" + saved->name + "' (" +
                                  std::to_string(saved->entries.size()) + " keys)");
            session_.showToast(session_.text("Snapshot '" + saved->name + "' saved.",
                                             "'" + saved->name + "' anlık görüntüsü kaydedildi."),
                               false);
        });
}

void SnapshotsViewModel::restoreSnapshot(const QString& snapshotId) {
    if (const auto* found = snapshot(snapshotId)) {
        restoreSnapshot(*found);
    }
}

void SnapshotsViewModel::restoreSnapshot(const TweakSnapshot& snapshot) {
    const bool restart = catalog_.autoRestartOnQuickMode();
    auto report = std::make_shared<TweakBatchReport>();
    session_.runEngineOperation(
        StudioSession::BusyGuard::refuseWhileBusy,
        [snapshot, restart, report](TweakEngine& engine) {
            *report = engine.restoreSnapshotWithReport(snapshot, restart);
        },
        [this, name = snapshot.name, report](std::exception_ptr error) {
            if (error) {
                session_.logAndShowError("snapshot", "Snapshot restore failed: ", error);
                return;
            }
            presentRestoreResult(
                "snapshot",
                "Restored snapshot '" + name + "' (" + std::to_string(report->applied.size()) +
                    " changes, " + std::to_string(report->skipped.size()) + " skipped)",
                name, *report, "Snapshot '" + name + "' already matches current state.",
                "'" + name + "' anlık görüntüsü zaten mevcut durumla eşleşiyor.");
        });
}

void SnapshotsViewModel::presentRestoreResult(const std::string& category,
                                              const std::string& logLine, const std::string& name,
                                              const TweakBatchReport& report,
                                              const std::string& alreadyEN,
                                              const std::string& alreadyTR) {
    fullDiskAccess_.update(report);
    session_.logLater(pelm::PelmLogLevel::info, category, logLine);
    session_.presentBatchToast(name, report, alreadyEN, alreadyTR,
                               catalog_.autoRestartOnQuickMode());
}

void SnapshotsViewModel::deleteSnapshot(const QString& snapshotId) {
    if (const auto* found = snapshot(snapshotId)) {
        deleteSnapshot(*found);
    }
}

void SnapshotsViewModel::deleteSnapshot(const TweakSnapshot& snapshot) {
    session_.runEngineOperation(
        StudioSession::BusyGuard::unguarded,
        [id = snapshot.id](TweakEngine& engine) { engine.deleteSnapshot(id); },
        [this, name = snapshot.name](std::exception_ptr error) {
            if (error) {
                session_.showToast(session_.errorDescription(error), true);
                return;
            }
            session_.showToast(
                session_.text("Deleted snapshot '" + name + "'.", "'" + name + "' silindi."),
                false);
        });
}

void SnapshotsViewModel::exportSnapshotToDisk(const QString& snapshotId) {
    if (const auto* found = snapshot(snapshotId)) {
        exportSnapshotToDisk(*found);
    }
}

void SnapshotsViewModel::exportSnapshotToDisk(const TweakSnapshot& snapshot) {
    // The save panel runs an event loop of its own, in which a reload or another operation may
    // replace the list that `snapshot` usually lives in: what is exported is the copy made now.
    TweakSnapshot chosen = snapshot;
    const auto file = session_.askSaveLocation(
        session_.text("Export Dovrel Snapshot", "Dovrel Anlık Görüntüsünü Dışa Aktar"),
        StudioFileNames::snapshotExport(chosen.name), {{"JSON", {"*.json"}}});
    if (!file) {
        return;
    }
    session_.runOffGuiThread([store = session_.dependencies().store, snapshot = std::move(chosen),
                              file = *file] { store->exportSnapshot(snapshot, file); },
                             [this, name = file->filename().string()](std::exception_ptr error) {
                                 if (error) {
                                     session_.showToast(session_.errorDescription(error), true);
                                     return;
                                 }
                                 session_.showToast(session_.text("Exported to " + name + ".",
                                                                  name + " olarak dışa aktarıldı."),
                                                    false);
                             });
}

void SnapshotsViewModel::importSnapshotFromDisk() {
    const auto file = session_.askFileToOpen(
        session_.text("Import Dovrel Snapshot JSON", "Dovrel Anlık Görüntü JSON İçe Aktar"));
    if (!file) {
        return;
    }
    const auto failed = [this](const std::string& reason) { session_.showToast(reason, true); };
    session_.readImportFile(
        *file,
        [this, failed](std::string bytes) {
            auto imported = std::make_shared<TweakSnapshot>();
            auto stored = std::make_shared<std::vector<TweakSnapshot>>();
            session_.runOffGuiThread(
                [store = session_.dependencies().store, bytes = std::move(bytes), imported,
                 stored] {
                    *imported = store->importSnapshotData(bytes);
                    *stored = store->loadSnapshots();
                },
                [this, imported, stored, failed](std::exception_ptr error) {
                    if (error) {
                        failed(session_.errorDescription(error));
                        return;
                    }
                    session_.releaseOffGuiThread(std::exchange(
                        snapshots_,
                        std::make_shared<const std::vector<TweakSnapshot>>(std::move(*stored))));
                    emit snapshotsChanged();
                    liveTile_.publish();
                    session_.showToast(
                        session_.text("Imported snapshot '" + imported->name + "'.",
                                      "'" + imported->name + "' anlık görüntüsü içe aktarıldı."),
                        false);
                });
        },
        failed);
}

// --- The original baseline -----------------------------------------------------------------------

void SnapshotsViewModel::restoreAllToOriginalBaseline() {
    const bool restart = catalog_.autoRestartOnQuickMode();
    auto report = std::make_shared<TweakBatchReport>();
    session_.runEngineOperation(
        StudioSession::BusyGuard::refuseWhileBusy,
        [restart, report](TweakEngine& engine) {
            *report = engine.restoreAllToOriginalBaselineWithReport(restart);
        },
        [this, report](std::exception_ptr error) {
            if (error) {
                session_.showToast(session_.errorDescription(error), true);
                return;
            }
            presentRestoreResult("rollback",
                                 "Restored all original baselines (" +
                                     std::to_string(report->applied.size()) + " changes, " +
                                     std::to_string(report->skipped.size()) + " skipped)",
                                 session_.text("Original Baseline", "Orijinal Başlangıç"), *report,
                                 "All tweaks already match pre-Dovrel baseline.",
                                 "Tüm ayarlar zaten Dovrel öncesi orijinal durumunda.");
        });
}

void SnapshotsViewModel::exportBaselineRollbackScriptToDisk() {
    const auto& state = catalog_.catalogState();
    if (state.originalBaseline.empty()) {
        session_.showToast(session_.text("No captured baseline keys yet.",
                                         "Henüz yakalanmış başlangıç değeri yok."),
                           false);
        return;
    }
    session_.saveScriptToDisk(
        TweakScriptExporter::exportBaselineRollbackScript(state.originalBaseline, *state.catalog),
        "dovrel-rollback-all.sh");
}

// --- Published forms -----------------------------------------------------------------------------

QVariantList SnapshotsViewModel::snapshotsForView() const {
    QVariantList list;
    for (const auto& snapshot : *snapshots_) {
        list.append(QVariantMap{{"id", qText(snapshot.id.toString())},
                                {"name", qText(snapshot.name)},
                                {"createdAt", qText(iso8601Text(snapshot.createdAt))},
                                {"entryCount", static_cast<int>(snapshot.entries.size())}});
    }
    return list;
}

QVariantList SnapshotsViewModel::changeHistoryForView() const {
    QVariantList list;
    for (const auto& record : *changeHistory_) {
        list.append(QVariantMap{{"id", qText(record.id.toString())},
                                {"tweakId", qText(record.tweakId)},
                                {"previousValue", qText(record.previousValue.compactDisplay())},
                                {"newValue", qText(record.newValue.compactDisplay())},
                                {"source", qText(record.source)}});
    }
    return list;
}

}  // namespace dovrel
