// A page's rows change one by one: a row whose key stays is kept (moved or changed in place),
// so its delegate and whatever is typed in it survive; only rows whose key leaves are removed.

#include "dovrel/app/viewmodels/PageRowsModel.h"

#include <QPersistentModelIndex>
#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dovrel {
namespace {

// "a" or "a=2": a row with the key a and the value 2 (1 when not given).
QVariantList rowsOf(const std::vector<std::string>& specs) {
    QVariantList rows;
    for (const auto& spec : specs) {
        const auto text = QString::fromStdString(spec);
        const auto parts = text.split(QLatin1Char('='));
        rows.append(QVariantMap{{"id", parts.at(0)},
                                {"value", parts.size() > 1 ? parts.at(1) : QStringLiteral("1")}});
    }
    return rows;
}

struct Case {
    const char* name;
    std::vector<std::string> before;
    std::vector<std::string> after;
    std::vector<std::string> told;
};

TEST(PageRowsModel, TurnsTheOldRowsIntoTheNewOnesRowByRow) {
    const Case cases[] = {
        {"same rows, nothing said", {"a", "b"}, {"a", "b"}, {}},
        {"one value changes in place", {"a", "b", "c"}, {"a", "b=2", "c"}, {"change 1"}},
        {"a new row arrives in its place", {"a", "c"}, {"a", "b", "c"}, {"insert 1-1"}},
        {"a row leaves", {"a", "b", "c"}, {"a", "c"}, {"remove 1-1"}},
        {"a row moves to the front", {"a", "b", "c"}, {"c", "a", "b"}, {"move 2>0"}},
        {"moved and changed", {"a", "b"}, {"b=5", "a"}, {"move 1>0", "change 0"}},
        {"everything leaves", {"a", "b"}, {}, {"remove 1-1", "remove 0-0"}},
        {"from nothing", {}, {"a", "b"}, {"insert 0-0", "insert 1-1"}},
        {"keys that repeat replace the rows whole", {"a"}, {"a", "a=2"}, {"reset"}},
    };
    for (const auto& item : cases) {
        SCOPED_TRACE(item.name);
        PageRowsModel model(QStringLiteral("id"));
        model.update(rowsOf(item.before));
        QStringList log;
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [&log](const QModelIndex&, int first, int last) {
                             log.append(QStringLiteral("insert %1-%2").arg(first).arg(last));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [&log](const QModelIndex&, int first, int last) {
                             log.append(QStringLiteral("remove %1-%2").arg(first).arg(last));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsMoved,
                         [&log](const QModelIndex&, int first, int, const QModelIndex&, int to) {
                             log.append(QStringLiteral("move %1>%2").arg(first).arg(to));
                         });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [&log](const QModelIndex& first, const QModelIndex&) {
                             log.append(QStringLiteral("change %1").arg(first.row()));
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset,
                         [&log] { log.append(QStringLiteral("reset")); });

        const auto after = rowsOf(item.after);
        model.update(after);

        QStringList expected;
        for (const auto& line : item.told) {
            expected.append(QString::fromStdString(line));
        }
        EXPECT_EQ(log, expected);
        EXPECT_EQ(model.rows(), after);
        EXPECT_EQ(model.count(), after.size());
    }
}

TEST(PageRowsModel, ARowKeepsItsIdentityWhileOthersComeAndGo) {
    PageRowsModel model(QStringLiteral("id"));
    model.update(rowsOf({"a", "b", "c"}));
    const QPersistentModelIndex b = model.index(1);
    model.update(rowsOf({"x", "c", "b=2"}));
    ASSERT_TRUE(b.isValid());
    EXPECT_EQ(b.row(), 2);
    EXPECT_EQ(b.data(PageRowsModel::keyRole).toString(), QStringLiteral("b"));
    EXPECT_EQ(b.data(PageRowsModel::rowRole).toMap().value(QStringLiteral("value")).toString(),
              QStringLiteral("2"));
    EXPECT_EQ(model.roleNames().value(PageRowsModel::rowRole), QByteArray("row"));
}

TEST(PageRowsModel, TellsWhenItsCountChanges) {
    PageRowsModel model(QStringLiteral("id"));
    int told = 0;
    QObject::connect(&model, &PageRowsModel::countChanged, [&told] { ++told; });
    model.update(rowsOf({"a", "b"}));
    model.update(rowsOf({"a", "b=3"}));
    model.update(rowsOf({"b"}));
    EXPECT_EQ(told, 2);
    EXPECT_EQ(model.count(), 1);
}

}  // namespace
}  // namespace dovrel
