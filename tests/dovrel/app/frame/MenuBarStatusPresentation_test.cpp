#include "dovrel/app/frame/MenuBarStatusPresentation.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

using dovrel::MenuBarStatusPresentation;
using pelm::PelmLanguage;

TEST(MenuBarStatusPresentation, FollowsTheCountsAndTheLanguage) {
    struct Case {
        std::optional<int> modified;  // none before the first live values arrive
        int pending;
        PelmLanguage language;
        MenuBarStatusPresentation expected;
    };
    const Case cases[] = {
        {0,
         0,
         PelmLanguage::en,
         {false, false, true, "Dovrel", "", "Dovrel · 0 modified tweaks (⌃⌥T)"}},
        {0, 0, PelmLanguage::tr, {false, false, true, "Dovrel", "", "Dovrel · 0 aktif ayar (⌃⌥T)"}},
        {3,
         0,
         PelmLanguage::en,
         {false, false, true, "Dovrel", " 3", "Dovrel · 3 modified tweaks (⌃⌥T)"}},
        // The number in the tooltip stays the modified count, not the waiting services'.
        {3,
         1,
         PelmLanguage::en,
         {true, true, false, "Dovrel Pending Restart", " 3", "Dovrel · Restart pending (3)"}},
        {0,
         2,
         PelmLanguage::tr,
         {true, true, false, "Dovrel Pending Restart", "",
          "Dovrel · Yeniden başlatma bekliyor (0)"}},
        {std::nullopt,
         0,
         PelmLanguage::en,
         {false, false, true, "Dovrel", "", "Dovrel · Reading live macOS preferences… (⌃⌥T)"}},
        {std::nullopt,
         0,
         PelmLanguage::tr,
         {false, false, true, "Dovrel", "", "Dovrel · Canlı macOS tercihleri okunuyor… (⌃⌥T)"}},
        {std::nullopt,
         1,
         PelmLanguage::en,
         {true, true, false, "Dovrel Pending Restart", "", "Dovrel · Restart pending (…)"}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.expected.toolTip);
        EXPECT_EQ(MenuBarStatusPresentation::make(test.modified, test.pending, test.language),
                  test.expected);
    }
}

}  // namespace
