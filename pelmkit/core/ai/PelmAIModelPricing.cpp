#include "pelmkit/core/ai/PelmAIModelPricing.h"

#include "pelmkit/core/text/PelmMemberwiseHash.h"

#include <nlohmann/json.hpp>

namespace pelm {

PelmAIModelPricing PelmAIModelPricing::decode(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmAIModelPricing record;
    record.currency = reader.requiredString("currency");
    record.inputPer1M = reader.optionalDouble("inputPer1M");
    record.outputPer1M = reader.optionalDouble("outputPer1M");
    record.cachedInputPer1M = reader.optionalDouble("cachedInputPer1M");
    record.cacheWritePer1M = reader.optionalDouble("cacheWritePer1M");
    record.batchInputPer1M = reader.optionalDouble("batchInputPer1M");
    record.batchOutputPer1M = reader.optionalDouble("batchOutputPer1M");
    record.freeTierAvailable = reader.requiredBool("freeTierAvailable");
    return record;
}

PelmSuiteJSONObject PelmAIModelPricing::encode() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["currency"] = currency;
    if (inputPer1M) {
        json["inputPer1M"] = finiteForEncoding(*inputPer1M, "inputPer1M");
    }
    if (outputPer1M) {
        json["outputPer1M"] = finiteForEncoding(*outputPer1M, "outputPer1M");
    }
    if (cachedInputPer1M) {
        json["cachedInputPer1M"] = finiteForEncoding(*cachedInputPer1M, "cachedInputPer1M");
    }
    if (cacheWritePer1M) {
        json["cacheWritePer1M"] = finiteForEncoding(*cacheWritePer1M, "cacheWritePer1M");
    }
    if (batchInputPer1M) {
        json["batchInputPer1M"] = finiteForEncoding(*batchInputPer1M, "batchInputPer1M");
    }
    if (batchOutputPer1M) {
        json["batchOutputPer1M"] = finiteForEncoding(*batchOutputPer1M, "batchOutputPer1M");
    }
    json["freeTierAvailable"] = freeTierAvailable;
    return json;
}

bool PelmAIModelPricing::isFree() const {
    return inputPer1M.value_or(0) == 0 && outputPer1M.value_or(0) == 0;
}

}  // namespace pelm

std::size_t std::hash<pelm::PelmAIModelPricing>::operator()(
    const pelm::PelmAIModelPricing& value) const noexcept {
    return pelm::PelmMemberwiseHash()
        .add(value.currency)
        .add(value.inputPer1M)
        .add(value.outputPer1M)
        .add(value.cachedInputPer1M)
        .add(value.cacheWritePer1M)
        .add(value.batchInputPer1M)
        .add(value.batchOutputPer1M)
        .add(value.freeTierAvailable)
        .value();
}
