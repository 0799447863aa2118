// Snapshots, the original baseline and the change history.

#include "dovrel/app/viewmodels/StudioFileNames.h"
#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/LiveTilePublisher.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"

#include <algorithm>
#include <utility>

namespace dovrel {

std::vector<TweakProfileDiffItem> TweakStudioViewModel::snapshotDiff(
    const TweakSnapshot& snapshot) const {
    // Map order is tweak-id order, the order the comparison lists.
    std::vector<TweakProfileDiffItem> rows;
    for (const auto& [tweakId, target] : snapshot.entries) {
        const auto* tweak = TweakCatalog::tweak(tweakId);
        // Entries are skipped when their id is not in the catalog, when the tweak is
        // guided-manual, or when it needs Full Disk Access and the catalog leaves protected apps
        // out of modes. Such entries never show as differences.
        if (!tweak || tweak->safetyLevel == TweakSafetyLevel::guidedManual ||
            (tweak->requiresFullDiskAccess() && !catalog_->includeProtectedAppsInModes())) {
            continue;
        }
        // The current value comes from the catalog's copy of engine state, not a fresh read. Only
        // entries whose current value does not match the target become rows of tweak, current and
        // target.
        const auto current = catalog_->catalogState().liveValue(*tweak);
        if (!current.matches(target)) {
            rows.push_back({*tweak, current, target});
        }
    }
    return rows;
}

QVariantList TweakStudioViewModel::snapshotDiff(const QString& snapshotId) const {
    const auto* found = snapshot(snapshotId);
    return found ? diffRowsForView(snapshotDiff(*found)) : QVariantList();
}

const TweakSnapshot* TweakStudioViewModel::snapshot(const QString& snapshotId) const {
    // An id that does not parse gives nullopt. The predicate then rejects every candidate, so the
    // result is null and never an arbitrary match.
    const auto id = Uuid::fromString(stdText(snapshotId));
    const auto found =
        std::find_if(snapshots_.begin(), snapshots_.end(),
                     [&](const auto& candidate) { return id && candidate.id == *id; });
    return found == snapshots_.end() ? nullptr : &*found;
}

void TweakStudioViewModel::undoHistoryRecord(const TweakChangeRecord& record) {
    const auto* tweak = TweakCatalog::tweak(record.tweakId);
    // Undo is refused while any operation is busy, and when the record's tweak id is no longer in
    // the catalog.
    if (isBusy() || !tweak) {
        return;
    }
    const auto& target = record.previousValue;
    // Compared with the values last copied from the engine, not a fresh read.
    if (catalog_->catalogState().liveValue(*tweak).matches(target)) {
        const auto title = text(tweak->titleEN, tweak->titleTR);
        showToast(text("✓ '" + title + "' already matches " + target.compactDisplay() + ".",
                       "✓ '" + title + "' zaten " + target.compactDisplay() + " değerinde."),
                  false);
        return;
    }
    // The previous value is applied through the catalog, using the same quick-mode auto-restart
    // setting as other single changes.
    catalog_->applyValue(target, *tweak, catalog_->autoRestartOnQuickMode());
}

void TweakStudioViewModel::undoHistoryRecord(const QString& recordId) {
    const auto id = Uuid::fromString(stdText(recordId));
    // Only the first record whose id matches is undone. An id that does not parse matches nothing.
    for (const auto& record : changeHistory_) {
        if (id && record.id == *id) {
            undoHistoryRecord(record);
            return;
        }
    }
}

void TweakStudioViewModel::createSnapshot(const std::string& name,
                                          const std::optional<std::string>& notes) {
    // The name is trimmed through QString, and the trimmed form is what gets saved.
    // Whitespace-only names are rejected. Notes are passed on untrimmed.
    const auto trimmed = stdText(qText(name).trimmed());
    if (trimmed.empty()) {
        showToast(text("Enter a snapshot name first.", "Önce bir anlık görüntü adı girin."), true);
        return;
    }
    auto saved = std::make_shared<TweakSnapshot>();
    // Snapshot creation passes unguarded, whereas restores pass refuseWhileBusy, so a snapshot can
    // be taken while another engine operation is marked busy.
    session_->runEngineOperation(
        StudioSession::BusyGuard::unguarded,
        [trimmed, notes, saved](TweakEngine& engine) {
            *saved = engine.createSnapshot(trimmed, notes);
        },
        [this, saved](std::exception_ptr error) {
            if (error) {
                session_->logAndShowError("snapshot", "Snapshot creation failed: ", error);
                return;
            }
            // For example, a snapshot named "Work" with 12 entries logs "Saved snapshot 'Work' (12
            // keys)".
            session_->logLater(pelm::PelmLogLevel::info, "snapshot",
                               "Saved snapshot '" + saved->name + "' (" +
                                   std::to_string(saved->entries.size()) + " keys)");
            showToast(text("Snapshot '" + saved->name + "' saved.",
                           "'" + saved->name + "' anlık görüntüsü kaydedildi."),
                      false);
        });
}

void TweakStudioViewModel::createSnapshot(const QString& name, const QString& notes) {
    // Empty notes become nullopt, so a blank notes field stores no notes at all.
    createSnapshot(stdText(name),
                   notes.isEmpty() ? std::nullopt : std::optional<std::string>(stdText(notes)));
}

void TweakStudioViewModel::restoreSnapshot(const TweakSnapshot& snapshot) {
    // The restart setting is read now and captured, so the engine restore uses the value it had
    // when the restore was requested.
    const bool restart = catalog_->autoRestartOnQuickMode();
    auto report = std::make_shared<TweakBatchReport>();
    session_->runEngineOperation(
        StudioSession::BusyGuard::refuseWhileBusy,
        [snapshot, restart, report](TweakEngine& engine) {
            *report = engine.restoreSnapshotWithReport(snapshot, restart);
        },
        [this, name = snapshot.name, report](std::exception_ptr error) {
            if (error) {
                session_->logAndShowError("snapshot", "Snapshot restore failed: ", error);
                return;
            }
            // For example, 5 applied and 2 skipped entries log "Restored snapshot 'Work' (5
            // changes, 2 skipped)". The two "already matches" texts are handed on for the batch
            // toast.
            presentRestoreResult(
                "snapshot",
                "Restored snapshot '" + name + "' (" + std::to_string(report->applied.size()) +
                    " changes, " + std::to_string(report->skipped.size()) + " skipped)",
                name, *report, "Snapshot '" + name + "' already matches current state.",
                "'" + name + "' anlık görüntüsü zaten mevcut durumla eşleşiyor.");
        });
}

void TweakStudioViewModel::presentRestoreResult(const std::string& category,
                                                const std::string& logLine, const std::string& name,
                                                const TweakBatchReport& report,
                                                const std::string& alreadyEN,
                                                const std::string& alreadyTR) {
    // The Full Disk Access view model is updated from the report before logging and before the
    // session presents the batch toast. The toast gets the restart setting as it stands at
    // completion time.
    fullDiskAccess_->update(report);
    session_->logLater(pelm::PelmLogLevel::info, category, logLine);
    session_->presentBatchToast(name, report, alreadyEN, alreadyTR,
                                catalog_->autoRestartOnQuickMode());
}

void TweakStudioViewModel::deleteSnapshot(const TweakSnapshot& snapshot) {
    // Deletion goes by id only. The name is copied for the toast because the snapshot object may
    // be gone by the time the completion runs.
    session_->runEngineOperation(
        StudioSession::BusyGuard::unguarded,
        [id = snapshot.id](TweakEngine& engine) { engine.deleteSnapshot(id); },
        [this, name = snapshot.name](std::exception_ptr error) {
            if (error) {
                showToast(session_->errorDescription(error), true);
                return;
            }
            showToast(text("Deleted snapshot '" + name + "'.", "'" + name + "' silindi."), false);
        });
}

void TweakStudioViewModel::restoreSnapshot(const QString& snapshotId) {
    if (const auto* found = snapshot(snapshotId)) {
        restoreSnapshot(*found);
    }
}

void TweakStudioViewModel::deleteSnapshot(const QString& snapshotId) {
    if (const auto* found = snapshot(snapshotId)) {
        deleteSnapshot(*found);
    }
}

void TweakStudioViewModel::restoreAllToOriginalBaseline() {
    const bool restart = catalog_->autoRestartOnQuickMode();
    auto report = std::make_shared<TweakBatchReport>();
    // Same flow as a snapshot restore, but every tweak goes back to its original baseline. A
    // failure here only shows a toast, whereas snapshot failures go through logAndShowError.
    session_->runEngineOperation(
        StudioSession::BusyGuard::refuseWhileBusy,
        [restart, report](TweakEngine& engine) {
            *report = engine.restoreAllToOriginalBaselineWithReport(restart);
        },
        [this, report](std::exception_ptr error) {
            if (error) {
                showToast(session_->errorDescription(error), true);
                return;
            }
            presentRestoreResult("rollback",
                                 "Restored all original baselines (" +
                                     std::to_string(report->applied.size()) + " changes, " +
                                     std::to_string(report->skipped.size()) + " skipped)",
                                 text("Original Baseline", "Orijinal Başlangıç"), *report,
                                 "All tweaks already match pre-Dovrel baseline.",
                                 "Tüm ayarlar zaten Dovrel öncesi orijinal durumunda.");
        });
}

void TweakStudioViewModel::clearHistory() {
    // Clearing history is unguarded, like creating and deleting snapshots.
    session_->runEngineOperation(
        StudioSession::BusyGuard::unguarded, [](TweakEngine& engine) { engine.clearHistory(); },
        [this](std::exception_ptr error) {
            if (error) {
                showToast(session_->errorDescription(error), true);
                return;
            }
            showToast(text("Change history cleared.", "Değişiklik geçmişi temizlendi."), false);
        });
}

void TweakStudioViewModel::exportSnapshotToDisk(const TweakSnapshot& snapshot) {
    // The save panel runs an event loop of its own, in which a reload or another operation may
    // replace the list that `snapshot` usually lives in: what is exported is the copy made now.
    TweakSnapshot chosen = snapshot;
    const auto file = session_->askSaveLocation(
        text("Export Dovrel Snapshot", "Dovrel Anlık Görüntüsünü Dışa Aktar"),
        StudioFileNames::snapshotExport(chosen.name), {{"JSON", {"*.json"}}});
    if (!file) {
        return;
    }
    // The store writes the file off the GUI thread. The copied snapshot is moved into the worker,
    // so the export does not depend on snapshots_.
    session_->runOffGuiThread(
        [store = session_->dependencies().store, snapshot = std::move(chosen), file = *file] {
            store->exportSnapshot(snapshot, file);
        },
        [this, name = file->filename().string()](std::exception_ptr error) {
            if (error) {
                showToast(session_->errorDescription(error), true);
                return;
            }
            showToast(text("Exported to " + name + ".", name + " olarak dışa aktarıldı."), false);
        });
}

void TweakStudioViewModel::exportSnapshotToDisk(const QString& snapshotId) {
    if (const auto* found = snapshot(snapshotId)) {
        exportSnapshotToDisk(*found);
    }
}

void TweakStudioViewModel::importSnapshotFromDisk() {
    const auto file = session_->askFileToOpen(
        text("Import Dovrel Snapshot JSON", "Dovrel Anlık Görüntü JSON İçe Aktar"));
    if (!file) {
        return;
    }
    const auto failed = [this](const std::string& reason) { showToast(reason, true); };
    // The import has two stages. The session reads the file's bytes, then the store parses and
    // saves them off the GUI thread. A failure in either stage goes to the same error toast
    // through `failed`.
    session_->readImportFile(
        *file,
        [this, failed](std::string bytes) {
            auto imported = std::make_shared<TweakSnapshot>();
            auto stored = std::make_shared<std::vector<TweakSnapshot>>();
            // After importing, the whole list is reloaded from the store, and snapshots_ is
            // replaced with it rather than appended to. The list then matches what the store
            // holds.
            session_->runOffGuiThread(
                [store = session_->dependencies().store, bytes = std::move(bytes), imported,
                 stored] {
                    *imported = store->importSnapshotData(bytes);
                    *stored = store->loadSnapshots();
                },
                [this, imported, stored, failed](std::exception_ptr error) {
                    if (error) {
                        failed(session_->errorDescription(error));
                        return;
                    }
                    // The list is replaced only on success. A failed parse leaves the shown
                    // snapshots unchanged.
                    snapshots_ = std::move(*stored);
                    emit snapshotsChanged();
                    // The live tile is published again whenever the snapshot list changes here.
                    liveTile_->publish();
                    showToast(text("Imported snapshot '" + imported->name + "'.",
                                   "'" + imported->name + "' anlık görüntüsü içe aktarıldı."),
                              false);
                });
        },
        failed);
}

}  // namespace dovrel
