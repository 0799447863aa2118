#include "pelmkit/core/ai/PelmAIRamFit.h"

#include "pelmkit/core/text/PelmRawValueTable.h"

#include <array>

namespace pelm {
namespace {

constexpr std::array<std::string_view, 4> ramFitRaws{"comfortable", "tight", "exceeds", "cloud"};

}  // namespace

std::string_view rawValue(PelmAIRamFit fit) {
    return rowOf(ramFitRaws, fit);
}

std::optional<PelmAIRamFit> aiRamFitFromRawValue(std::string_view raw) {
    return caseForRaw<PelmAIRamFit>(ramFitRaws, raw);
}

}  // namespace pelm
