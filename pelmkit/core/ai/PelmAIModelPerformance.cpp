#include "pelmkit/core/ai/PelmAIModelPerformance.h"

#include "pelmkit/core/text/PelmMemberwiseHash.h"

#include <nlohmann/json.hpp>

namespace pelm {

PelmAIModelPerformance PelmAIModelPerformance::decode(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmAIModelPerformance record;
    record.speedTier = reader.requiredString("speedTier");
    record.tokensPerSecEstimate = reader.optionalInt64("tokensPerSecEstimate");
    record.ttftMsEstimate = reader.optionalInt64("ttftMsEstimate");
    record.qualityScore = reader.optionalInt64("qualityScore");
    record.codingScore = reader.optionalInt64("codingScore");
    record.agenticScore = reader.optionalInt64("agenticScore");
    record.visionScore = reader.optionalInt64("visionScore");
    record.reasoningScore = reader.optionalInt64("reasoningScore");
    return record;
}

PelmSuiteJSONObject PelmAIModelPerformance::encode() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["speedTier"] = speedTier;
    if (tokensPerSecEstimate) {
        json["tokensPerSecEstimate"] = *tokensPerSecEstimate;
    }
    if (ttftMsEstimate) {
        json["ttftMsEstimate"] = *ttftMsEstimate;
    }
    if (qualityScore) {
        json["qualityScore"] = *qualityScore;
    }
    if (codingScore) {
        json["codingScore"] = *codingScore;
    }
    if (agenticScore) {
        json["agenticScore"] = *agenticScore;
    }
    if (visionScore) {
        json["visionScore"] = *visionScore;
    }
    if (reasoningScore) {
        json["reasoningScore"] = *reasoningScore;
    }
    return json;
}

}  // namespace pelm

std::size_t std::hash<pelm::PelmAIModelPerformance>::operator()(
    const pelm::PelmAIModelPerformance& value) const noexcept {
    return pelm::PelmMemberwiseHash()
        .add(value.speedTier)
        .add(value.tokensPerSecEstimate)
        .add(value.ttftMsEstimate)
        .add(value.qualityScore)
        .add(value.codingScore)
        .add(value.agenticScore)
        .add(value.visionScore)
        .add(value.reasoningScore)
        .value();
}
