#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <functional>
#include <string>
#include <vector>

namespace pelm {

enum class PelmLayoutDirection { leftToRight, rightToLeft };

// Right to left for Arabic, Persian and Hebrew, as PelmLanguage::isRTL says.
PelmLayoutDirection layoutDirection(PelmLanguage language);

// "Language" in `language`: the menu button's tooltip and a picker's title when none is given.
std::string languageControlTitle(PelmLanguage language);
// "System Language (<native name of the system's language>)" in `language`.
std::string languageSystemRowText(PelmLanguage language);

// One choice of the language menu and picker. A divider follows the system row.
struct PelmLanguageRow {
    PelmLanguageSelection tag;
    std::string text;  // shown verbatim
    bool isMarked = false;
};

// What the language menu button and picker keep of their own: whether the user follows the
// system. The chosen language itself belongs to the host, which passes it back in; the stored
// choice lives in the user defaults through PelmLanguage.
class PelmLanguagePickerState {
  public:
    using OnSelect = std::function<void(PelmLanguage)>;

    // Follows the stored preference at creation.
    PelmLanguagePickerState();

    bool isFollowingSystem() const { return isFollowingSystem_; }

    // Reads the stored preference again (when the view comes on screen); true only when the flag
    // changed, so an unchanged value announces nothing.
    bool syncFromDefaults();

    // The picker's selection: `system` while following the system, else the host's language.
    PelmLanguageSelection selection(PelmLanguage hostLanguage) const;

    // The system row, then the 37 languages by English name. While the system is followed only
    // the system row is marked, even when the host's language is the system's.
    std::vector<PelmLanguageRow> rows(PelmLanguage hostLanguage) const;

    // Stores "system" and announces the resolved language, then hands that language to
    // `onSelect` while the stored "system" is protected from the host's own setCurrent.
    void chooseSystem(const OnSelect& onSelect);
    // Stores and announces `language` before `onSelect` sees it.
    void chooseLanguage(PelmLanguage language, const OnSelect& onSelect);
    // Writing the picker's selection: the system row or a language's row.
    void choose(const PelmLanguageSelection& selection, const OnSelect& onSelect);

  private:
    bool isFollowingSystem_;
};

}  // namespace pelm
