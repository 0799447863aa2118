#pragma once

#include "pelmkit/ui/qml/PelmDesignTokens.h"

#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pelm {

// `GroundBackground`: the full-window ground of one palette. It takes no mouse buttons, so
// clicks reach whatever lies below it.
class PelmGroundItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(GroundBackground)
    Q_PROPERTY(
        pelm::PelmDesignTokens::Palette palette READ palette WRITE setPalette NOTIFY paletteChanged)

  public:
    explicit PelmGroundItem(QQuickItem* parent = nullptr);

    PelmDesignTokens::Palette palette() const { return palette_; }
    void setPalette(PelmDesignTokens::Palette palette);

    void paint(QPainter* painter) override;

  signals:
    void paletteChanged();

  private:
    PelmDesignTokens::Palette palette_ = PelmDesignTokens::DeepViolet;
};

}  // namespace pelm
