#include "dovrel/app/viewmodels/TweakSidebarDestination.h"

#include "pelmkit/core/text/PelmRawValueTable.h"

#include <array>
#include <stdexcept>

namespace dovrel {

namespace {

constexpr std::string_view kCategoryPrefix = "category.";

// Every kind's id in declaration order; the category's is only its prefix.
constexpr std::array<std::string_view, 11> kIds{
    "all",    "audit",      "favorites", "modified", "category.",     "profiles",
    "perApp", "systemApps", "snapshots", "wifiQR",   "versionAndLogs"};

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
    return std::string(pelm::rowOf(kIds, kind_));
}

std::optional<TweakSidebarDestination> TweakSidebarDestination::fromId(std::string_view id) {
    if (id.starts_with(kCategoryPrefix)) {
        const auto category = tweakCategoryFromRaw(id.substr(kCategoryPrefix.size()));
        return category ? std::optional(TweakSidebarDestination::category(*category))
                        : std::nullopt;
    }
    const auto kind = pelm::caseForRaw<Kind>(kIds, id);
    return kind && *kind != Kind::category ? std::optional(plain(*kind)) : std::nullopt;
}

}  // namespace dovrel
