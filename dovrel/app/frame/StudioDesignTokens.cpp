#include "dovrel/app/frame/StudioDesignTokens.h"

#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "pelmkit/ui/design/PelmProductPalette.h"

namespace dovrel {

namespace {

QColor toQColor(const pelm::PelmRgba& colour) {
    return QColor::fromRgbF(static_cast<float>(colour.red), static_cast<float>(colour.green),
                            static_cast<float>(colour.blue), static_cast<float>(colour.alpha));
}

}  // namespace

StudioDesignTokens::StudioDesignTokens(QObject* parent) : QObject(parent) {
    using pelm::PelmGlassTokens;
    constexpr auto palette = pelm::PelmProductPalette::deepViolet;
    const auto ground = pelm::groundStops(palette);
    accent_ = toQColor(pelm::accentColor(palette));
    groundTop_ = toQColor(ground.topLeft);
    groundMiddle_ = toQColor(ground.middle);
    groundBottom_ = toQColor(ground.bottomRight);
    surface1_ = toQColor(PelmGlassTokens::surface1);
    surface2_ = toQColor(PelmGlassTokens::surface2);
    borderSubtle_ = toQColor(PelmGlassTokens::borderSubtle);
    textPrimary_ = toQColor(PelmGlassTokens::textPrimary);
    textSecondary_ = toQColor(PelmGlassTokens::textSecondary);
    textMuted_ = toQColor(PelmGlassTokens::textMuted);
    warning_ = toQColor(PelmGlassTokens::warning);
    danger_ = toQColor(PelmGlassTokens::danger);
}

}  // namespace dovrel
