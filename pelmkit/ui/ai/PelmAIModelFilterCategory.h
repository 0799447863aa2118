#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// The filter chips of the model browser, in the order they are shown.
enum class PelmAIModelFilterCategory { all, fennimor, cloud, local, installed, reasoning, vision };

inline constexpr std::array<PelmAIModelFilterCategory, 7> allAIModelFilterCategories = {
    PelmAIModelFilterCategory::all,       PelmAIModelFilterCategory::fennimor,
    PelmAIModelFilterCategory::cloud,     PelmAIModelFilterCategory::local,
    PelmAIModelFilterCategory::installed, PelmAIModelFilterCategory::reasoning,
    PelmAIModelFilterCategory::vision,
};

std::string_view rawValue(PelmAIModelFilterCategory category);
// Exactly one of the seven raw values, letter case included; anything else is absent.
std::optional<PelmAIModelFilterCategory> aiModelFilterCategoryFromRawValue(std::string_view raw);
// "Fennimor" stays the brand's name in every language.
std::string title(PelmAIModelFilterCategory category, PelmLanguage language);

}  // namespace pelm
