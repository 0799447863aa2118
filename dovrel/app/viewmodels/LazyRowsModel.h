#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <optional>
#include <vector>

namespace dovrel {

// A list whose rows are made only when a view asks for them, for a view that makes only the rows
// it shows (a ListView): three thousand snapshots then cost what the dozen on screen cost. The
// rows are named by unique keys. setKeys() turns the shown keys into the new ones: a small change
// row by row, so the rows that stay keep their items and the list its place; anything larger, or a
// list filled from nothing, in one reset, since a view answers each inserted row on its own.
// refresh() says that every row may read differently now: a row is made again when it is next
// asked for.
class LazyRowsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Role {
        rowRole = Qt::UserRole + 1,  // the row's map
        keyRole,
    };
    // Makes the map of the row at a position of the current keys.
    using RowMaker = std::function<QVariantMap(int position)>;
    // Rows inserted and removed one by one at most; a larger change is one reset.
    static constexpr int kLargestStepwiseChange = 32;

    explicit LazyRowsModel(RowMaker makeRow, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(keys_.size()); }
    const QStringList& keys() const { return keys_; }
    // The row's map, made now unless it was made since the last refresh.
    QVariantMap row(int position) const;
    // Keys that repeat cannot be told apart: such a list is taken in one reset.
    void setKeys(const QStringList& keys);
    void refresh();

  signals:
    void countChanged();

  private:
    void reset(const QStringList& keys);
    // The change row by row when it is small and needs no move; false, with nothing changed,
    // otherwise.
    bool changeStepwise(const QStringList& keys);

    RowMaker makeRow_;
    QStringList keys_;
    mutable std::vector<std::optional<QVariantMap>> made_;
};

}  // namespace dovrel
