#include "pelmkit/core/ai/PelmAIProviderSpec.h"

#include "pelmkit/core/text/PelmMemberwiseHash.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

namespace pelm {

PelmAIProviderSpec PelmAIProviderSpec::decode(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmAIProviderSpec record;
    record.id = reader.requiredString("id");
    record.name = reader.requiredString("name");
    record.shortName = reader.requiredString("shortName");
    record.deployment = reader.requiredString("deployment");
    record.apiFormat = reader.requiredString("apiFormat");
    record.defaultBaseUrl = reader.requiredString("defaultBaseUrl");
    record.chatPath = reader.requiredString("chatPath");
    record.modelsPath = reader.requiredString("modelsPath");
    record.authType = reader.requiredString("authType");
    record.authHeader = reader.requiredString("authHeader");
    record.requiresApiKey = reader.requiredBool("requiresApiKey");
    record.apiKeyPrefix = reader.requiredString("apiKeyPrefix");
    record.website = reader.requiredString("website");
    record.apiKeyUrl = reader.requiredString("apiKeyUrl");
    record.docsUrl = reader.requiredString("docsUrl");
    record.status = reader.requiredString("status");
    record.accentColor = reader.requiredString("accentColor");
    record.sortOrder = reader.requiredInt64("sortOrder");
    record.description = PelmAILocalizedText::decode(reader.requiredObject("description"));
    return record;
}

PelmSuiteJSONObject PelmAIProviderSpec::encode() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["id"] = id;
    json["name"] = name;
    json["shortName"] = shortName;
    json["deployment"] = deployment;
    json["apiFormat"] = apiFormat;
    json["defaultBaseUrl"] = defaultBaseUrl;
    json["chatPath"] = chatPath;
    json["modelsPath"] = modelsPath;
    json["authType"] = authType;
    json["authHeader"] = authHeader;
    json["requiresApiKey"] = requiresApiKey;
    json["apiKeyPrefix"] = apiKeyPrefix;
    json["website"] = website;
    json["apiKeyUrl"] = apiKeyUrl;
    json["docsUrl"] = docsUrl;
    json["status"] = status;
    json["accentColor"] = accentColor;
    json["sortOrder"] = sortOrder;
    json["description"] = description.encode();
    return json;
}

bool PelmAIProviderSpec::isLocal() const {
    return unicode::lowercased(deployment) == "local";
}

}  // namespace pelm

std::size_t std::hash<pelm::PelmAIProviderSpec>::operator()(
    const pelm::PelmAIProviderSpec& value) const noexcept {
    return pelm::PelmMemberwiseHash()
        .add(value.id)
        .add(value.name)
        .add(value.shortName)
        .add(value.deployment)
        .add(value.apiFormat)
        .add(value.defaultBaseUrl)
        .add(value.chatPath)
        .add(value.modelsPath)
        .add(value.authType)
        .add(value.authHeader)
        .add(value.requiresApiKey)
        .add(value.apiKeyPrefix)
        .add(value.website)
        .add(value.apiKeyUrl)
        .add(value.docsUrl)
        .add(value.status)
        .add(value.accentColor)
        .add(value.sortOrder)
        .add(value.description)
        .value();
}
