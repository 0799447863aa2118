#pragma once

#include <optional>
#include <string_view>

namespace pelm {

// The bytes of "ai-models-default.json", the model catalog shipped in the kit's resources and
// built into the library; absent when the build carries none.
std::optional<std::string_view> bundledCatalogResource();

}  // namespace pelm
