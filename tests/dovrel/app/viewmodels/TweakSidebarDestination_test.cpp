/*
 * Exercises TweakSidebarDestination: each page's string id round-trips through fromId, category
 * pages compare by their category, and malformed ids are rejected. It also checks that
 * sidebarOrder lists every page once, grouped by section, with symbols, bilingual titles and menu
 * entries. The tests rely on sidebarOrder being a fixed list of 22 pages, 4 overview and 12
 * category pages and 6 more, ending with versionAndLogs. Exact matching of TweakStatusFilter raw
 * strings is checked as well.
 */
#include "dovrel/app/viewmodels/TweakSidebarDestination.h"

#include "dovrel/app/viewmodels/TweakStatusFilter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using Kind = TweakSidebarDestination::Kind;

TEST(TweakSidebarDestination, IdsNameEveryPageAndReadBack) {
    struct Case {
        TweakSidebarDestination destination;
        std::string id;
    };
    // Category pages take the id form "category." followed by the category name, while every other
    // page's id is its kind name; each id must also parse back to an equal destination.
    const Case cases[] = {
        {TweakSidebarDestination::all(), "all"},
        {TweakSidebarDestination::plain(Kind::audit), "audit"},
        {TweakSidebarDestination::plain(Kind::favorites), "favorites"},
        {TweakSidebarDestination::plain(Kind::modified), "modified"},
        {TweakSidebarDestination::category(TweakCategory::dock), "category.dock"},
        {TweakSidebarDestination::category(TweakCategory::menubar), "category.menubar"},
        {TweakSidebarDestination::plain(Kind::profiles), "profiles"},
        {TweakSidebarDestination::plain(Kind::perApp), "perApp"},
        {TweakSidebarDestination::plain(Kind::systemApps), "systemApps"},
        {TweakSidebarDestination::plain(Kind::snapshots), "snapshots"},
        {TweakSidebarDestination::plain(Kind::wifiQR), "wifiQR"},
        {TweakSidebarDestination::plain(Kind::versionAndLogs), "versionAndLogs"},
    };
    for (const auto& [destination, id] : cases) {
        EXPECT_EQ(destination.id(), id);
        EXPECT_EQ(TweakSidebarDestination::fromId(id), destination) << id;
    }
}

TEST(TweakSidebarDestination, CategoryDestinationsAreEqualOnlyWithTheSameCategory) {
    const auto dock = TweakSidebarDestination::category(TweakCategory::dock);
    EXPECT_EQ(dock, TweakSidebarDestination::category(TweakCategory::dock));
    EXPECT_NE(dock, TweakSidebarDestination::category(TweakCategory::finder));
    EXPECT_NE(dock, TweakSidebarDestination::all());
    EXPECT_NE(TweakSidebarDestination::plain(Kind::audit), TweakSidebarDestination::all());
    // Kind::category cannot be built through plain, because a category page needs a category; the
    // factory throws std::invalid_argument instead.
    EXPECT_THROW(TweakSidebarDestination::plain(Kind::category), std::invalid_argument);
}

TEST(TweakSidebarDestination, UnknownIdsNameNoPage) {
    // Matching is exact and case-sensitive, so each of these yields nullopt: an empty id, wrong
    // capitalization, an empty, capitalized or unknown category name, a bare category name without
    // its prefix, and trailing text after a valid id.
    for (const char* id :
         {"", "All", "category.", "category.Dock", "category.nothing", "dock", "category.dock.x"}) {
        EXPECT_EQ(TweakSidebarDestination::fromId(id), std::nullopt) << id;
    }
}

