/*
 * Decodes, encodes, picks from and hashes a pair of Turkish and English texts; both strings are
 * required when decoding and always written, even when empty, when encoding.
 */
#include "pelmkit/core/ai/PelmAILocalizedText.h"

#include "pelmkit/core/text/PelmMemberwiseHash.h"

#include <nlohmann/json.hpp>

namespace pelm {

PelmAILocalizedText PelmAILocalizedText::decode(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmAILocalizedText record;
    record.tr = reader.requiredString("tr");
    record.en = reader.requiredString("en");
    return record;
}

PelmSuiteJSONObject PelmAILocalizedText::encode() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["tr"] = tr;
    json["en"] = en;
    return json;
}

// Emptiness is the only test, so a blank " " counts as present; asking for tr with tr "" and en
// "Fast" gives "Fast".
std::string PelmAILocalizedText::resolved(PelmLanguage language) const {
    if (language == PelmLanguage::tr) {
        return tr.empty() ? en : tr;
    }
    return en.empty() ? tr : en;
}

}  // namespace pelm

std::size_t std::hash<pelm::PelmAILocalizedText>::operator()(
    const pelm::PelmAILocalizedText& value) const noexcept {
    return pelm::PelmMemberwiseHash().add(value.tr).add(value.en).value();
}
