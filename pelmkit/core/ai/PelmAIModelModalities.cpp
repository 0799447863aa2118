#include "pelmkit/core/ai/PelmAIModelModalities.h"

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
