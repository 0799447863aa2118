#pragma once

#include <optional>
#include <string_view>

namespace pelm {

// How well a model fits into the machine's memory.
enum class PelmAIRamFit {
    comfortable,
    tight,
    exceeds,
    // The model does not run on the machine, or nothing is known about running it there.
    cloud,
};

std::string_view rawValue(PelmAIRamFit fit);
// Exactly the text value, letter case included; anything else is absent.
std::optional<PelmAIRamFit> aiRamFitFromRawValue(std::string_view raw);

}  // namespace pelm
