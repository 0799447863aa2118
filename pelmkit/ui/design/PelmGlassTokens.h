#pragma once

#include "pelmkit/ui/design/PelmRgba.h"

#include <array>
#include <string_view>

namespace pelm {

// The fixed colours of the glass look: white at low opacity over a dark palette ground, and the
// status colours. The design is dark only; nothing here depends on an appearance setting.
struct PelmGlassTokens {
    static constexpr PelmRgba surface1 = whiteColor(0.06);
    static constexpr PelmRgba surface2 = whiteColor(0.10);
    static constexpr PelmRgba surface3 = whiteColor(0.16);
    static constexpr PelmRgba borderSubtle = whiteColor(0.14);
    static constexpr PelmRgba borderStrong = whiteColor(0.28);
    static constexpr PelmRgba textPrimary = whiteColor(0.96);
    static constexpr PelmRgba textSecondary = whiteColor(0.72);
    static constexpr PelmRgba textMuted = whiteColor(0.50);
    static constexpr PelmRgba success = hexColor(0x3EE6A8);
    static constexpr PelmRgba warning = hexColor(0xFFB84D);
    static constexpr PelmRgba danger = hexColor(0xFF647C);
    static constexpr PelmRgba accentViolet = hexColor(0xA98BFF);
    static constexpr PelmRgba accentCyan = hexColor(0x38E8FF);
    // The opaque ground of menus and tooltips, which float over other content: glass there
    // would let the rows below show through the text.
    static constexpr PelmRgba popupSurface = hexColor(0x1C1E26);

    struct Named {
        std::string_view name;
        PelmRgba colour;
    };
    // Every token by its name, in declaration order: what the QML singleton publishes.
    static constexpr std::array<Named, 14> all{{
        {"surface1", surface1},
        {"surface2", surface2},
        {"surface3", surface3},
        {"borderSubtle", borderSubtle},
        {"borderStrong", borderStrong},
        {"textPrimary", textPrimary},
        {"textSecondary", textSecondary},
        {"textMuted", textMuted},
        {"success", success},
        {"warning", warning},
        {"danger", danger},
        {"accentViolet", accentViolet},
        {"accentCyan", accentCyan},
        {"popupSurface", popupSurface},
    }};
};

}  // namespace pelm
