// What applying a profile would change, as it is listed under a profile: heading, capped rows
// and the line that counts the rest.

#include "dovrel/app/viewmodels/ProfilePendingChanges.h"

#include "dovrel/core/catalog/TweakCatalog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dovrel {
namespace {

using pelm::PelmLanguage;

// `count` differences over the first tweaks of the catalog, each from off (or unset, every third
// one) to on.
std::vector<TweakProfileDiffItem> differences(std::size_t count) {
    std::vector<TweakProfileDiffItem> items;
    for (const auto& tweak : TweakCatalog::executableTweaks()) {
        if (items.size() == count) {
            break;
        }
        const auto current =
            items.size() % 3 == 2 ? TweakValue::makeUnset() : TweakValue::makeBool(false);
        items.push_back({tweak, current, TweakValue::makeBool(true)});
    }
    return items;
}

TEST(ProfilePendingChanges, RowsAreCappedAndTheRestIsCounted) {
    struct Case {
        std::size_t count;
        PelmLanguage language;
        std::string heading;
        std::size_t rows;
        std::string overflow;
    };
    const Case cases[] = {
        {0, PelmLanguage::en, "Pending changes (0 tweaks):", 0, ""},
        {1, PelmLanguage::en, "Pending changes (1 tweaks):", 1, ""},
        {18, PelmLanguage::en, "Pending changes (18 tweaks):", 18, ""},
        {19, PelmLanguage::en, "Pending changes (19 tweaks):", 18, "+ 1 more settings…"},
        {40, PelmLanguage::tr, "Uygulanacak değişiklikler (40 ayar):", 18, "+ 22 ayar daha…"},
    };
    for (const auto& testCase : cases) {
        const auto items = differences(testCase.count);
        ASSERT_EQ(items.size(), testCase.count);
        const auto changes = ProfilePendingChanges::of(items, testCase.language);
        EXPECT_EQ(changes.count, testCase.count);
        EXPECT_EQ(changes.heading, testCase.heading) << testCase.count;
        ASSERT_EQ(changes.rows.size(), testCase.rows) << testCase.count;
        EXPECT_EQ(changes.overflowLine, testCase.overflow) << testCase.count;
        // The rows are the first differences, in their order.
        for (std::size_t index = 0; index < changes.rows.size(); ++index) {
            EXPECT_EQ(changes.rows[index].tweakId, items[index].id());
        }
    }
}

TEST(ProfilePendingChanges, ARowNamesTheTweakAndItsCurrentAndTargetValues) {
    const auto items = differences(3);
    struct Case {
        PelmLanguage language;
        std::size_t index;
        std::string title;
        std::string values;
    };
    const Case cases[] = {
        {PelmLanguage::en, 0, items[0].descriptor.titleEN, "OFF → ON"},
        {PelmLanguage::tr, 0, items[0].descriptor.titleTR, "OFF → ON"},
        // An absent key is shown as the macOS default it stands for.
        {PelmLanguage::en, 2, items[2].descriptor.titleEN, "Default → ON"},
    };
    for (const auto& testCase : cases) {
        const auto changes = ProfilePendingChanges::of(items, testCase.language);
        const auto& row = changes.rows.at(testCase.index);
        EXPECT_EQ(row.title, testCase.title);
        EXPECT_EQ(row.values, testCase.values);
    }
}

}  // namespace
}  // namespace dovrel
