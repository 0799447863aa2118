#include "dovrel/app/views/QuickModePresenter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dovrel {
namespace {

using pelm::PelmLanguage;

TweakProfile profileWithId(const std::string& id) {
    TweakProfile profile;
    profile.id = id;
    profile.nameEN = "Pro Performance";
    profile.nameTR = "Pro Performans";
    profile.shortLabelEN = "Pro Perf";
    profile.shortLabelTR = "Pro Perf";
    return profile;
}

TEST(QuickModePresenter, PillsCountTheMatchAndSayWhatAnApplyWouldChange) {
    struct Case {
        const char* name;
        std::string id;
        std::optional<ProfileMatchProgress> progress;  // none before the first load
        PelmLanguage language;
        std::string counter;
        bool active;
        std::string help;
        std::string accent;
        bool strongOutline;
    };
    const Case cases[] = {
        {"nothing to count",
         "defaults",
         {ProfileMatchProgress{0, 0}},
         PelmLanguage::en,
         "0/0",
         false,
         "Pro Performance — Currently active",
         "deepCyan",
         false},
        {"fully matched",
         "recommended",
         {ProfileMatchProgress{12, 12}},
         PelmLanguage::en,
         "12/12",
         true,
         "Pro Performance — Currently active",
         "deepEmerald",
         false},
        {"partly matched",
         "pro-performance",
         {ProfileMatchProgress{3, 12}},
         PelmLanguage::en,
         "3/12",
         false,
         "Pro Performance — 9 tweaks will update",
         "deepViolet",
         true},
        {"in Turkish",
         "ultra-producer",
         {ProfileMatchProgress{3, 12}},
         PelmLanguage::tr,
         "3/12",
         false,
         "Pro Performans — 9 ayar güncellenecek",
         "deepAmber",
         true},
        {"unknown id",
         "custom-x",
         {ProfileMatchProgress{1, 2}},
         PelmLanguage::en,
         "1/2",
         false,
         "Pro Performance — 1 tweaks will update",
         "deepViolet",
         false},
        {"before the first load", "defaults", std::nullopt, PelmLanguage::en, "…", false,
         "Pro Performance — Reading live macOS preferences…", "deepCyan", false},
        {"before the first load, in Turkish", "defaults", std::nullopt, PelmLanguage::tr, "…",
         false, "Pro Performans — Canlı macOS tercihleri okunuyor…", "deepCyan", false},
    };
    for (const auto& c : cases) {
        const auto pill = QuickModePresenter::modePill(profileWithId(c.id), c.progress, c.language);
        EXPECT_EQ(pill.counter.toStdString(), c.counter) << c.name;
        EXPECT_EQ(pill.active, c.active) << c.name;
        EXPECT_EQ(pill.helpText.toStdString(), c.help) << c.name;
        EXPECT_EQ(pill.accent, c.accent) << c.name;
        EXPECT_EQ(pill.strongOutline, c.strongOutline) << c.name;
    }
}

}  // namespace
}  // namespace dovrel
