#include "pelmkit/ui/qml/PelmShadowItem.h"

#include "pelmkit/ui/gfx/PelmShadowImage.h"

#include <QPainter>
#include <QQuickWindow>

#include <cmath>

namespace pelm {

PelmShadowItem::PelmShadowItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PelmShadowItem::setColor(const QColor& color) {
    if (color == color_) {
        return;
    }
    color_ = color;
    emit appearanceChanged();
    update();
}

void PelmShadowItem::setCornerRadius(double radius) {
    if (radius == cornerRadius_) {
        return;
    }
    cornerRadius_ = radius;
    emit appearanceChanged();
    update();
}

void PelmShadowItem::setBlurRadius(int radius) {
    if (radius == blurRadius_) {
        return;
    }
    blurRadius_ = radius;
    emit appearanceChanged();
    update();
}

void PelmShadowItem::paint(QPainter* painter) {
    // Made in device pixels, so a shadow on a high-density screen is as soft as on a plain one.
    const double ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const int blur = static_cast<int>(std::lround(blurRadius_ * ratio));
    const QSize shape(static_cast<int>(std::lround((width() - 2 * blurRadius_) * ratio)),
                      static_cast<int>(std::lround((height() - 2 * blurRadius_) * ratio)));
    QImage shadow = PelmShadowImage::roundedRect(shape, cornerRadius_ * ratio, blur, color_);
    if (shadow.isNull()) {
        return;
    }
    shadow.setDevicePixelRatio(ratio);
    painter->drawImage(QRectF(0, 0, width(), height()), shadow);
}

}  // namespace pelm
