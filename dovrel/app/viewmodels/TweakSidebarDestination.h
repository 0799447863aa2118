#pragma once

#include "dovrel/core/models/TweakCategory.h"

#include <compare>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dovrel {

// A page's name in both interface languages.
struct TweakPageTitle {
    std::string_view en;
    std::string_view tr;

    friend bool operator==(const TweakPageTitle&, const TweakPageTitle&) = default;
};

// The page the Studio window shows. Only `category` carries a value: the section it shows.
//
// This is also the one table of the pages: what the sidebar, the window's frame, the Dovrel menu
// and the pages' headers call each page and which symbol stands for it all come from here, so a
// page is named in one place.
class TweakSidebarDestination {
  public:
    enum class Kind {
        all,
        audit,
        favorites,
        modified,
        category,
        profiles,
        perApp,
        systemApps,
        snapshots,
        wifiQR,
        versionAndLogs,
    };
    // The sidebar's groups, in the order it shows them.
    enum class Section { overview, categories, workspace };
    // A page's entry in the Dovrel menu: the key that opens it with Command, and its name there.
    struct MenuEntry {
        std::string_view key;
        TweakPageTitle title;
    };

    // Any kind but `category`, which needs its section: use category(TweakCategory).
    static TweakSidebarDestination plain(Kind kind);
    static TweakSidebarDestination category(TweakCategory category);
    static TweakSidebarDestination all() { return plain(Kind::all); }

    // "all", "audit", …, or "category." followed by the category's raw value.
    std::string id() const;
    // The destination an id names exactly (letter case counts); nothing for any other text.
    static std::optional<TweakSidebarDestination> fromId(std::string_view id);

    Kind kind() const { return kind_; }
    // Set exactly for `category`.
    std::optional<TweakCategory> sectionCategory() const { return category_; }

    // Every page once, in the sidebar's order: the overview pages, the categories, the
    // workspace pages.
    static const std::vector<TweakSidebarDestination>& sidebarOrder();

    Section section() const;
    std::string_view symbol() const;
    // The page's name in the sidebar; the window's frame names it so too.
    TweakPageTitle title() const;
    // Nothing for the pages the Dovrel menu does not list.
    std::optional<MenuEntry> menuEntry() const;
    // The title atop the page itself, which may say more than the sidebar's. Nothing for the
    // version page, whose header the kit's shared view draws.
    std::optional<TweakPageTitle> headerTitle() const;

    friend bool operator==(const TweakSidebarDestination&,
                           const TweakSidebarDestination&) = default;
    friend auto operator<=>(const TweakSidebarDestination&,
                            const TweakSidebarDestination&) = default;

  private:
    TweakSidebarDestination(Kind kind, std::optional<TweakCategory> category)
        : kind_(kind), category_(category) {}

    Kind kind_;
    std::optional<TweakCategory> category_;
};

}  // namespace dovrel
