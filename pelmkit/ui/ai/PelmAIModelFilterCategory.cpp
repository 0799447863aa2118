/*
 * Maps each filter chip to a fixed raw string, parses such a string back, and gives the chip's
 * title in English or Turkish through pelmText. Parsing walks allAIModelFilterCategories and
 * compares against rawValue, so only categories in that array can be parsed.
 */
#include "pelmkit/ui/ai/PelmAIModelFilterCategory.h"

#include "pelmkit/core/localization/PelmLocalization.h"

namespace pelm {

std::string_view rawValue(PelmAIModelFilterCategory category) {
    switch (category) {
        case PelmAIModelFilterCategory::all:
            return "all";
        case PelmAIModelFilterCategory::fennimor:
            return "fennimor";
        case PelmAIModelFilterCategory::cloud:
            return "cloud";
        case PelmAIModelFilterCategory::local:
            return "local";
        case PelmAIModelFilterCategory::installed:
            return "installed";
        case PelmAIModelFilterCategory::reasoning:
            return "reasoning";
        // vision leaves the switch, so the final return also covers any value outside the listed
        // enumerators.
        case PelmAIModelFilterCategory::vision:
            break;
    }
    return "vision";
}

std::optional<PelmAIModelFilterCategory> aiModelFilterCategoryFromRawValue(std::string_view raw) {
    // The comparison is exact, so "Vision" or " vision" gives absent.
    for (const PelmAIModelFilterCategory category : allAIModelFilterCategories) {
        if (rawValue(category) == raw) {
            return category;
        }
    }
    return std::nullopt;
}

std::string title(PelmAIModelFilterCategory category, PelmLanguage language) {
    const auto t = [language](std::string_view en, std::string_view tr) {
        return pelmText(en, tr, std::nullopt, language);
    };
    switch (category) {
        case PelmAIModelFilterCategory::all:
            return t("All", "Tümü");
        case PelmAIModelFilterCategory::fennimor:
            return "Fennimor";
        case PelmAIModelFilterCategory::cloud:
            return t("Cloud", "Bulut");
        case PelmAIModelFilterCategory::local:
            return t("Local", "Yerel");
        case PelmAIModelFilterCategory::installed:
            return t("Installed", "Yüklü");
        case PelmAIModelFilterCategory::reasoning:
            return t("Reasoning", "Akıl Yürütme");
        case PelmAIModelFilterCategory::vision:
            break;
    }
    return t("Vision", "Görsel");
}

}  // namespace pelm
