/*
 * Converts a gateway AI provider to and from a JSON object, using the same seven keys in both
 * directions, so that a value written by toJSON can be read back by fromJSON. Decoding goes
 * through PelmSuiteJSONReader, and every key is read with a required getter.
 */
#include "pelmkit/core/credits/PelmGatewayAIProvider.h"

namespace pelm {

PelmSuiteJSONObject PelmGatewayAIProvider::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["id"] = id;
    json["name"] = name;
    json["description"] = description;
    json["status"] = status;
    // Both prices pass through finiteForEncoding with their own key name, while the strings and
    // the model list are stored as they are.
    json["price_multiplier"] = finiteForEncoding(priceMultiplier, "price_multiplier");
    json["hold_usd"] = finiteForEncoding(holdUSD, "hold_usd");
    json["models"] = models;
    return json;
}

PelmGatewayAIProvider PelmGatewayAIProvider::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmGatewayAIProvider provider;
    provider.id = reader.requiredString("id");
    provider.name = reader.requiredString("name");
    provider.description = reader.requiredString("description");
    provider.status = reader.requiredString("status");
    // Both doubles are read with requiredDouble, so the key names here must match the ones toJSON
    // writes.
    provider.priceMultiplier = reader.requiredDouble("price_multiplier");
    provider.holdUSD = reader.requiredDouble("hold_usd");
    provider.models = reader.requiredStringArray("models");
    return provider;
}

}  // namespace pelm
