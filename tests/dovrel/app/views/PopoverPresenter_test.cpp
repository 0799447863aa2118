#include "dovrel/app/views/PopoverPresenter.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

using pelm::PelmLanguage;
using Section = PopoverPresenter::Section;

TEST(PopoverPresenter, SummaryAndRestartRowListTheirValuesInEachLanguage) {
    struct Case {
        PelmLanguage language;
        std::vector<TweakServiceTarget> pending;
        std::string summary;
        std::string restart;
    };
    const Case cases[] = {
        {PelmLanguage::en, {}, "3 active · Audit: 87/100", ""},
        {PelmLanguage::en, {TweakServiceTarget::dock}, "3 active · Audit: 87/100", "Restart Dock"},
        {PelmLanguage::en,
         {TweakServiceTarget::dock, TweakServiceTarget::finder},
         "3 active · Audit: 87/100",
         "Restart Dock, Finder"},
        {PelmLanguage::tr,
         {TweakServiceTarget::dock, TweakServiceTarget::finder},
         "3 aktif · Sağlık: 87/100",
         "Dock, Finder Yenile"},
    };
    for (const auto& c : cases) {
        const auto texts = PopoverPresenter::popoverTexts(3, 87, c.pending, c.language);
        EXPECT_EQ(texts.at("summary").toStdString(), c.summary);
        EXPECT_EQ(texts.at("restart").toStdString(), c.restart);
    }
}

TEST(PopoverPresenter, RowsTakeTheirSectionsToneAndOnlyUltraProducerIsOutlined) {
    struct Case {
        const char* name;
        std::string id;
        TweakProfileTier tier;
        Section section;
        ProfileMatchProgress progress;
        std::string tone;
        bool toneOutline;
        bool active;
        bool semibold;
    };
    const Case cases[] = {
        {"quick mode",
         "ultra-producer",
         TweakProfileTier::quickMode,
         Section::quickMode,
         {4, 9},
         "deepAmber",
         true,
         false,
         true},
        {"pro performance",
         "pro-performance",
         TweakProfileTier::quickMode,
         Section::quickMode,
         {9, 9},
         "deepViolet",
         false,
         true,
         true},
        {"workflow",
         "dev",
         TweakProfileTier::workflow,
         Section::workflow,
         {1, 3},
         "",
         false,
         false,
         false},
        {"custom, nothing to count",
         "mine",
         TweakProfileTier::custom,
         Section::custom,
         {0, 0},
         "deepCoral",
         false,
         false,
         false},
    };
    for (const auto& c : cases) {
        TweakProfile profile;
        profile.id = c.id;
        profile.tier = c.tier;
        const auto row =
            PopoverPresenter::profileRow(profile, c.section, c.progress, PelmLanguage::en);
        EXPECT_EQ(row.tone, c.tone) << c.name;
        EXPECT_EQ(row.toneOutline, c.toneOutline) << c.name;
        EXPECT_EQ(row.active, c.active) << c.name;
        EXPECT_EQ(row.semibold, c.semibold) << c.name;
    }
}

}  // namespace
}  // namespace dovrel
