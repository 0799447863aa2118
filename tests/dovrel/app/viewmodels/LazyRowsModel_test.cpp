// A list of thousands of rows is made only where a view looks: rows are made when asked for, a
// list filled from nothing or changed much is taken in one reset (a view answers each inserted
// row on its own), and a small change is made row by row so the rows that stay keep their items.

#include "dovrel/app/viewmodels/LazyRowsModel.h"

#include <QStringList>
#include <QVariantMap>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace dovrel {
namespace {

QStringList keysOf(int first, int count) {
    QStringList keys;
    for (int index = first; index < first + count; ++index) {
        keys.append(QString::number(index));
    }
    return keys;
}

// What the model told a view, in order: "reset", "insert <position>", "remove <position>".
struct Listener {
    explicit Listener(LazyRowsModel& model) {
        QObject::connect(&model, &QAbstractItemModel::modelReset,
                         [this] { told.push_back("reset"); });
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [this](const QModelIndex&, int first, int) {
                             told.push_back("insert " + std::to_string(first));
                         });
        QObject::connect(&model, &QAbstractItemModel::rowsRemoved,
                         [this](const QModelIndex&, int first, int) {
                             told.push_back("remove " + std::to_string(first));
                         });
    }
    std::vector<std::string> told;
};

TEST(LazyRowsModel, FillsInOneResetAndChangesALittleRowByRow) {
    struct Case {
        const char* name;
        QStringList before;
        QStringList after;
        std::vector<std::string> told;
    };
    QStringList moved = keysOf(0, 5);
    moved.move(4, 0);
    QStringList repeated = keysOf(0, 3);
    repeated.append(QStringLiteral("1"));
    const Case cases[] = {
        {"thousands from nothing", {}, keysOf(0, 3000), {"reset"}},
        {"the same keys", keysOf(0, 3000), keysOf(0, 3000), {}},
        {"one new first", keysOf(1, 3000), keysOf(0, 3001), {"insert 0"}},
        {"one gone", keysOf(0, 5), QStringList{"0", "1", "3", "4"}, {"remove 2"}},
        {"one gone, one new", keysOf(0, 3), QStringList{"0", "2", "9"}, {"remove 1", "insert 2"}},
        {"a move", keysOf(0, 5), moved, {"reset"}},
        {"many new",
         keysOf(0, 10),
         keysOf(0, 10 + LazyRowsModel::kLargestStepwiseChange + 1),
         {"reset"}},
        {"all gone", keysOf(0, 10), {}, {"reset"}},
        {"keys that repeat", keysOf(0, 3), repeated, {"reset"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LazyRowsModel model([](int position) { return QVariantMap{{"at", position}}; });
        model.setKeys(c.before);
        Listener listener(model);
        model.setKeys(c.after);
        EXPECT_EQ(listener.told, c.told);
        EXPECT_EQ(model.keys(), c.after);
        EXPECT_EQ(model.rowCount(), c.after.size());
    }
}

TEST(LazyRowsModel, RowsAreMadeOnlyWhenAskedForAndAgainAfterARefresh) {
    std::vector<int> made;
    LazyRowsModel model([&made](int position) {
        made.push_back(position);
        return QVariantMap{{"at", position}};
    });
    model.setKeys(keysOf(0, 3000));
    EXPECT_TRUE(made.empty());

    const auto rowAt = [&model](int position) {
        return model.data(model.index(position), LazyRowsModel::rowRole).toMap();
    };
    EXPECT_EQ(rowAt(7).value("at").toInt(), 7);
    EXPECT_EQ(rowAt(7).value("at").toInt(), 7);  // kept, not made again
    EXPECT_EQ(rowAt(2999).value("at").toInt(), 2999);
    EXPECT_EQ(made, (std::vector<int>{7, 2999}));
    EXPECT_EQ(model.data(model.index(7), LazyRowsModel::keyRole).toString(), QStringLiteral("7"));

    int changed = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged,
                     [&changed](const QModelIndex& first, const QModelIndex& last) {
                         changed += last.row() - first.row() + 1;
                     });
    model.refresh();
    EXPECT_EQ(changed, 3000);
    EXPECT_EQ(made.size(), 2u);  // nothing made by the refresh itself
    rowAt(7);
    EXPECT_EQ(made, (std::vector<int>{7, 2999, 7}));

    // A row inserted in front moves the rows made before along with their keys.
    model.setKeys(QStringList{QStringLiteral("new")} + keysOf(0, 3000));
    EXPECT_EQ(rowAt(8).value("at").toInt(), 7);  // made before the insertion, kept
    EXPECT_EQ(made.size(), 3u);
    EXPECT_EQ(rowAt(0).value("at").toInt(), 0);
    EXPECT_EQ(made.back(), 0);
}

}  // namespace
}  // namespace dovrel
