#pragma once

#include "dovrel/app/pages/TweakSnapshotsUIState.h"
#include "dovrel/app/pages/qml/PageModelBase.h"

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
    Q_PROPERTY(QVariantList snapshots READ snapshots NOTIFY changed)
    Q_PROPERTY(QVariantList history READ history NOTIFY changed)

  public:
    using PageModelBase::PageModelBase;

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

  private:
    TweakSnapshotsUIState state_;
};

}  // namespace dovrel
