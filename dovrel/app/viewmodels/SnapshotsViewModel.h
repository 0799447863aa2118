#pragma once

#include "dovrel/core/models/SharedList.h"
#include "dovrel/core/models/TweakChangeRecord.h"
#include "dovrel/core/models/TweakProfile.h"
#include "dovrel/core/models/TweakSnapshot.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

class CatalogViewModel;
class FullDiskAccessViewModel;
class LiveTilePublisher;
class StudioSession;
struct TweakBatchReport;
struct TweakEngineStateSnapshot;

// Snapshots, the original baseline as a whole and the change history: the stored snapshots and
// records as the engine's last copy gave them, and the operations the snapshots page offers.
class SnapshotsViewModel : public QObject {
    Q_OBJECT
    // Maps of "id", "name", "createdAt" and "entryCount", newest first.
    Q_PROPERTY(QVariantList snapshots READ snapshotsForView NOTIFY snapshotsChanged)
    // Maps of "id", "tweakId", "previousValue", "newValue" and "source", newest first.
    Q_PROPERTY(QVariantList changeHistory READ changeHistoryForView NOTIFY changeHistoryChanged)

  public:
    SnapshotsViewModel(StudioSession& session, CatalogViewModel& catalog,
                       FullDiskAccessViewModel& fullDiskAccess, LiveTilePublisher& liveTile,
                       QObject* parent = nullptr);

    const std::vector<TweakSnapshot>& snapshots() const { return *snapshots_; }
    const std::vector<TweakChangeRecord>& changeHistory() const { return *changeHistory_; }
    // The same lists, shared: a list once handed out never changes, so a view may keep one and
    // read it row by row while the next list is already here.
    std::shared_ptr<const std::vector<TweakSnapshot>> sharedSnapshots() const { return snapshots_; }
    std::shared_ptr<const std::vector<TweakChangeRecord>> sharedChangeHistory() const {
        return changeHistory_;
    }
    // The snapshot's entries the live state differs from, in tweak-id order.
    std::vector<TweakProfileDiffItem> snapshotDiff(const TweakSnapshot& snapshot) const;

    // What the engine's copy says of the snapshots and the history. The lists are shared with the
    // engine; a list the copy hands on unchanged (the same list) is not announced again.
    void takeEngineState(const TweakEngineStateSnapshot& state);
    // The store's lists read at construction, before any copy of the engine's state.
    void takeStoredLists(const SharedList<TweakSnapshot>& snapshots,
                         const SharedList<TweakChangeRecord>& history);

    // Refuses a blank name with an error toast.
    void createSnapshot(const std::string& name, const std::optional<std::string>& notes);
    // The snapshot or record by its id; an unknown id does nothing.
    Q_INVOKABLE void restoreSnapshot(const QString& snapshotId);
    Q_INVOKABLE void deleteSnapshot(const QString& snapshotId);
    Q_INVOKABLE void exportSnapshotToDisk(const QString& snapshotId);
    Q_INVOKABLE void undoHistoryRecord(const QString& recordId);
    // Reads at most StudioSession::kMaximumImportFileSize bytes.
    Q_INVOKABLE void importSnapshotFromDisk();
    Q_INVOKABLE void restoreAllToOriginalBaseline();
    Q_INVOKABLE void exportBaselineRollbackScriptToDisk();
    Q_INVOKABLE void clearHistory();

    QVariantList snapshotsForView() const;
    QVariantList changeHistoryForView() const;

  signals:
    void snapshotsChanged();
    void changeHistoryChanged();

  private:
    const TweakSnapshot* snapshot(const QString& snapshotId) const;
    void restoreSnapshot(const TweakSnapshot& snapshot);
    void deleteSnapshot(const TweakSnapshot& snapshot);
    void exportSnapshotToDisk(const TweakSnapshot& snapshot);
    void undoHistoryRecord(const TweakChangeRecord& record);
    void presentRestoreResult(const std::string& category, const std::string& logLine,
                              const std::string& name, const TweakBatchReport& report,
                              const std::string& alreadyEN, const std::string& alreadyTR);

    StudioSession& session_;
    CatalogViewModel& catalog_;
    FullDiskAccessViewModel& fullDiskAccess_;
    LiveTilePublisher& liveTile_;
    std::shared_ptr<const std::vector<TweakSnapshot>> snapshots_ =
        SharedList<TweakSnapshot>().shared();
    std::shared_ptr<const std::vector<TweakChangeRecord>> changeHistory_ =
        SharedList<TweakChangeRecord>().shared();
};

}  // namespace dovrel
