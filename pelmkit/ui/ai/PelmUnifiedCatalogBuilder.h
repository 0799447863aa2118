#pragma once

#include "pelmkit/core/ai/PelmAIDiscoveredLocalModel.h"
#include "pelmkit/core/ai/PelmAIModelCatalogDocument.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/ui/ai/PelmUnifiedModelRowItem.h"

#include <vector>

namespace pelm {

// The one sorted list of pickable models: the maker's three managed models first, then models
// only a local server knows, installed catalog models, cloud models and local models that are
// not installed.
namespace PelmUnifiedCatalogBuilder {

// `hostRamGB` is the machine's memory in GiB, against which local models are fitted.
std::vector<PelmUnifiedModelRowItem> buildRows(
    const PelmAIModelCatalogDocument& document,
    const std::vector<PelmAIDiscoveredLocalModel>& discoveredLocal, PelmLanguage language,
    double hostRamGB);
// The same with this machine's physical memory.
std::vector<PelmUnifiedModelRowItem> buildRows(
    const PelmAIModelCatalogDocument& document,
    const std::vector<PelmAIDiscoveredLocalModel>& discoveredLocal, PelmLanguage language);

}  // namespace PelmUnifiedCatalogBuilder

}  // namespace pelm
