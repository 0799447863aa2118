import QtQuick
import Pelm.Frame

// A header row that runs under the window buttons: its content starts past the window's leading
// clearance and keeps `trailingPadding` at its end and `verticalPadding` above and below; the bar
// is at least `minHeight` high, painted in `backgroundColor`, and its free parts drag the window
// and answer a double click as a title bar does, while the content's own controls keep their
// clicks. It stacks above its siblings. `metrics` as for SidebarTitlebarClearance; without one,
// the default metrics (a leading clearance of 93).
Item {
    id: root

    property real minHeight: 52
    property real trailingPadding: 16
    property real verticalPadding: 8
    property color backgroundColor: "transparent"
    property QtObject metrics: null
    default property alias content: holder.data
    readonly property TitlebarMetrics defaultMetrics: TitlebarMetrics {}
    readonly property real leadingPadding: metrics ? metrics.leadingClearance
                                                   : defaultMetrics.leadingClearance

    z: 1
    implicitWidth: leadingPadding + holder.childrenRect.width + trailingPadding
    implicitHeight: Math.max(minHeight, holder.childrenRect.height + 2 * verticalPadding)

    Rectangle {
        objectName: "headerBar.background"
        anchors.fill: parent
        color: root.backgroundColor
    }

    WindowDragArea {
        objectName: "headerBar.dragArea"
        anchors.fill: parent
    }

    Item {
        id: holder
        objectName: "headerBar.content"
        x: root.leadingPadding
        y: root.verticalPadding
        width: Math.max(0, root.width - root.leadingPadding - root.trailingPadding)
        height: Math.max(0, root.height - 2 * root.verticalPadding)
    }
}