TEST(TweakSidebarDestination, TheSidebarListsEveryPageOnceInThreeSections) {
    using Section = TweakSidebarDestination::Section;
    const auto& pages = TweakSidebarDestination::sidebarOrder();
    // 22 pages are expected: 4 overview pages, 12 categories and 6 others.
    ASSERT_EQ(pages.size(), 4U + 12U + 6U);
    std::set<std::string> ids;
    std::vector<Section> sections;
    for (const auto& page : pages) {
        // set::insert reports false in second for an id already present, so a duplicate page fails
        // here.
        EXPECT_TRUE(ids.insert(page.id()).second) << page.id();
        EXPECT_EQ(TweakSidebarDestination::fromId(page.id()), page);
        sections.push_back(page.section());
    }
    // Sorted section values mean the pages of one section sit together and the sections follow
    // their enum order.
    EXPECT_TRUE(std::is_sorted(sections.begin(), sections.end()));
    EXPECT_EQ(std::count(sections.begin(), sections.end(), Section::overview), 4);
    EXPECT_EQ(std::count(sections.begin(), sections.end(), Section::categories), 12);
    // Index 4 is the first page after the four overview entries, and it must be the first category
    // in allTweakCategories order.
    EXPECT_EQ(pages[4], TweakSidebarDestination::category(allTweakCategories().front()));
    EXPECT_EQ(pages.back(), TweakSidebarDestination::plain(Kind::versionAndLogs));
}

TEST(TweakSidebarDestination, EveryPageHasItsSymbolAndTitlesInBothLanguages) {
    for (const auto& page : TweakSidebarDestination::sidebarOrder()) {
        SCOPED_TRACE(page.id());
        EXPECT_FALSE(page.symbol().empty());
        EXPECT_FALSE(page.title().en.empty());
        EXPECT_FALSE(page.title().tr.empty());
        // headerTitle is optional, and versionAndLogs is the only page allowed to lack one.
        if (const auto header = page.headerTitle()) {
            EXPECT_FALSE(header->en.empty());
            EXPECT_FALSE(header->tr.empty());
        } else {
            EXPECT_EQ(page.kind(), Kind::versionAndLogs) << "only the kit's view draws its own";
        }
    }
    // A category's row, symbol and header are the category's own.
    const auto finder = TweakSidebarDestination::category(TweakCategory::finder);
    EXPECT_EQ(finder.title(),
              (TweakPageTitle{titleEN(TweakCategory::finder), titleTR(TweakCategory::finder)}));
    EXPECT_EQ(finder.headerTitle(), finder.title());
    EXPECT_EQ(finder.symbol(), symbolName(TweakCategory::finder));
}

TEST(TweakSidebarDestination, TheDovrelMenuListsFivePagesUnderTheKeysOneToFive) {
    struct Case {
        std::string id;
        std::string key;
        std::string titleEN;
    };
    const Case expected[] = {
        {"all", "1", "All Tweaks"},
        {"audit", "2", "Health Audit"},
        {"profiles", "3", "Modes & Profiles"},
        {"perApp", "4", "Per-App Studio"},
        {"snapshots", "5", "Snapshots & History"},
    };
    std::vector<Case> listed;
    // Collects, in sidebar order, only the pages that have a menu entry; the result must match the
    // expected five exactly and in order, with keys 1 to 5.
    for (const auto& page : TweakSidebarDestination::sidebarOrder()) {
        if (const auto entry = page.menuEntry()) {
            listed.push_back({page.id(), std::string(entry->key), std::string(entry->title.en)});
        }
    }
    ASSERT_EQ(listed.size(), std::size(expected));
    for (std::size_t index = 0; index < listed.size(); ++index) {
        EXPECT_EQ(listed[index].id, expected[index].id);
        EXPECT_EQ(listed[index].key, expected[index].key) << expected[index].id;
        EXPECT_EQ(listed[index].titleEN, expected[index].titleEN) << expected[index].id;
    }
}

TEST(TweakStatusFilter, RawValuesMatchExactly) {
    struct Case {
        std::string raw;
        std::optional<TweakStatusFilter> filter;
    };
    const Case cases[] = {
        {"all", TweakStatusFilter::all},
        {"modifiedOnly", TweakStatusFilter::modifiedOnly},
        {"differsFromRecommended", TweakStatusFilter::differsFromRecommended},
        {"ALL", std::nullopt},
        {"modifiedonly", std::nullopt},
        {"", std::nullopt},
    };
    // Raw values parse only when spelled exactly, and every filter that parses maps back to the
    // same raw string through rawValue.
    for (const auto& [raw, filter] : cases) {
        EXPECT_EQ(tweakStatusFilterFromRaw(raw), filter) << raw;
        if (filter) {
            EXPECT_EQ(rawValue(*filter), raw);
        }
    }
}

}  // namespace
}  // namespace dovrel
