#include "pelmkit/ui/qml/PelmTearOffDragItem.h"

#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickWindow>

namespace pelm {

namespace {

PelmPoint screenPoint(const QMouseEvent& event) {
    return {event.globalPosition().x(), event.globalPosition().y()};
}

}  // namespace

PelmTearOffDragItem::PelmTearOffDragItem(QQuickItem* parent) : QQuickItem(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setCursor(Qt::OpenHandCursor);
    region_.onTearOffStateChanged = [this](bool isOutside) { emit tearOffStateChanged(isOutside); };
    region_.onTearOffDropped = [this](PelmPoint point) { emit tearOffDropped({point.x, point.y}); };
    // Linux desktops have no haptic feedback; the ticks stay silent.
    region_.pushClosedHandCursor = [this] { cursors_.pushClosedHand(); };
    region_.popCursor = [this] { cursors_.pop(); };
}

void PelmTearOffDragItem::mousePressEvent(QMouseEvent* event) {
    region_.mouseDown(screenPoint(*event));
    event->accept();
}

void PelmTearOffDragItem::mouseMoveEvent(QMouseEvent* event) {
    std::optional<PelmRect> hostFrame;
    if (const QQuickWindow* host = window()) {
        const QRect frame = host->frameGeometry();
        hostFrame =
            PelmRect{static_cast<double>(frame.x()), static_cast<double>(frame.y()),
                     static_cast<double>(frame.width()), static_cast<double>(frame.height())};
    }
    region_.mouseDragged(screenPoint(*event), hostFrame);
    event->accept();
}

void PelmTearOffDragItem::mouseReleaseEvent(QMouseEvent* event) {
    region_.mouseUp(screenPoint(*event));
    event->accept();
}

}  // namespace pelm
