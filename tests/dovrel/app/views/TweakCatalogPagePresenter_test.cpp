#include "dovrel/app/views/TweakCatalogPagePresenter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/CompanionsViewModel.h"
#include "dovrel/core/companions/PelmSystemCompanionCatalog.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

using Inputs = TweakCatalogPagePresenter::Inputs;
using Kind = TweakSidebarDestination::Kind;
using pelm::PelmLanguage;
using test_support::processEventsUntil;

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

TEST(TweakCatalogPagePresenter, TheSuggestionCardShowsOnACategoryPageWithEveryMissingCompanion) {
    const auto& all = PelmSystemCompanionCatalog::all();
    ASSERT_GE(all.size(), 3u);
    Inputs windows = at(TweakSidebarDestination::category(TweakCategory::windows));
    windows.companions = {all[0], all[1], all[2]};
    Inputs none = at(TweakSidebarDestination::category(TweakCategory::windows));
    Inputs offCategory = at(TweakSidebarDestination::all());
    offCategory.companions = windows.companions;
    struct Case {
        Inputs inputs;
        PelmLanguage language;
        bool shown;
        std::string title;
        int tiles;
    };
    const Case cases[] = {
        {windows, PelmLanguage::en, true, "Recommended Fennimor System Apps for Windows & Spaces",
         3},
        {windows, PelmLanguage::tr, true,
         std::string(titleTR(TweakCategory::windows)) + " İçin Önerilen Fennimor Sistem Ürünleri",
         3},
        {none, PelmLanguage::en, false, "Recommended Fennimor System Apps for Windows & Spaces", 0},
        {offCategory, PelmLanguage::en, false, "", 0},
    };
    for (const auto& c : cases) {
        const QVariantMap facts = TweakCatalogPagePresenter::pageFacts(c.inputs, c.language);
        EXPECT_EQ(facts.value("showSuggestion").toBool(), c.shown) << c.title;
        EXPECT_EQ(facts.value("suggestionTitle").toString().toStdString(), c.title);
        const QVariantList tiles = TweakCatalogPagePresenter::suggestionTiles(c.inputs, c.language);
        ASSERT_EQ(tiles.size(), c.tiles) << c.title;
        for (int i = 0; i < c.tiles; ++i) {
            const QVariantMap tile = tiles[i].toMap();
            const auto& companion = c.inputs.companions[static_cast<std::size_t>(i)];
            EXPECT_EQ(tile.value("id").toString().toStdString(), companion.id);
            EXPECT_EQ(tile.value("name").toString().toStdString(), companion.name);
            EXPECT_EQ(tile.value("tagline").toString().toStdString(),
                      c.language == PelmLanguage::tr ? companion.taglineTR : companion.taglineEN);
        }
    }
}

// The card's buttons over the real view model, where no companion is installed.
class TweakCatalogSuggestionTest : public test_support::StudioViewModelFixture {};

TEST_F(TweakCatalogSuggestionTest, HidingTheSuggestionHidesItForThatCategoryOnly) {
    auto& model = viewModel();
    TweakCatalogPagePresenter presenter;
    presenter.setViewModelObject(&model);
    const auto expected = model.companions().uninstalledCompanions(TweakCategory::windows);
    ASSERT_FALSE(expected.empty());
    ASSERT_FALSE(model.companions().uninstalledCompanions(TweakCategory::dock).empty());

    model.catalog().setSelectedDestination(
        TweakSidebarDestination::category(TweakCategory::windows));
    EXPECT_TRUE(presenter.page().value("showSuggestion").toBool());
    EXPECT_EQ(presenter.suggestions().size(), static_cast<qsizetype>(expected.size()));

    presenter.openCompanion(QString::fromStdString(expected.front().id()));
    ASSERT_TRUE(processEventsUntil([this] { return !workspace->calls().empty(); }));
    EXPECT_EQ(workspace->calls().front(), "url:" + expected.front().companion.websiteURL());

    presenter.hideSuggestion();
    EXPECT_FALSE(presenter.page().value("showSuggestion").toBool());
    EXPECT_TRUE(presenter.suggestions().isEmpty());
    model.catalog().setSelectedDestination(TweakSidebarDestination::category(TweakCategory::dock));
    EXPECT_TRUE(presenter.page().value("showSuggestion").toBool());

    presenter.viewAllCompanions();
    EXPECT_EQ(model.catalog().selectedDestination(),
              TweakSidebarDestination::plain(Kind::systemApps));
}

}  // namespace
}  // namespace dovrel
