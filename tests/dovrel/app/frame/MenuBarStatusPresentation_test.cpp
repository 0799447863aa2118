#include "dovrel/app/frame/MenuBarStatusPresentation.h"

#include <gtest/gtest.h>

namespace {

using dovrel::MenuBarStatusPresentation;
using pelm::PelmLanguage;

TEST(MenuBarStatusPresentation, FollowsTheCountsAndTheLanguage) {
    struct Case {
        int modified;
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
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.expected.toolTip);
        EXPECT_EQ(MenuBarStatusPresentation::make(test.modified, test.pending, test.language),
                  test.expected);
    }
}

}  // namespace
