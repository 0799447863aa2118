/*
 * A QML brand mark that shows either an app emblem or the suite mark. emblemRow picks the row from
 * appName_, style_ and app_, and showsSuiteMarkFor decides whether an empty row means the suite
 * mark. paint, shownApp and showsSuiteMark all go through these two, so they always agree. Nothing
 * is cached: CurrentApp looks up the running program at every call.
 */
#include "pelmkit/ui/qml/PelmBrandMarkItem.h"

#include "pelmkit/ui/design/PelmAppIdentity.h"
#include "pelmkit/ui/gfx/PelmSuiteMarkPainter.h"
#include "pelmkit/ui/qml/PelmAppEmblemItem.h"

#include <QCoreApplication>
#include <QGuiApplication>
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

void PelmBrandMarkItem::setAppName(const QString& appName) {
    if (appName == appName_) {
        return;
    }
    appName_ = appName;
    emit appearanceChanged();
    update();
}

PelmAppIdentity::BundleInfo PelmBrandMarkItem::runningProgram() {
    // Bundle names come first; each one the bundle lacks is filled from Qt, while one it has is
    // never replaced.
    PelmAppIdentity::BundleInfo names = PelmAppIdentity::BundleInfo::ofRunningProgram();
    // A program outside an application bundle (every program on Linux) has no bundle names;
    // the names the application gave Qt stand in for them, in the same order.
    if (!names.displayName) {
        // An empty Qt name leaves the field unset rather than filling it with an empty string.
        if (const QString display = QGuiApplication::applicationDisplayName(); !display.isEmpty()) {
            names.displayName = display.toStdString();
        }
    }
    if (!names.bundleName) {
        if (const QString name = QCoreApplication::applicationName(); !name.isEmpty()) {
            names.bundleName = name.toStdString();
        }
    }
    return names;
}

std::optional<PelmAppIdentity> PelmBrandMarkItem::currentIdentity() {
    return PelmAppIdentity::current(runningProgram());
}

namespace {

QString rawText(PelmAppIdentity identity) {
    const std::string_view raw = identity.rawValue();
    return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
}

}  // namespace

QString PelmBrandMarkItem::emblemRow() const {
    // A name that resolves wins outright, whatever style_ and app_ say.
    if (!appName_.isEmpty()) {
        if (const auto named = PelmAppIdentity::resolve(appName_.toStdString())) {
            return rawText(*named);
        }
    }
    // A name that fails to resolve falls back to CurrentApp even when style_ is App. Example:
    // appName "Foo" with style App shows the running program's row, or the suite mark if it has
    // none.
    const Style style = appName_.isEmpty() ? style_ : CurrentApp;
    switch (style) {
        case App:
            // app_ is returned unchecked; a value naming no row then fails fromRawValue in paint
            // and draws nothing.
            return app_;
        case CurrentApp:
            if (const auto current = currentIdentity()) {
                return rawText(*current);
            }
            return {};
        case QuastleSuite:
            return {};
    }
    // Reached only by a Style value outside the three enumerators.
    return {};
}

bool PelmBrandMarkItem::showsSuiteMark() const {
    return showsSuiteMarkFor(emblemRow());
}

bool PelmBrandMarkItem::showsSuiteMarkFor(const QString& row) const {
    // Example: App with no name and app_ empty gives false, so nothing is drawn. QuastleSuite
    // always yields an empty row and so gives true, as does CurrentApp for a program of no row.
    return (style_ != App || !appName_.isEmpty()) && row.isEmpty();
}

void PelmBrandMarkItem::paint(QPainter* painter) {
    const double side = std::min(width(), height());
    const QRectF target((width() - side) / 2, (height() - side) / 2, side, side);
    const QString row = emblemRow();
    if (showsSuiteMarkFor(row)) {
        painter->save();
        // The suite painter draws from its painter's origin, so the origin is moved to the centred
        // square first.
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
