/*
 * Keeps a list of keys and, beside it in made_, one cached row map per position, which makeRow_
 * fills only when data() or row() first reads that position. setKeys() either rebuilds both lists
 * in a reset or, through changeStepwise(), removes and inserts single rows, so keys_ and made_
 * always keep the same length and stay aligned. refresh() empties every cached map but leaves the
 * keys alone.
 */
#include "dovrel/app/viewmodels/LazyRowsModel.h"

#include <QSet>

#include <utility>

namespace dovrel {

LazyRowsModel::LazyRowsModel(RowMaker makeRow, QObject* parent)
    : QAbstractListModel(parent), makeRow_(std::move(makeRow)) {}

int LazyRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : count();
}

QVariant LazyRowsModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) {
        return {};
    }
    switch (role) {
        case rowRole:
            return row(index.row());
        case keyRole:
            return keys_.at(index.row());
        default:
            return {};
    }
}

QHash<int, QByteArray> LazyRowsModel::roleNames() const {
    return {{rowRole, "row"}, {keyRole, "rowKey"}};
}

QVariantMap LazyRowsModel::row(int position) const {
    if (position < 0 || position >= count()) {
        return {};
    }
    // made_ is mutable so this const read can fill the cache; its size matches keys_.size(), so
    // the bounds check above makes this a valid index.
    auto& made = made_[static_cast<std::size_t>(position)];
    if (!made) {
        made = makeRow_(position);
    }
    return *made;
}

void LazyRowsModel::setKeys(const QStringList& keys) {
    const int before = count();
    // A list equal to the shown one changes nothing and emits nothing.
    if (keys != keys_) {
        const bool unique = QSet<QString>(keys.begin(), keys.end()).size() == keys.size();
        // Duplicate keys, an empty old or new list, or a change that changeStepwise() declines all
        // take the reset path.
        if (!unique || keys_.isEmpty() || keys.isEmpty() || !changeStepwise(keys)) {
            reset(keys);
        }
    }
    if (count() != before) {
        emit countChanged();
    }
}

void LazyRowsModel::reset(const QStringList& keys) {
    beginResetModel();
    keys_ = keys;
    made_.assign(static_cast<std::size_t>(keys_.size()), std::nullopt);
    endResetModel();
}

bool LazyRowsModel::changeStepwise(const QStringList& keys) {
    const QSet<QString> staying(keys.begin(), keys.end());
    const QSet<QString> present(keys_.begin(), keys_.end());
    std::vector<int> removed;
    for (int position = 0; position < keys_.size(); ++position) {
        if (!staying.contains(keys_.at(position))) {
            removed.push_back(position);
        }
    }
    int inserted = 0;
    QStringList kept;
    for (const auto& key : keys) {
        if (present.contains(key)) {
            kept.append(key);
        } else {
            ++inserted;
        }
    }
    // The rows that stay must keep their order: a move would be a removal and an insertion of
    // the same row, which a view shows as two changes.
    QStringList remaining = keys_;
    // Removing from the highest position down keeps the positions still to be removed valid.
    for (auto at = removed.rbegin(); at != removed.rend(); ++at) {
        remaining.removeAt(*at);
    }
    // Old [a,b,c] to new [c,a]: removed is {1} and remaining is [a,c], but kept is [c,a], so it
    // returns before any row has changed.
    if (remaining != kept || static_cast<int>(removed.size()) + inserted > kLargestStepwiseChange) {
        return false;
    }
    for (auto at = removed.rbegin(); at != removed.rend(); ++at) {
        beginRemoveRows({}, *at, *at);
        keys_.removeAt(*at);
        made_.erase(made_.begin() + *at);
        endRemoveRows();
    }
    // After the removals keys_ holds kept in its order, so inserting wherever keys_ differs yields
    // the new list: [a,c] with new [a,x,c] matches a, inserts x at 1, then matches c.
    for (int position = 0; position < keys.size(); ++position) {
        if (position < keys_.size() && keys_.at(position) == keys.at(position)) {
            continue;
        }
        beginInsertRows({}, position, position);
        keys_.insert(position, keys.at(position));
        made_.insert(made_.begin() + position, std::nullopt);
        endInsertRows();
    }
    return true;
}

void LazyRowsModel::refresh() {
    // On an empty list, index(count() - 1) would not be a valid index.
    if (keys_.isEmpty()) {
        return;
    }
    made_.assign(made_.size(), std::nullopt);
    emit dataChanged(index(0), index(count() - 1), {rowRole});
}

}  // namespace dovrel
