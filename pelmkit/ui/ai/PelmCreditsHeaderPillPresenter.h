#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/ui/ai/PelmCreditsAccountSnapshot.h"
#include "pelmkit/ui/design/PelmRgba.h"

#include <string>

namespace pelm {

// What the credits pill in a window's header shows for one state of the account.
struct PelmCreditsHeaderPillPresenter {
    std::string label;
    std::string tooltip;
    PelmRgba dotColor;
    PelmRgba borderColor;
    bool showsWarningTriangle = false;
    PelmRgba triangleColor;

    static PelmCreditsHeaderPillPresenter present(const PelmCreditsAccountSnapshot& account,
                                                  PelmLanguage language);
};

}  // namespace pelm
