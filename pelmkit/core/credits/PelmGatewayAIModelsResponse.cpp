/*
 * Converts the AI models reply to and from JSON, handing each provider entry to
 * PelmGatewayAIProvider's own toJSON and fromJSON in list order. Decoding needs
 * credit_unit_micros, providers and aliases.
 */
#include "pelmkit/core/credits/PelmGatewayAIModelsResponse.h"

namespace pelm {

PelmSuiteJSONObject PelmGatewayAIModelsResponse::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["credit_unit_micros"] = creditUnitMicros;
    PelmSuiteJSONObject list = PelmSuiteJSONObject::array();
    for (const PelmGatewayAIProvider& provider : providers) {
        list.push_back(provider.toJSON());
    }
    json["providers"] = std::move(list);
    json["aliases"] = aliases;
    return json;
}

PelmGatewayAIModelsResponse PelmGatewayAIModelsResponse::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmGatewayAIModelsResponse response;
    response.creditUnitMicros = reader.requiredInt64("credit_unit_micros");
    // A provider that fails to decode throws out of this loop, so no response is returned with
    // only part of its providers.
    for (const PelmSuiteJSONObject& element : reader.requiredArray("providers")) {
        response.providers.push_back(PelmGatewayAIProvider::fromJSON(element));
    }
    response.aliases = reader.requiredStringArray("aliases");
    return response;
}

}  // namespace pelm
