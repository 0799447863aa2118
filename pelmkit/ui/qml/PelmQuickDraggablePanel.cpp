/*
 * Connects a QQuickWindow to PelmDraggableFloatingPanel. Left-button mouse events reach the panel
 * first, with the global pointer stored in pointer_ for its location provider. The panel's
 * disposition decides whether Qt Quick still gets the event. At press the panel receives the
 * window's geometry and the kinds of items under the point, innermost first. During a drag,
 * applyFrame moves the window to the panel's frame. The panel's callbacks become signals, cursor
 * pushes and a synthetic release; losing activation, hiding and Escape reach it as resign-key,
 * order-out and cancel.
 */
#include "pelmkit/ui/qml/PelmQuickDraggablePanel.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>

#include <cmath>

namespace pelm {

namespace {

QRectF toQRect(const PelmRect& rect) {
    return {rect.x, rect.y, rect.width, rect.height};
}

// What kind of control an item is, for the panel's test of controls that track drags.
PelmHitViewKind kindOf(const QQuickItem& item) {
    // The opt-out property is tested before the class checks, so any item can mark itself.
    if (item.property("pelmTracksOwnDrag").toBool()) {
        return PelmHitViewKind::customDragTracking;
    }
    if (item.inherits("QQuickTextEdit")) {
        return PelmHitViewKind::textView;
    }
    if (item.inherits("QQuickTextInput")) {
        return PelmHitViewKind::textField;
    }
    // Each item is classified on its own; one matching none of these counts as other.
    if (item.inherits("QQuickSlider") || item.inherits("QQuickRangeSlider")) {
        return PelmHitViewKind::slider;
    }
    if (item.inherits("QQuickScrollBar")) {
        return PelmHitViewKind::scroller;
    }
    return PelmHitViewKind::other;
}

}  // namespace

PelmQuickDraggablePanel::PelmQuickDraggablePanel(QWindow* parent)
    : QQuickWindow(parent), panel_(PelmRect{}) {
    panel_.screenMouseLocationProvider = [this] { return pointer_; };
    panel_.onDragBegan = [this](PelmRect frame) { emit dragBegan(toQRect(frame)); };
    panel_.onDragMoved = [this](PelmRect frame) { emit dragMoved(toQRect(frame)); };
    panel_.onDragEnded = [this](PelmPoint origin) { emit dragEnded({origin.x, origin.y}); };
    panel_.onDragCancelled = [this] { emit dragCancelled(); };
    panel_.onEscapePressed = [this] { emit escapePressed(); };
    panel_.pushClosedHandCursor = [this] { cursors_.pushClosedHand(); };
    panel_.popCursor = [this] { cursors_.pop(); };
    panel_.sendMouseUpInstead = [this](PelmPoint windowLocation) {
        // Qt's controls decide on their pressed state, not on where the release lands: a
        // button still pressed fires wherever it is released. Taking the grab away first ends
        // the control's press without acting; the far-away release then reaches no one that
        // could act on it.
        if (QQuickItem* grabber = mouseGrabberItem()) {
            grabber->ungrabMouse();
        }
        // The release uses the buttons and modifiers saved from the last left-button press or
        // release.
        const QPointF local(windowLocation.x, windowLocation.y);
        QMouseEvent release(QEvent::MouseButtonRelease, local, mapToGlobal(local), Qt::LeftButton,
                            buttons_, modifiers_);
        QQuickWindow::mouseReleaseEvent(&release);
    };
    // Only losing activation is passed on; gaining it is ignored.
    connect(this, &QWindow::activeChanged, this, [this] {
        if (!isActive()) {
            panel_.resignKeyWindow();
        }
    });
}

// Example: a press on a TextInput inside a Rectangle gives [textField, other, other], with the
// last entry for the content item.
std::vector<PelmHitViewKind> PelmQuickDraggablePanel::hitChainAt(QPointF windowPosition) const {
    // The deepest visible item under the point, then each item it lies in.
    QQuickItem* hit = contentItem();
    for (;;) {
        const QPointF local = hit->mapFromScene(windowPosition);
        QQuickItem* child = hit->childAt(local.x(), local.y());
        if (!child) {
            break;
        }
        hit = child;
    }
    std::vector<PelmHitViewKind> chain;
    for (const QQuickItem* item = hit; item; item = item->parentItem()) {
        chain.push_back(kindOf(*item));
    }
    return chain;
}

void PelmQuickDraggablePanel::syncFrame() {
    // Read at every press, so a move made by the host or window manager since the last drag is
    // taken into account.
    const QRect frame = geometry();
    panel_.setFrame({static_cast<double>(frame.x()), static_cast<double>(frame.y()),
                     static_cast<double>(frame.width()), static_cast<double>(frame.height())});
}

void PelmQuickDraggablePanel::applyFrame() {
    const PelmPoint origin = panel_.frame().origin();
    // Rounded, not truncated: an origin x of 10.6 puts the window at 11.
    setPosition(static_cast<int>(std::lround(origin.x)), static_cast<int>(std::lround(origin.y)));
}

void PelmQuickDraggablePanel::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QQuickWindow::mousePressEvent(event);
        return;
    }
    pointer_ = {event->globalPosition().x(), event->globalPosition().y()};
    // Kept for the synthetic release the panel may request later.
    buttons_ = event->buttons();
    modifiers_ = event->modifiers();
    syncFrame();
    panel_.mouseDown(hitChainAt(event->scenePosition()));
    QQuickWindow::mousePressEvent(event);
}

void PelmQuickDraggablePanel::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton)) {
        QQuickWindow::mouseMoveEvent(event);
        return;
    }
    pointer_ = {event->globalPosition().x(), event->globalPosition().y()};
    // handOn sends the move to the items; otherwise the window follows the panel's frame and the
    // items never see the move.
    if (panel_.mouseDragged() == PelmDraggableFloatingPanel::EventDisposition::handOn) {
        QQuickWindow::mouseMoveEvent(event);
        return;
    }
    applyFrame();
}

void PelmQuickDraggablePanel::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QQuickWindow::mouseReleaseEvent(event);
        return;
    }
    pointer_ = {event->globalPosition().x(), event->globalPosition().y()};
    modifiers_ = event->modifiers();
    buttons_ = event->buttons();
    // A release the panel keeps never reaches Qt Quick. The items' release then comes only through
    // sendMouseUpInstead, if the panel calls it.
    if (panel_.mouseUp() == PelmDraggableFloatingPanel::EventDisposition::handOn) {
        QQuickWindow::mouseReleaseEvent(event);
    }
}

void PelmQuickDraggablePanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // Escape never reaches the items; any escapePressed signal comes through the panel's
        // callback.
        event->accept();
        panel_.cancelOperation();
        return;
    }
    QQuickWindow::keyPressEvent(event);
}

void PelmQuickDraggablePanel::hideEvent(QHideEvent* event) {
    // The panel is told before Qt's own hide handling runs.
    panel_.orderOut();
    QQuickWindow::hideEvent(event);
}

}  // namespace pelm
