#include "dovrel/app/views/TweakCatalogPagePresenter.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

using Inputs = TweakCatalogPagePresenter::Inputs;
using Kind = TweakSidebarDestination::Kind;
using pelm::PelmLanguage;

std::string fact(const Inputs& inputs, const char* key, PelmLanguage language = PelmLanguage::en) {
    return TweakCatalogPagePresenter::pageFacts(inputs, language)
        .value(QString::fromLatin1(key))
        .toString()
        .toStdString();
}

Inputs at(TweakSidebarDestination destination) {
    Inputs inputs;
    inputs.destination = destination;
    inputs.hasLiveValues = true;
    inputs.shownCount = 3;
    return inputs;
}

TEST(TweakCatalogPagePresenter, TitleAndSubtitleFollowTheDestination) {
    Inputs modified = at(TweakSidebarDestination::plain(Kind::modified));
    modified.modifiedCount = 4;
    modified.shownCount = 1;
    struct Case {
        Inputs inputs;
        PelmLanguage language;
        std::string title;
        std::string subtitle;
    };
    const Case cases[] = {
        {at(TweakSidebarDestination::all()), PelmLanguage::en, "All macOS Tweaks",
         "Every change automatically records your original baseline for 1-click rollback."},
        {modified, PelmLanguage::en, "Modified Tweaks",
         "4 settings currently differ from original baseline or macOS defaults."},
        {modified, PelmLanguage::tr, "Değiştirilen Ayarlar",
         "4 ayar şu anda başlangıç değerinden veya macOS varsayılanından farklı."},
        {at(TweakSidebarDestination::plain(Kind::audit)), PelmLanguage::en, "Dovrel", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fact(c.inputs, "title", c.language), c.title);
        EXPECT_EQ(fact(c.inputs, "subtitle", c.language), c.subtitle);
    }
    EXPECT_EQ(fact(at(TweakSidebarDestination::category(TweakCategory::dock)), "category"), "dock");
    EXPECT_EQ(fact(at(TweakSidebarDestination::all()), "category"), "");
}

TEST(TweakCatalogPagePresenter, ContentIsLoadingOnlyBeforeTheFirstValuesArrive) {
    struct Case {
        bool isLoading;
        bool hasLiveValues;
        int shown;
        std::string content;
    };
    const Case cases[] = {
        {true, false, 0, "loading"},
        {true, true, 5, "list"},  // a later reload keeps the list
        {false, true, 0, "empty"},
        {false, false, 5, "list"},
    };
    for (const auto& c : cases) {
        Inputs inputs = at(TweakSidebarDestination::all());
        inputs.isLoading = c.isLoading;
        inputs.hasLiveValues = c.hasLiveValues;
        inputs.shownCount = c.shown;
        EXPECT_EQ(fact(inputs, "content"), c.content);
    }
}

TEST(TweakCatalogPagePresenter, TheEmptyStateNamesTheDestinationAndOffersToClearFilters) {
    Inputs favorites = at(TweakSidebarDestination::plain(Kind::favorites));
    favorites.shownCount = 0;
    EXPECT_EQ(fact(favorites, "emptySymbol"), "star");
    EXPECT_NE(fact(favorites, "emptyHint"), "");
    EXPECT_EQ(TweakCatalogPagePresenter::pageFacts(favorites, PelmLanguage::en)
                  .value("showClearFilters")
                  .toBool(),
              false);

    Inputs searched = favorites;
    searched.searchQuery = "zoom";
    EXPECT_EQ(fact(searched, "emptyHint"), "");  // the hint only without a search
    EXPECT_TRUE(TweakCatalogPagePresenter::pageFacts(searched, PelmLanguage::en)
                    .value("showClearFilters")
                    .toBool());

    Inputs status = at(TweakSidebarDestination::plain(Kind::modified));
    status.statusFilter = TweakStatusFilter::differsFromRecommended;
    EXPECT_EQ(fact(status, "emptySymbol"), "checkmark.seal.fill");
    EXPECT_TRUE(TweakCatalogPagePresenter::pageFacts(status, PelmLanguage::en)
                    .value("showClearFilters")
                    .toBool());
    EXPECT_EQ(fact(at(TweakSidebarDestination::all()), "shown", PelmLanguage::tr),
              "3 gösteriliyor");
}

TEST(TweakCatalogPagePresenter, ExactlyOneChipOfEachGroupIsSelected) {
    Inputs inputs = at(TweakSidebarDestination::all());
    inputs.safetyFilter = TweakSafetyLevel::guidedManual;
    inputs.statusFilter = TweakStatusFilter::modifiedOnly;
    const auto chips = TweakCatalogPagePresenter::pageChips(inputs, PelmLanguage::en);
    ASSERT_EQ(chips.size(), 7u);
    std::string selected;
    for (const auto& chip : chips) {
        if (chip.selected) {
            selected += chip.group + ":" + chip.value + " ";
        }
    }
    EXPECT_EQ(selected, "safety:guidedManual status:modifiedOnly ");
    EXPECT_EQ(chips[6].title.toStdString(), "≠ Recommended");
    EXPECT_TRUE(TweakCatalogPagePresenter::pageChips(at(TweakSidebarDestination::all()),
                                                     PelmLanguage::en)[0]
                    .selected);
}

}  // namespace
}  // namespace dovrel
