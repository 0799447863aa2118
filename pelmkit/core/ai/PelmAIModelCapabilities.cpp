/*
 * Reads, writes and hashes the fifteen capability flags of a model. Each flag is decoded with the
 * required reader, so a record that lacks any one of them, or gives it as null or a number, throws
 * rather than falling back to false. encode writes every flag, false ones included, so its output
 * always has all fifteen keys and decodes back to an equal record.
 */
#include "pelmkit/core/ai/PelmAIModelCapabilities.h"

#include "pelmkit/core/text/PelmMemberwiseHash.h"

#include <nlohmann/json.hpp>

namespace pelm {

PelmAIModelCapabilities PelmAIModelCapabilities::decode(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmAIModelCapabilities record;
    // The declared defaults of false never survive decoding, since every field below is
    // overwritten or the call throws.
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

// Keys are written under the same names that decode reads them with; renaming a key on one side
// alone would make encoded output fail to decode.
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

// All fifteen flags are fed in declaration order, the same members operator== compares, so equal
// records hash equally.
std::size_t std::hash<pelm::PelmAIModelCapabilities>::operator()(
    const pelm::PelmAIModelCapabilities& value) const noexcept {
    return pelm::PelmMemberwiseHash()
        .add(value.toolCalling)
        .add(value.parallelToolCalling)
        .add(value.vision)
        .add(value.reasoning)
        .add(value.structuredOutputs)
        .add(value.jsonMode)
        .add(value.streaming)
        .add(value.systemPrompt)
        .add(value.promptCaching)
        .add(value.webSearch)
        .add(value.computerUse)
        .add(value.codeExecution)
        .add(value.pdfInput)
        .add(value.audioInput)
        .add(value.audioOutput)
        .value();
}
