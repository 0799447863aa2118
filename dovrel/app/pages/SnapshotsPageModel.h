#pragma once

#include "dovrel/app/pages/PageModelBase.h"
#include "dovrel/app/pages/TweakSnapshotsUIState.h"
#include "dovrel/app/viewmodels/LazyRowsModel.h"
#include "dovrel/core/models/TweakChangeRecord.h"
#include "dovrel/core/models/TweakSnapshot.h"

#include <QAbstractItemModel>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <cstddef>
#include <memory>
#include <vector>

namespace dovrel {

// The snapshots page over its TweakSnapshotsUIState: the capture and baseline cards, the
// snapshot rows with their differences and the change history.
//
// The two lists are one list of rows a view makes only where it shows them, in this order: the
// snapshot card's top (its title, or the text for no snapshots), one row per snapshot, the card's
// end, the history card's top, one row per shown record, its end. Each row's map has a "kind"
// ("snapshotsCard", "snapshot", "cardEnd", "historyCard", "record"); a row is made, its
// differences with the live Mac worked out, only when the view asks for it. The rows read the
// lists the view model shared when the page last re-derived, so a row asked for in between reads
// the list its position was counted in.
class SnapshotsPageModel : public PageModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY listsDerived)
    Q_PROPERTY(QString snapshotName READ snapshotName WRITE setSnapshotName NOTIFY formChanged)
    Q_PROPERTY(QString snapshotNotes READ snapshotNotes WRITE setSnapshotNotes NOTIFY formChanged)
    Q_PROPERTY(bool exportBaselineEnabled READ exportBaselineEnabled NOTIFY changed)
    Q_PROPERTY(bool restoreBaselineEnabled READ restoreBaselineEnabled NOTIFY changed)
    // Roles "row" (the map) and "rowKey".
    Q_PROPERTY(QAbstractItemModel* rows READ rows CONSTANT)
    Q_PROPERTY(int snapshotCount READ snapshotCount NOTIFY listsDerived)
    Q_PROPERTY(int historyCount READ historyCount NOTIFY listsDerived)

  public:
    explicit SnapshotsPageModel(QObject* parent = nullptr);

    LazyRowsModel* rows() const { return rows_; }
    int snapshotCount() const { return static_cast<int>(shownSnapshots_->size()); }
    // The records shown: the newest kHistoryRowCap.
    int historyCount() const { return static_cast<int>(shownRecords_); }

    QVariantMap texts() const;
    QString snapshotName() const;
    void setSnapshotName(const QString& name);
    QString snapshotNotes() const;
    void setSnapshotNotes(const QString& notes);
    bool exportBaselineEnabled() const;
    bool restoreBaselineEnabled() const;
    // One snapshot's row and one record's row, as the list shows them.
    QVariantMap snapshotRow(const TweakSnapshot& snapshot) const;
    QVariantMap recordRow(const TweakChangeRecord& record) const;

    Q_INVOKABLE void saveSnapshot();
    Q_INVOKABLE void toggleDiff(const QString& snapshotId);

  signals:
    // The page has re-derived its rows from the lists it now shows. What counts those lists
    // follows this, not `changed`: QML re-reads a property on `changed` before the page's own
    // handler takes the new lists, and would count the lists shown before.
    void listsDerived();

  protected:
    void refreshRows() override;
    void attached() override;

  private:
    QVariantMap rowAt(int position) const;

    TweakSnapshotsUIState state_;
    std::shared_ptr<const std::vector<TweakSnapshot>> shownSnapshots_ =
        std::make_shared<const std::vector<TweakSnapshot>>();
    std::shared_ptr<const std::vector<TweakChangeRecord>> shownHistory_ =
        std::make_shared<const std::vector<TweakChangeRecord>>();
    std::size_t shownRecords_ = 0;
    LazyRowsModel* rows_;
};

}  // namespace dovrel
