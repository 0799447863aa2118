#include "pelmkit/core/ai/PelmAIModelSpec.h"

#include "pelmkit/core/text/PelmMemberwiseHash.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

namespace pelm {

PelmAIModelSpec PelmAIModelSpec::decode(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmAIModelSpec record;
    record.id = reader.requiredString("id");
    record.providerId = reader.requiredString("providerId");
    record.apiModelId = reader.requiredString("apiModelId");
    record.aliases = reader.requiredStringArray("aliases");
    record.displayName = reader.requiredString("displayName");
    record.family = reader.requiredString("family");
    record.vendor = reader.requiredString("vendor");
    record.tier = reader.requiredString("tier");
    record.deployment = reader.requiredString("deployment");
    record.status = reader.requiredString("status");
    record.releaseDate = reader.optionalString("releaseDate");
    record.knowledgeCutoff = reader.optionalString("knowledgeCutoff");
    record.license = reader.optionalString("license");
    record.contextWindow = reader.requiredInt64("contextWindow");
    record.maxOutputTokens = reader.requiredInt64("maxOutputTokens");
    record.defaultMaxOutputTokens = reader.requiredInt64("defaultMaxOutputTokens");
    record.defaultTemperature = reader.requiredDouble("defaultTemperature");
    record.supportsTemperature = reader.requiredBool("supportsTemperature");
    record.usesMaxCompletionTokens = reader.requiredBool("usesMaxCompletionTokens");
    record.modalities = PelmAIModelModalities::decode(reader.requiredObject("modalities"));
    record.capabilities = PelmAIModelCapabilities::decode(reader.requiredObject("capabilities"));
    record.reasoningEffortLevels = reader.requiredStringArray("reasoningEffortLevels");
    if (const PelmSuiteJSONObject* value = reader.optionalObject("pricing")) {
        record.pricing = PelmAIModelPricing::decode(*value);
    }
    if (const PelmSuiteJSONObject* value = reader.optionalObject("performance")) {
        record.performance = PelmAIModelPerformance::decode(*value);
    }
    if (const PelmSuiteJSONObject* value = reader.optionalObject("localSpecs")) {
        record.localSpecs = PelmAILocalModelSpecs::decode(*value);
    }
    record.recommendedFor = reader.requiredStringArray("recommendedFor");
    record.tags = reader.requiredStringArray("tags");
    record.sortOrder = reader.requiredInt64("sortOrder");
    record.summary = PelmAILocalizedText::decode(reader.requiredObject("summary"));
    record.strengths = PelmAILocalizedList::decode(reader.requiredObject("strengths"));
    record.limitations = PelmAILocalizedList::decode(reader.requiredObject("limitations"));
    return record;
}

PelmSuiteJSONObject PelmAIModelSpec::encode() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["id"] = id;
    json["providerId"] = providerId;
    json["apiModelId"] = apiModelId;
    json["aliases"] = aliases;
    json["displayName"] = displayName;
    json["family"] = family;
    json["vendor"] = vendor;
    json["tier"] = tier;
    json["deployment"] = deployment;
    json["status"] = status;
    if (releaseDate) {
        json["releaseDate"] = *releaseDate;
    }
    if (knowledgeCutoff) {
        json["knowledgeCutoff"] = *knowledgeCutoff;
    }
    if (license) {
        json["license"] = *license;
    }
    json["contextWindow"] = contextWindow;
    json["maxOutputTokens"] = maxOutputTokens;
    json["defaultMaxOutputTokens"] = defaultMaxOutputTokens;
    json["defaultTemperature"] = finiteForEncoding(defaultTemperature, "defaultTemperature");
    json["supportsTemperature"] = supportsTemperature;
    json["usesMaxCompletionTokens"] = usesMaxCompletionTokens;
    json["modalities"] = modalities.encode();
    json["capabilities"] = capabilities.encode();
    json["reasoningEffortLevels"] = reasoningEffortLevels;
    if (pricing) {
        json["pricing"] = pricing->encode();
    }
    if (performance) {
        json["performance"] = performance->encode();
    }
    if (localSpecs) {
        json["localSpecs"] = localSpecs->encode();
    }
    json["recommendedFor"] = recommendedFor;
    json["tags"] = tags;
    json["sortOrder"] = sortOrder;
    json["summary"] = summary.encode();
    json["strengths"] = strengths.encode();
    json["limitations"] = limitations.encode();
    return json;
}

bool PelmAIModelSpec::isLocal() const {
    return unicode::lowercased(deployment) == "local";
}

// The recommended figure is tested first, so it decides even when the catalog puts it below the
// minimum; a host figure that is not a number fits nowhere.
PelmAIRamFit PelmAIModelSpec::ramFit(double hostRamGB) const {
    if (!isLocal() || !localSpecs) {
        return PelmAIRamFit::cloud;
    }
    const double minimum = localSpecs->minRamGb.value_or(8);
    const double recommended = localSpecs->recommendedRamGb.value_or(minimum * 1.5);
    if (hostRamGB >= recommended) {
        return PelmAIRamFit::comfortable;
    }
    return hostRamGB >= minimum ? PelmAIRamFit::tight : PelmAIRamFit::exceeds;
}

}  // namespace pelm

std::size_t std::hash<pelm::PelmAIModelSpec>::operator()(
    const pelm::PelmAIModelSpec& value) const noexcept {
    return pelm::PelmMemberwiseHash()
        .add(value.id)
        .add(value.providerId)
        .add(value.apiModelId)
        .add(value.aliases)
        .add(value.displayName)
        .add(value.family)
        .add(value.vendor)
        .add(value.tier)
        .add(value.deployment)
        .add(value.status)
        .add(value.releaseDate)
        .add(value.knowledgeCutoff)
        .add(value.license)
        .add(value.contextWindow)
        .add(value.maxOutputTokens)
        .add(value.defaultMaxOutputTokens)
        .add(value.defaultTemperature)
        .add(value.supportsTemperature)
        .add(value.usesMaxCompletionTokens)
        .add(value.modalities)
        .add(value.capabilities)
        .add(value.reasoningEffortLevels)
        .add(value.pricing)
        .add(value.performance)
        .add(value.localSpecs)
        .add(value.recommendedFor)
        .add(value.tags)
        .add(value.sortOrder)
        .add(value.summary)
        .add(value.strengths)
        .add(value.limitations)
        .value();
}
