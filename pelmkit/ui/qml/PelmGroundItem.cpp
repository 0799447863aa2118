/*
 * Paints the chosen palette's ground across the whole item through PelmGroundPainter and repaints
 * when the palette changes.
 */
#include "pelmkit/ui/qml/PelmGroundItem.h"

#include "pelmkit/ui/gfx/PelmGroundPainter.h"

namespace pelm {

PelmGroundItem::PelmGroundItem(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setOpaquePainting(true);
}

void PelmGroundItem::setPalette(PelmDesignTokens::Palette palette) {
    if (palette == palette_) {
        return;
    }
    palette_ = palette;
    emit paletteChanged();
    update();
}

void PelmGroundItem::paint(QPainter* painter) {
    // The Palette enum is turned into its colours on every paint.
    PelmGroundPainter::paint(*painter, QRectF(0, 0, width(), height()),
                             PelmDesignTokens::productPalette(palette_));
}

}  // namespace pelm
