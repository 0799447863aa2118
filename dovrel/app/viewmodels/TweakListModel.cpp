#include "dovrel/app/viewmodels/TweakListModel.h"

#include <QVariant>

#include <utility>

namespace dovrel {

int TweakListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant TweakListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 ||
        static_cast<std::size_t>(index.row()) >= rows_.size()) {
        return {};
    }
    return role == idRole ? QVariant(rows_[static_cast<std::size_t>(index.row())].id) : QVariant();
}

QHash<int, QByteArray> TweakListModel::roleNames() const {
    return {{idRole, "tweakId"}};
}

void TweakListModel::update(std::vector<TweakListRow> rows) {
    // Both lists are in catalog order, so one walk over them pairs the rows that stay and finds
    // the ones that leave or arrive.
    std::size_t position = 0;
    for (auto& incoming : rows) {
        while (position < rows_.size() && rows_[position].catalogIndex < incoming.catalogIndex) {
            const int row = static_cast<int>(position);
            beginRemoveRows({}, row, row);
            rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(position));
            endRemoveRows();
        }
        const int row = static_cast<int>(position);
        if (position < rows_.size() && rows_[position].catalogIndex == incoming.catalogIndex) {
            if (!(rows_[position] == incoming)) {
                rows_[position] = std::move(incoming);
                emit dataChanged(index(row), index(row));
            }
        } else {
            beginInsertRows({}, row, row);
            rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(position),
                         std::move(incoming));
            endInsertRows();
        }
        ++position;
    }
    if (position < rows_.size()) {
        beginRemoveRows({}, static_cast<int>(position), static_cast<int>(rows_.size()) - 1);
        rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(position), rows_.end());
        endRemoveRows();
    }
}

}  // namespace dovrel
