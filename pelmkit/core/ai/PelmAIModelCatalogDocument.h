#pragma once

#include "pelmkit/core/ai/PelmAIModelSpec.h"
#include "pelmkit/core/ai/PelmAIProviderSpec.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// The model catalog, "models.json": which AI providers and models exist, what they can do and
// what they cost. Every key is required; a row that does not decode fails the whole document.
struct PelmAIModelCatalogDocument {
    std::int64_t schemaVersion = 1;
    std::string catalogVersion;
    std::string updatedAt;
    // How long a successful check stays fresh; the registry never uses less than 300 seconds.
    std::int64_t ttlSeconds = 0;
    std::string source;
    std::vector<PelmAIProviderSpec> providers;
    std::vector<PelmAIModelSpec> models;

    // Throws PelmSuiteDecodingError (or nlohmann::json::exception).
    static PelmAIModelCatalogDocument decode(const PelmSuiteJSONObject& json);
    PelmSuiteJSONObject encode() const;

    // The first provider whose id equals `id` ignoring letter case (nothing is trimmed).
    std::optional<PelmAIProviderSpec> provider(const std::string& id) const;
    // The first model whose id, API model id or one of whose aliases equals the trimmed key
    // ignoring letter case; absent for a blank key.
    std::optional<PelmAIModelSpec> model(const std::string& idOrAlias) const;
    // The models, in document order, that pass every filter given: provider and deployment
    // ignoring letter case, a use case exactly, and the two capabilities when asked for. Empty
    // texts are no filter. (The catalog's models(providerId:...), renamed beside the field.)
    std::vector<PelmAIModelSpec> filteredModels(const std::optional<std::string>& providerId,
                                                const std::optional<std::string>& deployment,
                                                const std::optional<std::string>& recommendedFor,
                                                bool requiringToolCalling,
                                                bool requiringVision) const;

    friend bool operator==(const PelmAIModelCatalogDocument&,
                           const PelmAIModelCatalogDocument&) = default;
};

}  // namespace pelm
