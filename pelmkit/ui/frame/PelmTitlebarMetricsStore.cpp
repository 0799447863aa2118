#include "pelmkit/ui/frame/PelmTitlebarMetricsStore.h"

namespace pelm {

PelmTitlebarMetricsStore::PelmTitlebarMetricsStore(PelmUnifiedTitlebarMode mode,
                                                   double fullscreenLeading, QObject* parent)
    : QObject(parent), mode_(mode), fullscreenLeading_(fullscreenLeading) {}

void PelmTitlebarMetricsStore::attach(QWindow* window) {
    if (window_ == window) {
        measure();
        return;
    }
    if (window_) {
        disconnect(window_, nullptr, this, nullptr);
    }
    window_ = window;
    if (window_) {
        connect(window_, &QWindow::windowStateChanged, this, [this] { measure(); });
        measure();
    }
}

void PelmTitlebarMetricsStore::measure() {
    if (!window_) {
        return;
    }
    report(PelmUnifiedTitlebarMetrics::forNativeDecorations(
        (window_->windowStates() & Qt::WindowFullScreen) != 0, fullscreenLeading_));
}

void PelmTitlebarMetricsStore::report(const PelmUnifiedTitlebarMetrics& metrics) {
    if (metrics == metrics_) {
        return;
    }
    metrics_ = metrics;
    emit metricsChanged();
}

}  // namespace pelm
