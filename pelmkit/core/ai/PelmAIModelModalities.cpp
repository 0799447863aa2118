#include "pelmkit/core/ai/PelmAIModelModalities.h"

#include "pelmkit/core/text/PelmMemberwiseHash.h"

#include <nlohmann/json.hpp>

namespace pelm {

PelmAIModelModalities PelmAIModelModalities::decode(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmAIModelModalities record;
    record.input = reader.requiredStringArray("input");
    record.output = reader.requiredStringArray("output");
    return record;
}

PelmSuiteJSONObject PelmAIModelModalities::encode() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["input"] = input;
    json["output"] = output;
    return json;
}

}  // namespace pelm

std::size_t std::hash<pelm::PelmAIModelModalities>::operator()(
    const pelm::PelmAIModelModalities& value) const noexcept {
    return pelm::PelmMemberwiseHash().add(value.input).add(value.output).value();
}
