#include "dovrel/app/views/StudioPagePacer.h"

#include <QQuickWindow>

namespace dovrel {

StudioPagePacer::StudioPagePacer(QObject* parent) : QObject(parent) {
    longestWait_.setSingleShot(true);
    longestWait_.setInterval(kLongestWaitMilliseconds);
    connect(&longestWait_, &QTimer::timeout, this, &StudioPagePacer::show);
}

void StudioPagePacer::setItem(QQuickItem* item) {
    if (item_ == item) {
        return;
    }
    item_ = item;
    emit itemChanged();
}

void StudioPagePacer::setRequested(const QString& page) {
    if (requested_ == page) {
        return;
    }
    requested_ = page;
    emit requestedChanged();
    if (page.isEmpty() || page == shown_) {
        show();
    } else if (!longestWait_.isActive()) {
        waitForFrame();
    }
}

void StudioPagePacer::waitForFrame() {
    QQuickWindow* window = item_ ? item_->window() : nullptr;
    if (window == nullptr) {
        show();
        return;
    }
    // Queued: the page is made in a later turn of the loop, after the frame has been drawn
    // (on whichever thread draws it).
    frameDrawn_ = connect(window, &QQuickWindow::afterRendering, this, &StudioPagePacer::show,
                          Qt::QueuedConnection);
    longestWait_.start();
    window->update();
}

void StudioPagePacer::stopWaiting() {
    disconnect(frameDrawn_);
    longestWait_.stop();
}

void StudioPagePacer::show() {
    stopWaiting();
    if (shown_ == requested_) {
        return;
    }
    shown_ = requested_;
    emit shownChanged();
}

}  // namespace dovrel
