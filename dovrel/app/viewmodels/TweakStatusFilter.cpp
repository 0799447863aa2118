#include "dovrel/app/viewmodels/TweakStatusFilter.h"

namespace dovrel {

const std::array<TweakStatusFilter, 3>& allTweakStatusFilters() {
    static constexpr std::array<TweakStatusFilter, 3> filters{
        TweakStatusFilter::all, TweakStatusFilter::modifiedOnly,
        TweakStatusFilter::differsFromRecommended};
    return filters;
}

std::string_view rawValue(TweakStatusFilter filter) {
    switch (filter) {
        case TweakStatusFilter::all:
            return "all";
        case TweakStatusFilter::modifiedOnly:
            return "modifiedOnly";
        case TweakStatusFilter::differsFromRecommended:
            return "differsFromRecommended";
    }
    return "all";
}

std::optional<TweakStatusFilter> tweakStatusFilterFromRaw(std::string_view raw) {
    for (const auto filter : allTweakStatusFilters()) {
        if (rawValue(filter) == raw) {
            return filter;
        }
    }
    return std::nullopt;
}

}  // namespace dovrel
