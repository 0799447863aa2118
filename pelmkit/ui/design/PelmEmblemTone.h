#pragma once

#include "pelmkit/ui/design/PelmFlatPaint.h"
#include "pelmkit/ui/design/PelmRgba.h"

namespace pelm {

// The two colours an emblem drawing paints with, and the paints derived from them. Under white
// glass cut-outs are holes; in a flat tone they are painted in the light surface colour.
struct PelmEmblemTone {
    // The light surface colour that flat cut-outs and the media shades blend towards.
    static constexpr PelmRgba flatGround = hexColor(0xEEF1F7);

    PelmRgba primaryColor;
    PelmRgba accentColor;
    bool isWhiteGlass = false;

    // White at 0.98 and white at 0.72: the tone of every emblem this program renders.
    static constexpr PelmEmblemTone whiteGlass() {
        return {whiteColor(0.98), whiteColor(0.72), true};
    }
    static constexpr PelmEmblemTone flatLight(PelmRgba primary, PelmRgba accent) {
        return {primary, accent, false};
    }

    PelmFlatPaint primary() const { return primaryColor; }
    PelmFlatPaint accent() const { return accentColor; }
    // The derived alphas replace the colour's own, they do not multiply it.
    PelmFlatPaint mid() const { return primaryColor.withAlpha(0.46); }
    PelmFlatPaint soft() const { return primaryColor.withAlpha(isWhiteGlass ? 0.16 : 0.11); }
    PelmFlatPaint stroke() const { return primaryColor.withAlpha(isWhiteGlass ? 0.42 : 0.28); }
    PelmFlatPaint onPrimaryAccent() const;
    // Under white glass a hole at least 55 % strong and 1.15 times the asked strength.
    PelmFlatPaint cutout(double alpha) const;
    PelmFlatPaint primaryAlpha(double alpha) const { return primaryColor.withAlpha(alpha); }
    PelmFlatPaint accentAlpha(double alpha) const { return accentColor.withAlpha(alpha); }

    friend constexpr bool operator==(const PelmEmblemTone&, const PelmEmblemTone&) = default;
};

}  // namespace pelm
