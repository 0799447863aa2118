#pragma once

#include "pelmkit/core/ai/PelmAILocalizedText.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// A provider row of the model catalog; its identity is `id`. Decoding is strict: a required field
// must be present, not null and of its JSON type; an optional one may be missing or null; a number
// for a flag or a fraction for an integer fails. Keys the record does not list are dropped.
// Encoding leaves absent fields out.
struct PelmAIProviderSpec {
    std::string id;
    std::string name;
    std::string shortName;
    std::string deployment;
    std::string apiFormat;
    std::string defaultBaseUrl;
    std::string chatPath;
    std::string modelsPath;
    std::string authType;
    std::string authHeader;
    bool requiresApiKey = false;
    std::string apiKeyPrefix;
    std::string website;
    std::string apiKeyUrl;
    std::string docsUrl;
    std::string status;
    std::string accentColor;
    std::int64_t sortOrder = 0;
    PelmAILocalizedText description;

    // Throws PelmSuiteDecodingError (or nlohmann::json::exception) for a record that breaks the
    // rules above.
    static PelmAIProviderSpec decode(const PelmSuiteJSONObject& json);
    PelmSuiteJSONObject encode() const;
    // Runs on the user's machine: `deployment` is "local" in any letter case, untrimmed.
    bool isLocal() const;

    friend bool operator==(const PelmAIProviderSpec&, const PelmAIProviderSpec&) = default;
};

}  // namespace pelm

// Memberwise, agreeing with operator==.
template <>
struct std::hash<pelm::PelmAIProviderSpec> {
    std::size_t operator()(const pelm::PelmAIProviderSpec& value) const noexcept;
};
