#pragma once

#include "pelmkit/core/ai/PelmAIConfig.h"
#include "pelmkit/core/ai/PelmAIModelCatalogDocument.h"
#include "pelmkit/ui/ai/PelmUnifiedModelRowItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// Which model row the host's configuration uses, and the configuration a picked row gives.
// Shared by the quick picks and the model browser.
namespace PelmAIModelSelection {

// The configured model, trimmed and compared without letter case, is the row's model name, id
// or Ollama tag.
bool isRowSelected(const PelmUnifiedModelRowItem& row, const PelmAIConfig& config);
// The whole new configuration for `row`, written by the caller in one assignment. `current`
// decides whether a cloud model keeps running on the credits gateway.
PelmAIConfig applyModelSelection(const PelmUnifiedModelRowItem& row, const PelmAIConfig& current,
                                 const PelmAIModelCatalogDocument& document);
// The first id of `preferred` that a row has as its id or model name (any letter case).
std::optional<PelmUnifiedModelRowItem> preferredRow(
    const std::vector<std::string>& preferred, const std::vector<PelmUnifiedModelRowItem>& rows);
// The name of the configured model for the header: the matching row's name, else the model as
// configured, else "Fennimor Auto".
std::string activeLabel(const PelmAIConfig& config,
                        const std::vector<PelmUnifiedModelRowItem>& rows);

}  // namespace PelmAIModelSelection

}  // namespace pelm
