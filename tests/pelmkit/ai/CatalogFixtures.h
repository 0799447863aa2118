/*
 * Builds catalog JSON for the AI catalog tests. modelRow and providerRow each splice their
 * arguments into a raw-string JSON template and parse it into one row. catalog wraps the given
 * model rows under a header whose schemaVersion is 1 and adds a single provider row with id
 * "openai". Every model row carries providerId "openai", which matches that provider, so any row
 * from modelRow refers to a provider that exists in the catalog.
 */
#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <nlohmann/json.hpp>

#include <string>

namespace pelm::testing {

// A model row with every required field and no optional one.
inline PelmSuiteJSONObject modelRow(const std::string& id, const std::string& apiModelId,
                                    const std::string& displayName = "Model") {
    // The arguments are inserted without escaping, so they must hold no quote or backslash; plain
    // identifiers such as "gpt-x" fit.
    return PelmSuiteJSONObject::parse(R"({
        "id": ")" + id + R"(", "providerId": "openai", "apiModelId": ")" +
                                      apiModelId + R"(", "aliases": [],
        "displayName": ")" + displayName +
                                      R"(", "family": "f", "vendor": "v", "tier": "t",
        "deployment": "cloud", "status": "active", "contextWindow": 8192,
        "maxOutputTokens": 4096, "defaultMaxOutputTokens": 1024, "defaultTemperature": 0.7,
        "supportsTemperature": true, "usesMaxCompletionTokens": false,
        "modalities": {"input": ["text"], "output": ["text"]},
        "capabilities": {"toolCalling": true, "parallelToolCalling": false, "vision": false,
            "reasoning": false, "structuredOutputs": false, "jsonMode": false, "streaming": true,
            "systemPrompt": true, "promptCaching": false, "webSearch": false,
            "computerUse": false, "codeExecution": false, "pdfInput": false,
            "audioInput": false, "audioOutput": false},
        "reasoningEffortLevels": [], "recommendedFor": ["chat"], "tags": [], "sortOrder": 1,
        "summary": {"tr": "özet", "en": "summary"},
        "strengths": {"tr": [], "en": []}, "limitations": {"tr": [], "en": []}})");
}

// Only the id varies; every other field is a fixed value that fills the provider shape, with API
// format "openai-compatible" and bearer auth.
inline PelmSuiteJSONObject providerRow(const std::string& id) {
    return PelmSuiteJSONObject::parse(R"({"id": ")" + id + R"(", "name": "N", "shortName": "n",
        "deployment": "cloud", "apiFormat": "openai-compatible", "defaultBaseUrl": "https://x",
        "chatPath": "/chat", "modelsPath": "/models", "authType": "bearer",
        "authHeader": "Authorization", "requiresApiKey": true, "apiKeyPrefix": "sk-",
        "website": "https://x", "apiKeyUrl": "https://x/keys", "docsUrl": "https://x/docs",
        "status": "active", "accentColor": "#000000", "sortOrder": 1,
        "description": {"tr": "açıklama", "en": "description"}})");
}

inline PelmSuiteJSONObject catalog(const std::string& version,
                                   std::vector<PelmSuiteJSONObject> models,
                                   std::int64_t ttlSeconds = 3600) {
    // catalogVersion comes from the version argument and ttlSeconds defaults to 3600, so a test
    // can give two catalogs different versions or lifetimes.
    PelmSuiteJSONObject json = {{"schemaVersion", 1},
                                {"catalogVersion", version},
                                {"updatedAt", "2025-01-01T00:00:00Z"},
                                {"ttlSeconds", ttlSeconds},
                                {"source", "test"},
                                {"providers", PelmSuiteJSONObject::array({providerRow("openai")})}};
    // The models are added after the braced initializer, as one value built from the vector in the
    // order it was passed.
    json["models"] = PelmSuiteJSONObject(models);
    return json;
}

}  // namespace pelm::testing
