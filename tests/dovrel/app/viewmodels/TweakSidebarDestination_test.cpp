#include "dovrel/app/viewmodels/TweakSidebarDestination.h"

#include "dovrel/app/viewmodels/TweakStatusFilter.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace dovrel {
namespace {

using Kind = TweakSidebarDestination::Kind;

TEST(TweakSidebarDestination, IdsNameEveryPageAndReadBack) {
    struct Case {
        TweakSidebarDestination destination;
        std::string id;
    };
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
    EXPECT_THROW(TweakSidebarDestination::plain(Kind::category), std::invalid_argument);
}

TEST(TweakSidebarDestination, UnknownIdsNameNoPage) {
    for (const char* id :
         {"", "All", "category.", "category.Dock", "category.nothing", "dock", "category.dock.x"}) {
        EXPECT_EQ(TweakSidebarDestination::fromId(id), std::nullopt) << id;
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
    for (const auto& [raw, filter] : cases) {
        EXPECT_EQ(tweakStatusFilterFromRaw(raw), filter) << raw;
        if (filter) {
            EXPECT_EQ(rawValue(*filter), raw);
        }
    }
}

}  // namespace
}  // namespace dovrel
