#include "pelmkit/ui/qml/PelmQuickFloatingPanel.h"

#include <QKeyEvent>

#include <cmath>

namespace pelm {

PelmQuickFloatingPanel::PelmQuickFloatingPanel() {
    setFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setColor(Qt::transparent);
    connect(this, &QWindow::activeChanged, this, [this] {
        if (!isActive() && onResignKey) {
            onResignKey();
        }
    });
}

void PelmQuickFloatingPanel::setContentSize(PelmSize size) {
    resize(static_cast<int>(std::lround(size.width)), static_cast<int>(std::lround(size.height)));
    if (content_) {
        content_->setSize(QSizeF(width(), height()));
    }
}

void PelmQuickFloatingPanel::setFrameOrigin(PelmPoint topLeft) {
    setPosition(static_cast<int>(std::lround(topLeft.x)), static_cast<int>(std::lround(topLeft.y)));
}

void PelmQuickFloatingPanel::makeKeyAndOrderFront() {
    show();
    raise();
    requestActivate();
}

void PelmQuickFloatingPanel::setContent(QQuickItem* item) {
    if (content_) {
        // Later, not now: a show can come from a handler inside the old content itself.
        content_->setParentItem(nullptr);
        content_->deleteLater();
    }
    content_ = item;
    if (item) {
        // Owned by the window, so the last content goes with it.
        item->setParent(this);
        item->setParentItem(contentItem());
        item->setSize(QSizeF(width(), height()));
    }
}

void PelmQuickFloatingPanel::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        // The key ends here, as the platform's cancel command does.
        event->accept();
        if (onEscapePressed) {
            onEscapePressed();
        }
        return;
    }
    QQuickWindow::keyPressEvent(event);
}

}  // namespace pelm
