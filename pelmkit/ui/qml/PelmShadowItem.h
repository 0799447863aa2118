#pragma once

#include <QColor>
#include <QQuickPaintedItem>
#include <QtQml/qqmlregistration.h>

namespace pelm {

// `SoftShadow`: the blurred shadow of a rounded rectangle, made in C++ (PelmShadowImage). The
// item is larger than the shape it shades by `blurRadius` on every side; the shape is its own
// rectangle inset by that much. Placing it (offset included) is the user's business.
class PelmShadowItem : public QQuickPaintedItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(SoftShadow)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(double cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY appearanceChanged)
    Q_PROPERTY(int blurRadius READ blurRadius WRITE setBlurRadius NOTIFY appearanceChanged)

  public:
    explicit PelmShadowItem(QQuickItem* parent = nullptr);

    QColor color() const { return color_; }
    void setColor(const QColor& color);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    int blurRadius() const { return blurRadius_; }
    void setBlurRadius(int radius);

    void paint(QPainter* painter) override;

  signals:
    void appearanceChanged();

  private:
    QColor color_ = QColor(0, 0, 0, 89);
    double cornerRadius_ = 0;
    int blurRadius_ = 12;
};

}  // namespace pelm
