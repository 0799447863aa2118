/*
 * Exposes the glass tokens and product palettes to QML as a singleton, converting each constexpr
 * colour to a QColor at every read. The Palette enumeration mirrors the palette table by position,
 * which the static_asserts tie together. productPalette is the gate for every palette argument, so
 * any number outside the enumeration falls back to deepViolet. create also installs the glass
 * tooltips on the engine that builds the singleton.
 */
#include "pelmkit/ui/qml/PelmDesignTokens.h"

#include "pelmkit/ui/design/PelmGlassTokens.h"
#include "pelmkit/ui/design/PelmProductPalette.h"
#include "pelmkit/ui/gfx/PelmQtColor.h"
#include "pelmkit/ui/qml/PelmGlassToolTips.h"

#include <string>

namespace pelm {

namespace {

// The enumeration's last member plus one must equal the table's length, and DeepCoral must sit at
// the same position in both.
static_assert(PelmDesignTokens::DeepCyan + 1 == productPaletteCount);
static_assert(static_cast<int>(PelmProductPalette::deepCoral) == PelmDesignTokens::DeepCoral);

}  // namespace

PelmProductPalette PelmDesignTokens::productPalette(Palette palette) {
    // A negative number cast to size_t becomes huge, so this single comparison also catches it.
    // Example: −1 and 9 (DeepCyan + 1) both give deepViolet.
    const auto index = static_cast<std::size_t>(palette);
    return index < productPaletteCount ? allProductPalettes()[index]
                                       : PelmProductPalette::deepViolet;
}

PelmDesignTokens* PelmDesignTokens::create(QQmlEngine* qmlEngine, QJSEngine* jsEngine) {
    Q_UNUSED(jsEngine)
    if (qmlEngine != nullptr) {
        PelmGlassToolTips::install(*qmlEngine);
    }
    return new PelmDesignTokens;
}

QColor PelmDesignTokens::surface1() const {
    return toQColor(PelmGlassTokens::surface1);
}
QColor PelmDesignTokens::surface2() const {
    return toQColor(PelmGlassTokens::surface2);
}
QColor PelmDesignTokens::surface3() const {
    return toQColor(PelmGlassTokens::surface3);
}
QColor PelmDesignTokens::borderSubtle() const {
    return toQColor(PelmGlassTokens::borderSubtle);
}
QColor PelmDesignTokens::borderStrong() const {
    return toQColor(PelmGlassTokens::borderStrong);
}
QColor PelmDesignTokens::textPrimary() const {
    return toQColor(PelmGlassTokens::textPrimary);
}
QColor PelmDesignTokens::textSecondary() const {
    return toQColor(PelmGlassTokens::textSecondary);
}
QColor PelmDesignTokens::textMuted() const {
    return toQColor(PelmGlassTokens::textMuted);
}
QColor PelmDesignTokens::success() const {
    return toQColor(PelmGlassTokens::success);
}
QColor PelmDesignTokens::warning() const {
    return toQColor(PelmGlassTokens::warning);
}
QColor PelmDesignTokens::danger() const {
    return toQColor(PelmGlassTokens::danger);
}
QColor PelmDesignTokens::accentViolet() const {
    return toQColor(PelmGlassTokens::accentViolet);
}
QColor PelmDesignTokens::accentCyan() const {
    return toQColor(PelmGlassTokens::accentCyan);
}
QColor PelmDesignTokens::popupSurface() const {
    return toQColor(PelmGlassTokens::popupSurface);
}

QStringList PelmDesignTokens::paletteNames() const {
    QStringList names;
    // Names follow the table's order, so name i matches Palette value i.
    for (const PelmProductPalette palette : allProductPalettes()) {
        const std::string_view raw = rawValue(palette);
        names.append(QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size())));
    }
    return names;
}

QColor PelmDesignTokens::color(const QString& name) const {
    const std::string wanted = name.toStdString();
    // An exact, case-sensitive match of the token's name; the first token with that name wins.
    for (const auto& token : PelmGlassTokens::all) {
        if (token.name == wanted) {
            return toQColor(token.colour);
        }
    }
    return {};
}

QColor PelmDesignTokens::accentColor(Palette palette) const {
    return toQColor(pelm::accentColor(productPalette(palette)));
}

QVariantList PelmDesignTokens::groundStops(Palette palette) const {
    const PelmGroundStops stops = pelm::groundStops(productPalette(palette));
    return {toQColor(stops.topLeft), toQColor(stops.middle), toQColor(stops.bottomRight)};
}

int PelmDesignTokens::paletteFromName(const QString& name) const {
    const auto palette = productPaletteFromRawValue(name.toStdString());
    // The palette's position, usable as a Palette value because the enumeration follows the
    // table's order.
    return palette ? static_cast<int>(*palette) : -1;
}

}  // namespace pelm
