#pragma once

#include "pelmkit/ui/qml/PelmOverrideCursors.h"
#include "pelmkit/ui/design/PelmDraggableFloatingPanel.h"

#include <QPointF>
#include <QQuickWindow>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

#include <vector>

namespace pelm {

// `DraggableFloatingPanel`: a window that moves when dragged anywhere in it once the pointer has
// moved 4 points, except on controls that track drags themselves (text inputs, sliders, scroll
// bars, and any item with `property bool pelmTracksOwnDrag: true`), over
// PelmDraggableFloatingPanel. After a drag the control under the press gets its release far
// away, so it ends without acting. Flags, level and content are the host's choice.
class PelmQuickDraggablePanel : public QQuickWindow {
    Q_OBJECT
    QML_NAMED_ELEMENT(DraggableFloatingPanel)

  public:
    explicit PelmQuickDraggablePanel(QWindow* parent = nullptr);

  signals:
    void dragBegan(const QRectF& frame);
    void dragMoved(const QRectF& frame);
    void dragEnded(const QPointF& origin);
    void dragCancelled();
    void escapePressed();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

  private:
    std::vector<PelmHitViewKind> hitChainAt(QPointF windowPosition) const;
    void syncFrame();
    void applyFrame();

    PelmDraggableFloatingPanel panel_;
    PelmPoint pointer_;
    Qt::MouseButtons buttons_;
    Qt::KeyboardModifiers modifiers_;
    PelmOverrideCursors cursors_;
};

}  // namespace pelm
