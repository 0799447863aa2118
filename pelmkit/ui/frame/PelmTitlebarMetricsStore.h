#pragma once

#include "pelmkit/ui/frame/PelmUnifiedTitlebarMetrics.h"

#include <QObject>
#include <QPointer>
#include <QWindow>

namespace pelm {

// The live title-bar metrics of one window, for its QML content: a sidebar pads its top by
// `sidebarTopClearance`, a header row its leading edge by `leadingClearance`. Follows the
// window's full-screen state; publishes only when a value changed.
class PelmTitlebarMetricsStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(double leadingClearance READ leadingClearance NOTIFY metricsChanged)
    Q_PROPERTY(double trafficLightCenterY READ trafficLightCenterY NOTIFY metricsChanged)
    Q_PROPERTY(double trafficLightBottomY READ trafficLightBottomY NOTIFY metricsChanged)
    Q_PROPERTY(double sidebarTopClearance READ sidebarTopClearance NOTIFY metricsChanged)
    Q_PROPERTY(bool isFullScreen READ isFullScreen NOTIFY metricsChanged)

  public:
    explicit PelmTitlebarMetricsStore(
        PelmUnifiedTitlebarMode mode = PelmUnifiedTitlebarMode::fullHeightSidebar,
        double fullscreenLeading = PelmUnifiedTitlebarMetrics::fullscreenLeadingMargin,
        QObject* parent = nullptr);

    // Follows `window` from now on (none: the metrics stay as they are).
    void attach(QWindow* window);
    // Stores the metrics when they differ from the current ones, and only then tells.
    void report(const PelmUnifiedTitlebarMetrics& metrics);

    const PelmUnifiedTitlebarMetrics& metrics() const { return metrics_; }
    PelmUnifiedTitlebarMode mode() const { return mode_; }
    double leadingClearance() const { return metrics_.leadingClearance; }
    double trafficLightCenterY() const { return metrics_.trafficLightCenterY; }
    double trafficLightBottomY() const { return metrics_.trafficLightBottomY; }
    double sidebarTopClearance() const { return metrics_.sidebarTopClearance; }
    bool isFullScreen() const { return metrics_.isFullScreen; }

  signals:
    void metricsChanged();

  private:
    void measure();

    PelmUnifiedTitlebarMode mode_;
    double fullscreenLeading_;
    PelmUnifiedTitlebarMetrics metrics_;
    QPointer<QWindow> window_;
};

}  // namespace pelm
