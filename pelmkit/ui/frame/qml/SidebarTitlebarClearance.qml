import QtQuick
import Pelm.Frame

// Keeps a sidebar's first row below the window buttons: the content starts `extraTop` plus the
// window's sidebar clearance below the top. `metrics` is the window's live title-bar metrics (the
// PelmTitlebarMetricsStore its window publishes); without one, the default metrics (37).
Item {
    id: root

    property real extraTop: 0
    property QtObject metrics: null
    default property alias content: holder.data
    readonly property TitlebarMetrics defaultMetrics: TitlebarMetrics {}
    readonly property real topPadding: extraTop + (metrics ? metrics.sidebarTopClearance
                                                           : defaultMetrics.sidebarTopClearance)

    implicitWidth: holder.childrenRect.width
    implicitHeight: topPadding + holder.childrenRect.height

    Item {
        id: holder
        objectName: "sidebarClearance.content"
        y: root.topPadding
        width: root.width
        height: Math.max(0, root.height - root.topPadding)
    }
}
