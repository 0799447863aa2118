#include "pelmkit/ui/qml/PelmBrandMarkItem.h"

#include "pelmkit/ui/design/PelmAppIdentity.h"
#include "pelmkit/ui/gfx/PelmSuiteMarkPainter.h"
#include "pelmkit/ui/qml/PelmAppEmblemItem.h"

#include <QPainter>
#include <QQuickWindow>

#include <algorithm>

namespace pelm {

PelmBrandMarkItem::PelmBrandMarkItem(QQuickItem* parent) : QQuickPaintedItem(parent) {}

void PelmBrandMarkItem::setStyle(Style style) {
    if (style == style_) {
        return;
    }
    style_ = style;
    emit appearanceChanged();
    update();
}

void PelmBrandMarkItem::setApp(const QString& app) {
    if (app == app_) {
        return;
    }
    app_ = app;
    emit appearanceChanged();
    update();
}

QString PelmBrandMarkItem::emblemRow() const {
    switch (style_) {
        case App:
            return app_;
        case CurrentApp:
            if (const auto current =
                    PelmAppIdentity::current(PelmAppIdentity::BundleInfo::ofRunningProgram())) {
                const std::string_view raw = current->rawValue();
                return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
            }
            return {};
        case QuastleSuite:
            return {};
    }
    return {};
}

bool PelmBrandMarkItem::showsSuiteMark() const {
    return style_ != App && emblemRow().isEmpty();
}

void PelmBrandMarkItem::paint(QPainter* painter) {
    const double side = std::min(width(), height());
    const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
    const QString row = emblemRow();
    if (row.isEmpty() && style_ != App) {
        painter->save();
        painter->translate(target.topLeft());
        PelmSuiteMarkPainter::paint(*painter, target.size());
        painter->restore();
        return;
    }
    // `App` with a name that is no row draws nothing: it never falls back to the suite mark.
    if (const auto identity = PelmAppIdentity::fromRawValue(row.toStdString())) {
        PelmAppEmblemItem::paintEmblem(*painter, target, *identity,
                                       window() ? window()->effectiveDevicePixelRatio() : 1.0);
    }
}

}  // namespace pelm
