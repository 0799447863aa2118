#pragma once

#include "dovrel/app/pages/TweakSnapshotsUIState.h"
#include "dovrel/app/pages/PageModelBase.h"
#include "dovrel/app/viewmodels/PageRowsModel.h"

#include <QAbstractItemModel>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

namespace dovrel {

// The snapshots page over its TweakSnapshotsUIState: the capture and baseline cards, the
// snapshot rows with their differences and the change history.
class SnapshotsPageModel : public PageModelBase {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap texts READ texts NOTIFY changed)
    Q_PROPERTY(QString snapshotName READ snapshotName WRITE setSnapshotName NOTIFY formChanged)
    Q_PROPERTY(QString snapshotNotes READ snapshotNotes WRITE setSnapshotNotes NOTIFY formChanged)
    Q_PROPERTY(bool exportBaselineEnabled READ exportBaselineEnabled NOTIFY changed)
    Q_PROPERTY(bool restoreBaselineEnabled READ restoreBaselineEnabled NOTIFY changed)
    Q_PROPERTY(QAbstractItemModel* snapshotRows READ snapshotRows CONSTANT)
    Q_PROPERTY(QAbstractItemModel* historyRows READ historyRows CONSTANT)

  public:
    using PageModelBase::PageModelBase;

    QAbstractItemModel* snapshotRows() const { return snapshotRows_; }
    QAbstractItemModel* historyRows() const { return historyRows_; }

    QVariantMap texts() const;
    QString snapshotName() const;
    void setSnapshotName(const QString& name);
    QString snapshotNotes() const;
    void setSnapshotNotes(const QString& notes);
    bool exportBaselineEnabled() const;
    bool restoreBaselineEnabled() const;
    QVariantList snapshots() const;
    QVariantList history() const;

    Q_INVOKABLE void saveSnapshot();
    Q_INVOKABLE void toggleDiff(const QString& snapshotId);

  protected:
    void refreshRows() override;
    void attached() override;

  private:
    TweakSnapshotsUIState state_;
    PageRowsModel* snapshotRows_ = new PageRowsModel(QStringLiteral("id"), this);
    PageRowsModel* historyRows_ = new PageRowsModel(QStringLiteral("id"), this);
};

}  // namespace dovrel
