#pragma once

#include "pelmkit/ui/design/PelmProductPalette.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

namespace pelm {

// The design system's colours for QML, read from the same constexpr tables the painters use:
// QML never holds a colour of its own. Dark only: nothing here follows the system palette.
class PelmDesignTokens : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Tokens)
    QML_SINGLETON

    Q_PROPERTY(QColor surface1 READ surface1 CONSTANT)
    Q_PROPERTY(QColor surface2 READ surface2 CONSTANT)
    Q_PROPERTY(QColor surface3 READ surface3 CONSTANT)
    Q_PROPERTY(QColor borderSubtle READ borderSubtle CONSTANT)
    Q_PROPERTY(QColor borderStrong READ borderStrong CONSTANT)
    Q_PROPERTY(QColor textPrimary READ textPrimary CONSTANT)
    Q_PROPERTY(QColor textSecondary READ textSecondary CONSTANT)
    Q_PROPERTY(QColor textMuted READ textMuted CONSTANT)
    Q_PROPERTY(QColor success READ success CONSTANT)
    Q_PROPERTY(QColor warning READ warning CONSTANT)
    Q_PROPERTY(QColor danger READ danger CONSTANT)
    Q_PROPERTY(QColor accentViolet READ accentViolet CONSTANT)
    Q_PROPERTY(QColor accentCyan READ accentCyan CONSTANT)
    Q_PROPERTY(QColor popupSurface READ popupSurface CONSTANT)
    Q_PROPERTY(QStringList paletteNames READ paletteNames CONSTANT)

  public:
    // The accent palettes in the table's order (Tokens.DeepViolet … in QML).
    enum Palette {
        DeepViolet,
        DeepCrimson,
        DeepAmber,
        DeepEmerald,
        DeepCobalt,
        DeepIndigo,
        DeepAbyss,
        DeepCoral,
        DeepCyan,
    };
    Q_ENUM(Palette)

    // Made once per engine, on the engine's first use of Tokens; every view of the design reads
    // them, so this is also where an engine gets the design's attached tooltips
    // (PelmGlassToolTips). The constructor is private so that QML calls this factory: with a
    // public default constructor it would construct the singleton itself.
    static PelmDesignTokens* create(QQmlEngine* qmlEngine, QJSEngine* jsEngine);

    // The design table's palette; a number outside the enumeration (QML passes plain numbers)
    // falls back to the first palette instead of reading past the table.
    static PelmProductPalette productPalette(Palette palette);

    QColor surface1() const;
    QColor surface2() const;
    QColor surface3() const;
    QColor borderSubtle() const;
    QColor borderStrong() const;
    QColor textPrimary() const;
    QColor textSecondary() const;
    QColor textMuted() const;
    QColor success() const;
    QColor warning() const;
    QColor danger() const;
    QColor accentViolet() const;
    QColor accentCyan() const;
    QColor popupSurface() const;

    // Raw values ("deepViolet", …), in the table's order.
    QStringList paletteNames() const;

    // A glass token by its name ("surface2"); an invalid colour for an unknown name.
    Q_INVOKABLE QColor color(const QString& name) const;
    Q_INVOKABLE QColor accentColor(pelm::PelmDesignTokens::Palette palette) const;
    // The ground's three colours: top left, middle, bottom right.
    Q_INVOKABLE QVariantList groundStops(pelm::PelmDesignTokens::Palette palette) const;
    // The palette of a raw value, letter case included; -1 for anything else.
    Q_INVOKABLE int paletteFromName(const QString& name) const;

  private:
    PelmDesignTokens() = default;
};

}  // namespace pelm
