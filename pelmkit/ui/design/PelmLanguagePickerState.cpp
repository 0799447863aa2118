#include "pelmkit/ui/design/PelmLanguagePickerState.h"

#include "pelmkit/core/localization/PelmLocalization.h"

namespace pelm {

PelmLayoutDirection layoutDirection(PelmLanguage language) {
    return language.isRTL() ? PelmLayoutDirection::rightToLeft : PelmLayoutDirection::leftToRight;
}

std::string languageControlTitle(PelmLanguage language) {
    return pelmText("Language", "Dil", std::nullopt, language);
}

std::string languageSystemRowText(PelmLanguage language) {
    return pelmText("System Language", "Sistem Dili", std::nullopt, language) + " (" +
           std::string(PelmLanguage::systemResolved().nativeName()) + ")";
}

PelmLanguagePickerState::PelmLanguagePickerState()
    : isFollowingSystem_(PelmLanguage::isFollowingSystem()) {}

bool PelmLanguagePickerState::syncFromDefaults() {
    const bool following = PelmLanguage::isFollowingSystem();
    if (following == isFollowingSystem_) {
        return false;
    }
    isFollowingSystem_ = following;
    return true;
}

PelmLanguageSelection PelmLanguagePickerState::selection(PelmLanguage hostLanguage) const {
    return isFollowingSystem_ ? PelmLanguageSelection::system()
                              : PelmLanguageSelection::explicitLanguage(hostLanguage);
}

std::vector<PelmLanguageRow> PelmLanguagePickerState::rows(PelmLanguage hostLanguage) const {
    const PelmLanguageSelection marked = selection(hostLanguage);
    std::vector<PelmLanguageRow> rows;
    rows.push_back(
        {PelmLanguageSelection::system(), languageSystemRowText(hostLanguage), marked.isSystem()});
    for (const PelmLanguage language : PelmLanguage::sortedCases()) {
        const auto tag = PelmLanguageSelection::explicitLanguage(language);
        rows.push_back({tag, language.displayName(), tag == marked});
    }
    return rows;
}

void PelmLanguagePickerState::chooseSystem(const OnSelect& onSelect) {
    isFollowingSystem_ = true;
    PelmLanguage::applyFollowSystem([&onSelect] {
        if (onSelect) {
            onSelect(PelmLanguage::systemResolved());
        }
    });
}

void PelmLanguagePickerState::chooseLanguage(PelmLanguage language, const OnSelect& onSelect) {
    PelmLanguage::setCurrent(language);
    isFollowingSystem_ = false;
    if (onSelect) {
        onSelect(language);
    }
}

void PelmLanguagePickerState::choose(const PelmLanguageSelection& selection,
                                     const OnSelect& onSelect) {
    if (const auto language = selection.explicitValue()) {
        chooseLanguage(*language, onSelect);
    } else {
        chooseSystem(onSelect);
    }
}

}  // namespace pelm
