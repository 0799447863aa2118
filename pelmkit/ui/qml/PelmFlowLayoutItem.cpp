/*
 * Lays visible children out in wrapping lines: it hands their implicit sizes to PelmFlowLayout and
 * applies the frames it returns. Every relevant change only schedules a polish, so several changes
 * in one frame become one updatePolish pass. These changes are spacing, a child's implicit size or
 * visibility, a child added or removed, and this item's size. That pass sets the implicit width to
 * the one-line width and the implicit height to what the current width needs. It then positions
 * and sizes each child.
 */
#include "pelmkit/ui/qml/PelmFlowLayoutItem.h"

#include "pelmkit/ui/design/PelmFlowLayout.h"

#include <vector>

namespace pelm {

PelmFlowLayoutItem::PelmFlowLayoutItem(QQuickItem* parent) : QQuickItem(parent) {}

void PelmFlowLayoutItem::setSpacing(double spacing) {
    if (spacing == spacing_) {
        return;
    }
    spacing_ = spacing;
    emit spacingChanged();
    polish();
}

void PelmFlowLayoutItem::setLineSpacing(double lineSpacing) {
    if (lineSpacing == lineSpacing_) {
        return;
    }
    lineSpacing_ = lineSpacing;
    emit lineSpacingChanged();
    polish();
}

// Hidden children take no space and keep whatever position they last had.
QList<QQuickItem*> PelmFlowLayoutItem::laidOutChildren() const {
    QList<QQuickItem*> children;
    for (QQuickItem* child : childItems()) {
        if (child->isVisible()) {
            children.append(child);
        }
    }
    return children;
}

void PelmFlowLayoutItem::updatePolish() {
    const QList<QQuickItem*> children = laidOutChildren();
    std::vector<PelmSize> sizes;
    sizes.reserve(static_cast<std::size_t>(children.size()));
    for (const QQuickItem* child : children) {
        sizes.push_back({child->implicitWidth(), child->implicitHeight()});
    }
    const PelmFlowLayout layout{spacing_, lineSpacing_};
    // One line when unbounded: the widest the layout ever wants to be.
    setImplicitWidth(layout.sizeThatFits(sizes, flowUnboundedWidth).width);
    // With no width set, the height is measured for one unbounded line, which matches the implicit
    // width.
    const double available = widthValid() ? width() : flowUnboundedWidth;
    setImplicitHeight(layout.sizeThatFits(sizes, available).height);

    // Frames come back in the order of sizes, so frame i belongs to children[i]. Children are
    // sized to their frame rather than left at their implicit size.
    const auto frames = layout.placeSubviews({0, 0, width(), height()}, sizes);
    for (qsizetype index = 0; index < children.size(); ++index) {
        const PelmRect& frame = frames[static_cast<std::size_t>(index)];
        children[index]->setPosition({frame.x, frame.y});
        children[index]->setSize({frame.width, frame.height});
    }
}

void PelmFlowLayoutItem::itemChange(ItemChange change, const ItemChangeData& data) {
    if (change == ItemChildAddedChange) {
        QQuickItem* child = data.item;
        // These connections relayout when a child's change can move its siblings. They are dropped
        // on removal so a reparented child no longer polishes this item.
        connect(child, &QQuickItem::implicitWidthChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::implicitHeightChanged, this, &QQuickItem::polish);
        connect(child, &QQuickItem::visibleChanged, this, &QQuickItem::polish);
        polish();
    } else if (change == ItemChildRemovedChange) {
        disconnect(data.item, nullptr, this, nullptr);
        polish();
    }
    QQuickItem::itemChange(change, data);
}

void PelmFlowLayoutItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    // Child positions are relative to this item, so a move alone changes nothing and only a size
    // change relayouts.
    if (newGeometry.size() != oldGeometry.size()) {
        polish();
    }
    QQuickItem::geometryChange(newGeometry, oldGeometry);
}

}  // namespace pelm
