#pragma once

#include "pelmkit/ui/qml/PelmOverrideCursors.h"
#include "pelmkit/ui/design/PelmTearOffDragRegion.h"

#include <QPointF>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

namespace pelm {

// `TearOffDragRegion`: an area from which the user tears something off by dragging it out of its
// window (PelmTearOffDragRegion). It shows the open hand, reports each crossing of the window's
// frame grown by 4 points once the pointer is 8 points from the press, and where a drag that
// ends outside was dropped, in screen coordinates.
class PelmTearOffDragItem : public QQuickItem {
    Q_OBJECT
    QML_NAMED_ELEMENT(TearOffDragRegion)

  public:
    explicit PelmTearOffDragItem(QQuickItem* parent = nullptr);

  signals:
    void tearOffStateChanged(bool isOutside);
    void tearOffDropped(const QPointF& screenPoint);

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    PelmTearOffDragRegion region_;
    PelmOverrideCursors cursors_;
};

}  // namespace pelm
