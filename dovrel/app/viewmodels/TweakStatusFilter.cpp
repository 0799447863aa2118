#include "dovrel/app/viewmodels/TweakStatusFilter.h"

#include "pelmkit/core/text/PelmRawValueTable.h"

namespace dovrel {

namespace {

// In declaration order.
constexpr std::array<std::string_view, 3> kRawValues{"all", "modifiedOnly",
                                                     "differsFromRecommended"};

}  // namespace

const std::array<TweakStatusFilter, 3>& allTweakStatusFilters() {
    static constexpr auto filters = pelm::allCasesOf<TweakStatusFilter, 3>();
    return filters;
}

std::string_view rawValue(TweakStatusFilter filter) {
    return pelm::rowOf(kRawValues, filter);
}

std::optional<TweakStatusFilter> tweakStatusFilterFromRaw(std::string_view raw) {
    return pelm::caseForRaw<TweakStatusFilter>(kRawValues, raw);
}

}  // namespace dovrel
