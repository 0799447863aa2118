/*
 * Decodes, encodes, picks from and hashes a pair of Turkish and English lists; both keys are
 * required when decoding and always written when encoding.
 */
#include "pelmkit/core/ai/PelmAILocalizedList.h"

#include "pelmkit/core/text/PelmMemberwiseHash.h"

#include <nlohmann/json.hpp>

namespace pelm {

PelmAILocalizedList PelmAILocalizedList::decode(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmAILocalizedList record;
    record.tr = reader.requiredStringArray("tr");
    record.en = reader.requiredStringArray("en");
    return record;
}

PelmSuiteJSONObject PelmAILocalizedList::encode() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["tr"] = tr;
    json["en"] = en;
    return json;
}

// For tr, with tr empty and en {"a"}, the result is {"a"}; any other language tries en first; when
// both are empty the result is an empty list.
std::vector<std::string> PelmAILocalizedList::resolved(PelmLanguage language) const {
    if (language == PelmLanguage::tr) {
        return tr.empty() ? en : tr;
    }
    return en.empty() ? tr : en;
}

}  // namespace pelm

std::size_t std::hash<pelm::PelmAILocalizedList>::operator()(
    const pelm::PelmAILocalizedList& value) const noexcept {
    return pelm::PelmMemberwiseHash().add(value.tr).add(value.en).value();
}
