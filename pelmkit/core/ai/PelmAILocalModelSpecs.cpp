/*
 * Turns a local-model record to and from the suite's JSON object, and hashes it. decode reads each
 * of the fourteen keys through a PelmSuiteJSONReader, so a missing or null key leaves its field
 * absent. encode writes only the fields that are set, so a decoded record encodes back without the
 * keys it lacked. The hash walks the same fourteen members that the defaulted operator== compares,
 * which keeps the hashes of equal records equal.
 */
#include "pelmkit/core/ai/PelmAILocalModelSpecs.h"

#include "pelmkit/core/text/PelmMemberwiseHash.h"

#include <nlohmann/json.hpp>

namespace pelm {

PelmAILocalModelSpecs PelmAILocalModelSpecs::decode(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmAILocalModelSpecs record;
    record.parameterSizeB = reader.optionalDouble("parameterSizeB");
    record.activeParametersB = reader.optionalDouble("activeParametersB");
    record.architecture = reader.optionalString("architecture");
    record.quantizationDefault = reader.optionalString("quantizationDefault");
    // The list is read only when the reader reports the key, and then through the required reader,
    // so a present value must be an array of strings; otherwise the field stays absent.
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

// Each optional is tested first, so an absent field leaves its key out rather than writing null.
// The doubles pass through finiteForEncoding with their own key name, and the other values are
// stored as they are.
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

// Adds all fourteen members in declaration order, the same set operator== compares, so two equal
// records always give the same value.
std::size_t std::hash<pelm::PelmAILocalModelSpecs>::operator()(
    const pelm::PelmAILocalModelSpecs& value) const noexcept {
    return pelm::PelmMemberwiseHash()
        .add(value.parameterSizeB)
        .add(value.activeParametersB)
        .add(value.architecture)
        .add(value.quantizationDefault)
        .add(value.quantizations)
        .add(value.minRamGb)
        .add(value.recommendedRamGb)
        .add(value.diskSizeGb)
        .add(value.kvCacheMbPer4k)
        .add(value.appleSiliconOptimized)
        .add(value.ollamaTag)
        .add(value.lmStudioId)
        .add(value.mlxRepo)
        .add(value.huggingFaceRepo)
        .value();
}
