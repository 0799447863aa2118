/*
 * Checks that TweakListModel moves from one list of rows to the next through row-level insert,
 * remove and change signals, never a reset, and that it gives QML only a tweak id role. Each case
 * fills a fresh model with a starting list and connects recorders to four QAbstractItemModel
 * signals. It then applies the target list and compares the recorded signals, the final rows and
 * the row count.
 */
#include "dovrel/app/viewmodels/TweakListModel.h"

#include "tests/dovrel/app/QtTestApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dovrel {
namespace {

// The id defaults to the decimal catalog index, so row(4) has id "4" and row(4, "four") differs
// from it only in id, which lets a case change a row in place without moving it.
TweakListRow row(std::size_t catalogIndex, const char* id = nullptr) {
    TweakListRow made;
    made.catalogIndex = catalogIndex;
    made.id = id != nullptr ? QString::fromLatin1(id) : QString::number(catalogIndex);
    return made;
}

TEST(TweakListModel, UpdatesRowByRowNeverByAReset) {
    struct Case {
        const char* name;
        std::vector<TweakListRow> before;
        std::vector<TweakListRow> after;
        std::vector<std::string> changes;
    };
    // Expected changes are coded as "+first" for an insertion, "-first..last" for a removal and
    // "~row" for a data change; "all replaced" expects row 0 removed and re-inserted, then the
    // same at row 1, so the lists are swapped one position at a time.
    const Case cases[] = {
        {"one row changes in place",
         {row(1), row(4), row(9)},
         {row(1), row(4, "four"), row(9)},
         {"~1"}},
        {"nothing changes", {row(1), row(4)}, {row(1), row(4)}, {}},
        {"one leaves", {row(1), row(4), row(9)}, {row(1), row(9)}, {"-1..1"}},
        {"one arrives", {row(1), row(9)}, {row(1), row(4), row(9)}, {"+1"}},
        {"the tail leaves", {row(1), row(4), row(9)}, {row(1)}, {"-1..2"}},
        {"all replaced", {row(1), row(4)}, {row(2), row(5)}, {"-0..0", "+0", "-1..1", "+1"}},
        {"from empty", {}, {row(3), row(7)}, {"+0", "+1"}},
    };
    for (const auto& testCase : cases) {
        TweakListModel model;
        model.update(testCase.before);
        std::vector<std::string> changes;
        // The recorders are connected only after the first update, so filling the model with the
        // starting list is not counted.
        QObject::connect(&model, &QAbstractItemModel::rowsInserted,
                         [&](const QModelIndex&, int first, int) {
                             changes.push_back("+" + std::to_string(first));
                         });
        QObject::connect(
            &model, &QAbstractItemModel::rowsRemoved, [&](const QModelIndex&, int first, int last) {
                changes.push_back("-" + std::to_string(first) + ".." + std::to_string(last));
            });
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [&](const QModelIndex& topLeft, const QModelIndex&) {
                             changes.push_back("~" + std::to_string(topLeft.row()));
                         });
        QObject::connect(&model, &QAbstractItemModel::modelReset,
                         [&] { changes.push_back("reset"); });
        model.update(testCase.after);
        // A reset would add "reset" to the recorded list and so fail every case, including
        // "nothing changes", which expects no signal at all.
        EXPECT_EQ(changes, testCase.changes) << testCase.name;
        EXPECT_EQ(model.rows(), testCase.after) << testCase.name;
        EXPECT_EQ(model.rowCount(), static_cast<int>(testCase.after.size())) << testCase.name;
    }
}

// A row names its tweak and nothing else: what the card shows comes from the card store.
TEST(TweakListModel, ARowCarriesOnlyTheTweaksIdForQml) {
    TweakListModel model;
    model.update({row(5, "dock.autohide")});
    const auto names = model.roleNames();
    EXPECT_EQ(names, (QHash<int, QByteArray>{{TweakListModel::idRole, "tweakId"}}));
    EXPECT_EQ(model.data(model.index(0), TweakListModel::idRole).toString(), "dock.autohide");
    // No display role is served, and a row past the end, index 1 of a one-row model, yields an
    // invalid variant rather than data.
    EXPECT_FALSE(model.data(model.index(0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.data(model.index(1), TweakListModel::idRole).isValid());
}

}  // namespace
}  // namespace dovrel
