/*
 * A QML item showing one app's emblem. Each setter ignores an unchanged value, and otherwise emits
 * the shared appearanceChanged and schedules a repaint. paint parses app_ afresh every time and
 * hands the row to the static paintEmblem, which the brand mark also calls. paintEmblem fetches
 * the image from PelmEmblemRenderer at the shorter side and the pixel ratio, centres it, and tints
 * a copy for a template.
 */
#include "pelmkit/ui/qml/PelmAppEmblemItem.h"

#include "pelmkit/ui/design/PelmAppIdentity.h"
#include "pelmkit/ui/gfx/PelmEmblemRenderer.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>

namespace pelm {

PelmAppEmblemItem::PelmAppEmblemItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PelmAppEmblemItem::setApp(const QString& app) {
    // All properties, valid included, share one notify signal, so skipping the no-op keeps
    // bindings from re-reading everything for nothing.
    if (app == app_) {
        return;
    }
    app_ = app;
    emit appearanceChanged();
    update();
}

void PelmAppEmblemItem::setAsTemplate(bool asTemplate) {
    if (asTemplate == asTemplate_) {
        return;
    }
    asTemplate_ = asTemplate;
    emit appearanceChanged();
    update();
}

void PelmAppEmblemItem::setTemplateColor(const QColor& colour) {
    if (colour == templateColor_) {
        return;
    }
    templateColor_ = colour;
    emit appearanceChanged();
    update();
}

bool PelmAppEmblemItem::valid() const {
    return PelmAppIdentity::fromRawValue(app_.toStdString()).has_value();
}

void PelmAppEmblemItem::paintEmblem(QPainter& painter, const QRectF& bounds,
                                    PelmAppIdentity identity, double devicePixelRatio,
                                    bool asTemplate, const QColor& tintColour) {
    // The emblem is square and sized by the shorter side. Example: bounds of 100×60 give a side of
    // 60 placed at x + 20, y + 0.
    const double side = std::min(bounds.width(), bounds.height());
    const QImage emblem = PelmEmblemRenderer::image(identity, side, devicePixelRatio, asTemplate);
    if (emblem.isNull()) {
        return;
    }
    const QRectF target(bounds.x() + (bounds.width() - side) / 2,
                        bounds.y() + (bounds.height() - side) / 2, side, side);
    if (!asTemplate) {
        painter.drawImage(target, emblem);
        return;
    }
    // A template is only a shape: its alpha in the tint, coloured on a copy so that the cached
    // image stays white glass.
    QImage tinted = emblem.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter tint(&tinted);
    // SourceIn keeps each destination pixel's alpha and replaces its colour with the tint: a pixel
    // of alpha 0.4 becomes the tint at 0.4 times the tint's own alpha.
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(tinted.rect(), tintColour);
    // The tint painter must end before the image it paints into is drawn.
    tint.end();
    painter.drawImage(target, tinted);
}

void PelmAppEmblemItem::paint(QPainter* painter) {
    const auto identity = PelmAppIdentity::fromRawValue(app_.toStdString());
    if (!identity) {
        return;
    }
    // Before the item is in a window there is no ratio to read, so it draws at 1.
    paintEmblem(*painter, QRectF(0, 0, width(), height()), *identity,
                window() ? window()->effectiveDevicePixelRatio() : 1.0, asTemplate_,
                templateColor_);
}

}  // namespace pelm
