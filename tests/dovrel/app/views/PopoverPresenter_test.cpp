#include "dovrel/app/views/PopoverPresenter.h"

#include <gtest/gtest.h>

#include <optional>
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
    // Before the first live values arrive there is no count and no score to show.
    EXPECT_EQ(PopoverPresenter::popoverTexts(std::nullopt, std::nullopt, {}, PelmLanguage::en)
                  .at("summary")
                  .toStdString(),
              "Reading live macOS preferences…");
    EXPECT_EQ(PopoverPresenter::popoverTexts(std::nullopt, std::nullopt, {}, PelmLanguage::tr)
                  .at("summary")
                  .toStdString(),
              "Canlı macOS tercihleri okunuyor…");
}

TEST(PopoverPresenter, RowsTakeTheirSectionsToneAndOnlyUltraProducerIsOutlined) {
    struct Case {
        const char* name;
        std::string id;
        TweakProfileTier tier;
        Section section;
        std::optional<ProfileMatchProgress> progress;  // none before the first load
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
         {ProfileMatchProgress{4, 9}},
         "deepAmber",
         true,
         false,
         true},
        {"pro performance",
         "pro-performance",
         TweakProfileTier::quickMode,
         Section::quickMode,
         {ProfileMatchProgress{9, 9}},
         "deepViolet",
         false,
         true,
         true},
        {"workflow",
         "dev",
         TweakProfileTier::workflow,
         Section::workflow,
         {ProfileMatchProgress{1, 3}},
         "",
         false,
         false,
         false},
        {"custom, nothing to count",
         "mine",
         TweakProfileTier::custom,
         Section::custom,
         {ProfileMatchProgress{0, 0}},
         "deepCoral",
         false,
         false,
         false},
        {"before the first load", "defaults", TweakProfileTier::quickMode, Section::quickMode,
         std::nullopt, "deepCyan", false, false, true},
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
        EXPECT_EQ(row.counter.toStdString(), c.progress
                                                 ? std::to_string(c.progress->matched) + "/" +
                                                       std::to_string(c.progress->total)
                                                 : "…")
            << c.name;
    }
}

}  // namespace
}  // namespace dovrel
