#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <optional>
#include <string>
#include <string_view>

namespace pelm {

// Picks the text to show from an English and a Turkish literal written side by side: a custom
// override first, then the literal of English or Turkish, then the language's pack (and, for
// pt-PT and zh-Hant, the parent's pack), then the English literal. Never fails.
// An absent language means PelmLanguage::current().
std::string pelmText(std::string_view en, std::string_view tr,
                     std::optional<std::string_view> key = std::nullopt,
                     std::optional<PelmLanguage> language = std::nullopt);

}  // namespace pelm
