#include "pelmkit/core/ai/PelmAILocalModelSpecs.h"

#include <nlohmann/json.hpp>

namespace pelm {

PelmAILocalModelSpecs PelmAILocalModelSpecs::decode(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmAILocalModelSpecs record;
    record.parameterSizeB = reader.optionalDouble("parameterSizeB");
    record.activeParametersB = reader.optionalDouble("activeParametersB");
    record.architecture = reader.optionalString("architecture");
    record.quantizationDefault = reader.optionalString("quantizationDefault");
    if (reader.has("quantizations")) {
        record.quantizations = reader.requiredStringArray("quantizations");
    }
    record.minRamGb = reader.optionalDouble("minRamGb");
    record.recommendedRamGb = reader.optionalDouble("recommendedRamGb");
    record.diskSizeGb = reader.optionalDouble("diskSizeGb");
    record.kvCacheMbPer4k = reader.optionalInt64("kvCacheMbPer4k");
    record.appleSiliconOptimized = reader.optionalBool("appleSiliconOptimized");
    record.ollamaTag = reader.optionalString("ollamaTag");
    record.lmStudioId = reader.optionalString("lmStudioId");
    record.mlxRepo = reader.optionalString("mlxRepo");
    record.huggingFaceRepo = reader.optionalString("huggingFaceRepo");
    return record;
}

PelmSuiteJSONObject PelmAILocalModelSpecs::encode() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    if (parameterSizeB) {
        json["parameterSizeB"] = finiteForEncoding(*parameterSizeB, "parameterSizeB");
    }
    if (activeParametersB) {
        json["activeParametersB"] = finiteForEncoding(*activeParametersB, "activeParametersB");
    }
    if (architecture) {
        json["architecture"] = *architecture;
    }
    if (quantizationDefault) {
        json["quantizationDefault"] = *quantizationDefault;
    }
    if (quantizations) {
        json["quantizations"] = *quantizations;
    }
    if (minRamGb) {
        json["minRamGb"] = finiteForEncoding(*minRamGb, "minRamGb");
    }
    if (recommendedRamGb) {
        json["recommendedRamGb"] = finiteForEncoding(*recommendedRamGb, "recommendedRamGb");
    }
    if (diskSizeGb) {
        json["diskSizeGb"] = finiteForEncoding(*diskSizeGb, "diskSizeGb");
    }
    if (kvCacheMbPer4k) {
        json["kvCacheMbPer4k"] = *kvCacheMbPer4k;
    }
    if (appleSiliconOptimized) {
        json["appleSiliconOptimized"] = *appleSiliconOptimized;
    }
    if (ollamaTag) {
        json["ollamaTag"] = *ollamaTag;
    }
    if (lmStudioId) {
        json["lmStudioId"] = *lmStudioId;
    }
    if (mlxRepo) {
        json["mlxRepo"] = *mlxRepo;
    }
    if (huggingFaceRepo) {
        json["huggingFaceRepo"] = *huggingFaceRepo;
    }
    return json;
}

}  // namespace pelm
