#include "pelmkit/core/ai/PelmAIModelCapabilities.h"

#include <nlohmann/json.hpp>

namespace pelm {

PelmAIModelCapabilities PelmAIModelCapabilities::decode(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmAIModelCapabilities record;
    record.toolCalling = reader.requiredBool("toolCalling");
    record.parallelToolCalling = reader.requiredBool("parallelToolCalling");
    record.vision = reader.requiredBool("vision");
    record.reasoning = reader.requiredBool("reasoning");
    record.structuredOutputs = reader.requiredBool("structuredOutputs");
    record.jsonMode = reader.requiredBool("jsonMode");
    record.streaming = reader.requiredBool("streaming");
    record.systemPrompt = reader.requiredBool("systemPrompt");
    record.promptCaching = reader.requiredBool("promptCaching");
    record.webSearch = reader.requiredBool("webSearch");
    record.computerUse = reader.requiredBool("computerUse");
    record.codeExecution = reader.requiredBool("codeExecution");
    record.pdfInput = reader.requiredBool("pdfInput");
    record.audioInput = reader.requiredBool("audioInput");
    record.audioOutput = reader.requiredBool("audioOutput");
    return record;
}

PelmSuiteJSONObject PelmAIModelCapabilities::encode() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["toolCalling"] = toolCalling;
    json["parallelToolCalling"] = parallelToolCalling;
    json["vision"] = vision;
    json["reasoning"] = reasoning;
    json["structuredOutputs"] = structuredOutputs;
    json["jsonMode"] = jsonMode;
    json["streaming"] = streaming;
    json["systemPrompt"] = systemPrompt;
    json["promptCaching"] = promptCaching;
    json["webSearch"] = webSearch;
    json["computerUse"] = computerUse;
    json["codeExecution"] = codeExecution;
    json["pdfInput"] = pdfInput;
    json["audioInput"] = audioInput;
    json["audioOutput"] = audioOutput;
    return json;
}

}  // namespace pelm
