#pragma once

#include <QAbstractListModel>
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace dovrel {

// A list of cards or rows that a page or a view shows, each a map with a key field that names it
// (a profile id, a snapshot id, a bundle identifier, a filter chip). Here, below both the pages and
// the views, so that neither reaches into the other for it. update() turns the shown rows into the
// new ones row by row: rows whose key left are removed, new keys inserted, rows that moved are
// moved and rows whose map changed are changed in place. A row's delegate therefore lives as long
// as its key does, and a field being typed in inside a card keeps its focus and text while the page
// around it is re-derived from the view model.
class PageRowsModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

  public:
    enum Role {
        rowRole = Qt::UserRole + 1,  // the whole map
        keyRole,
    };

    explicit PageRowsModel(QString keyField, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int count() const { return static_cast<int>(rows_.size()); }
    const QVariantList& rows() const { return rows_; }
    // Rows whose keys repeat cannot be told apart: such a list replaces the rows whole.
    void update(const QVariantList& rows);

  signals:
    void countChanged();

  private:
    QString keyOf(const QVariant& row) const;
    int positionOf(const QString& key, int from) const;
    void removeLeftRows(const QVariantList& rows);
    void placeRow(int position, const QVariant& row);

    QString keyField_;
    QVariantList rows_;
};

}  // namespace dovrel
