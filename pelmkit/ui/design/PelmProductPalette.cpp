#include "pelmkit/ui/design/PelmProductPalette.h"

#include "pelmkit/core/suite/PelmSuiteJSON.h"
#include "pelmkit/core/text/PelmRawValueTable.h"

#include <nlohmann/json.hpp>

namespace pelm {

const std::array<PelmProductPalette, productPaletteCount>& allProductPalettes() {
    static constexpr auto cases = allCasesOf<PelmProductPalette, productPaletteCount>();
    return cases;
}

std::optional<PelmProductPalette> productPaletteFromRawValue(std::string_view raw) {
    return caseForRaw<PelmProductPalette>(productPaletteTable, raw, &PelmProductPaletteRow::raw);
}

void to_json(nlohmann::json& json, PelmProductPalette palette) {
    json = rawValue(palette);
}

void from_json(const nlohmann::json& json, PelmProductPalette& palette) {
    palette = suiteCaseFromRawValue(json, productPaletteFromRawValue, "product palette");
}

}  // namespace pelm
