#pragma once

#include "pelmkit/ui/frame/PelmTitlebarMetricsStore.h"

#include <QtQml/qqmlregistration.h>

namespace pelm {

// `TitlebarMetrics`: title-bar metrics for QML. One made in QML follows no window and holds the
// default metrics, which the title-bar views use when they are given no window's metrics.
class PelmQuickTitlebarMetrics : public PelmTitlebarMetricsStore {
    Q_OBJECT
    QML_NAMED_ELEMENT(TitlebarMetrics)

  public:
    explicit PelmQuickTitlebarMetrics(QObject* parent = nullptr)
        : PelmTitlebarMetricsStore(PelmUnifiedTitlebarMode::fullHeightSidebar,
                                   PelmUnifiedTitlebarMetrics::fullscreenLeadingMargin, parent) {}
};

}  // namespace pelm
