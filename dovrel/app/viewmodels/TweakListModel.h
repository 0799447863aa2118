#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>

#include <cstddef>
#include <vector>

namespace dovrel {

// One listed tweak. A row names its tweak and nothing more: what its card shows (title, value,
// badges, drafts) comes from the page's card store, the one route of card data, so a changed
// value changes no row.
struct TweakListRow {
    std::size_t catalogIndex = 0;  // its place in the catalog: every list keeps catalog order
    QString id;

    friend bool operator==(const TweakListRow&, const TweakListRow&) = default;
};

// The Studio's visible tweaks as a list model. update() turns the old rows into the new ones
// row by row (removals, insertions, changed rows), never by a reset: a view keeps its scroll
// position and its delegates when one tweak leaves the list.
class TweakListModel : public QAbstractListModel {
    Q_OBJECT

  public:
    enum Role {
        idRole = Qt::UserRole + 1,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    const std::vector<TweakListRow>& rows() const { return rows_; }
    // Both lists in catalog order (ascending catalogIndex).
    void update(std::vector<TweakListRow> rows);

  private:
    std::vector<TweakListRow> rows_;
};

}  // namespace dovrel
