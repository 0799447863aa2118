#pragma once

#include "pelmkit/core/ai/PelmAIModelPricing.h"
#include "pelmkit/core/ai/PelmAIRamFit.h"
#include "pelmkit/ui/ai/PelmAIModelFilterCategory.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// One model the user can pick, whether the maker manages it, the catalog lists it or a local
// server reported it.
struct PelmUnifiedModelRowItem {
    std::string id;
    std::string apiModelId;
    std::string displayName;
    std::string providerId;
    std::string vendor;
    bool isFennimorManaged = false;
    bool isManagedAutoRouter = false;
    bool isLocal = false;
    bool isInstalledLocally = false;
    std::int64_t contextWindow = 0;
    std::optional<PelmAIModelPricing> pricing;
    std::optional<double> minRamGb;
    std::optional<double> recommendedRamGb;
    std::optional<std::int64_t> localSizeBytes;
    PelmAIRamFit ramFit = PelmAIRamFit::cloud;
    bool supportsVision = false;
    bool supportsReasoning = false;
    bool supportsTools = false;
    std::string summaryText;
    std::vector<std::string> tags;
    std::int64_t sortPriority = 0;
    std::optional<std::string> ollamaTag;

    friend bool operator==(const PelmUnifiedModelRowItem&,
                           const PelmUnifiedModelRowItem&) = default;

    // The category first; then the trimmed, lower-cased query as a substring of the name, model
    // name, vendor, provider, summary or a tag (never the id). A blank query accepts the row.
    bool matches(PelmAIModelFilterCategory category, std::string_view query) const;
};

}  // namespace pelm
