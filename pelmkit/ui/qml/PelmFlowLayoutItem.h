#pragma once

#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace pelm {

// `FlowLayout`: places its visible children left to right in their implicit sizes and wraps
// them onto further lines like words (flowMeasure and flowPlace). Qt's Flow cannot do this: it
// has one spacing for both directions and no half-point tolerance. Without a width of its own
// it lays everything on one line; its implicit height is what its width needs.
class PelmFlowLayoutItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(FlowLayout)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY spacingChanged)
    Q_PROPERTY(double lineSpacing READ lineSpacing WRITE setLineSpacing NOTIFY lineSpacingChanged)

  public:
    explicit PelmFlowLayoutItem(QQuickItem* parent = nullptr);

    double spacing() const { return spacing_; }
    void setSpacing(double spacing);
    double lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(double lineSpacing);

  signals:
    void spacingChanged();
    void lineSpacingChanged();

  protected:
    void updatePolish() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

  private:
    QList<QQuickItem*> laidOutChildren() const;

    double spacing_ = 8;
    double lineSpacing_ = 8;
};

}  // namespace pelm
