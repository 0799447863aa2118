#include "dovrel/app/viewmodels/TweakSidebarDestination.h"

#include <array>
#include <stdexcept>
#include <utility>

namespace dovrel {

namespace {

constexpr std::string_view kCategoryPrefix = "category.";

constexpr std::array<std::pair<TweakSidebarDestination::Kind, std::string_view>, 10> kPlainIds{{
    {TweakSidebarDestination::Kind::all, "all"},
    {TweakSidebarDestination::Kind::audit, "audit"},
    {TweakSidebarDestination::Kind::favorites, "favorites"},
    {TweakSidebarDestination::Kind::modified, "modified"},
    {TweakSidebarDestination::Kind::profiles, "profiles"},
    {TweakSidebarDestination::Kind::perApp, "perApp"},
    {TweakSidebarDestination::Kind::systemApps, "systemApps"},
    {TweakSidebarDestination::Kind::snapshots, "snapshots"},
    {TweakSidebarDestination::Kind::wifiQR, "wifiQR"},
    {TweakSidebarDestination::Kind::versionAndLogs, "versionAndLogs"},
}};

}  // namespace

TweakSidebarDestination TweakSidebarDestination::plain(Kind kind) {
    if (kind == Kind::category) {
        throw std::invalid_argument("a category destination needs its category");
    }
    return TweakSidebarDestination(kind, std::nullopt);
}

TweakSidebarDestination TweakSidebarDestination::category(TweakCategory category) {
    return TweakSidebarDestination(Kind::category, category);
}

std::string TweakSidebarDestination::id() const {
    if (category_) {
        return std::string(kCategoryPrefix) + std::string(rawValue(*category_));
    }
    for (const auto& [kind, id] : kPlainIds) {
        if (kind == kind_) {
            return std::string(id);
        }
    }
    return {};
}

std::optional<TweakSidebarDestination> TweakSidebarDestination::fromId(std::string_view id) {
    if (id.starts_with(kCategoryPrefix)) {
        const auto category = tweakCategoryFromRaw(id.substr(kCategoryPrefix.size()));
        return category ? std::optional(TweakSidebarDestination::category(*category))
                        : std::nullopt;
    }
    for (const auto& [kind, plainId] : kPlainIds) {
        if (plainId == id) {
            return plain(kind);
        }
    }
    return std::nullopt;
}

}  // namespace dovrel
