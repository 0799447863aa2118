/*
 * Holds the shown rows as one QVariantList and brings it in line with each new list given to
 * update(). removeLeftRows() first drops the rows whose key is gone. placeRow() then walks the new
 * list front to back, so when it handles a position, every earlier position already matches. A
 * row's key is read from its map at keyField_ each time it is needed.
 */
#include "dovrel/app/viewmodels/PageRowsModel.h"

#include <QSet>
#include <QVariantMap>

#include <utility>

namespace dovrel {

PageRowsModel::PageRowsModel(QString keyField, QObject* parent)
    : QAbstractListModel(parent), keyField_(std::move(keyField)) {}

int PageRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant PageRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) {
        return {};
    }
    const auto& row = rows_.at(index.row());
    switch (role) {
        case rowRole:
            return row;
        case keyRole:
            return keyOf(row);
        default:
            return {};
    }
}

QHash<int, QByteArray> PageRowsModel::roleNames() const {
    return {{rowRole, "row"}, {keyRole, "rowKey"}};
}

QString PageRowsModel::keyOf(const QVariant& row) const {
    // A row that is not a map, or that lacks the field, gets an empty key, so two such rows count
    // as a repeat and force a reset.
    return row.toMap().value(keyField_).toString();
}

int PageRowsModel::positionOf(const QString& key, int from) const {
    for (int position = from; position < count(); ++position) {
        if (keyOf(rows_.at(position)) == key) {
            return position;
        }
    }
    return -1;
}

void PageRowsModel::update(const QVariantList& rows) {
    const int before = count();
    QSet<QString> keys;
    for (const auto& row : rows) {
        keys.insert(keyOf(row));
    }
    // A repeated key makes the set smaller than the list.
    if (keys.size() != rows.size()) {
        beginResetModel();
        rows_ = rows;
        endResetModel();
    } else {
        removeLeftRows(rows);
        for (int position = 0; position < rows.size(); ++position) {
            placeRow(position, rows.at(position));
        }
    }
    if (count() != before) {
        emit countChanged();
    }
}

void PageRowsModel::removeLeftRows(const QVariantList& rows) {
    QSet<QString> staying;
    for (const auto& row : rows) {
        staying.insert(keyOf(row));
    }
    // Back to front, so removing a row does not shift the rows still to be checked.
    for (int position = count() - 1; position >= 0; --position) {
        if (!staying.contains(keyOf(rows_.at(position)))) {
            beginRemoveRows({}, position, position);
            rows_.removeAt(position);
            endRemoveRows();
        }
    }
}

// Puts the row with this key at this position; the rows before it are already in place.
void PageRowsModel::placeRow(int position, const QVariant& row) {
    const auto key = keyOf(row);
    // The search starts at position because the earlier rows are settled, so found is never below
    // position.
    const int found = positionOf(key, position);
    if (found < 0) {
        beginInsertRows({}, position, position);
        rows_.insert(position, row);
        endInsertRows();
        return;
    }
    if (found != position) {
        // Shown [a,c] and new [c,a]: at position 0, c is found at 1 and moved up to 0, giving
        // [c,a]; a is then already at 1.
        beginMoveRows({}, found, found, {}, position);
        rows_.move(found, position);
        endMoveRows();
    }
    // Only a changed map is written back, and a dataChanged with no roles covers both roles.
    if (rows_.at(position) != row) {
        rows_[position] = row;
        emit dataChanged(index(position), index(position));
    }
}

}  // namespace dovrel
