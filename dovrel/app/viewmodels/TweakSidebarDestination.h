#pragma once

#include "dovrel/core/models/TweakCategory.h"

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// The page the Studio window shows. Only `category` carries a value: the section it shows.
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
