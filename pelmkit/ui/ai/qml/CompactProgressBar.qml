import QtQuick
import Pelm.Design

// A thin bar for a ratio between 0 and 1: a surface2 track and a `tint` fill. Any ratio above
// 0 shows at least a 4-pixel stub; a ratio that is not a number shows no fill.
Item {
    id: bar

    property real ratio: 0
    property color tint: Tokens.success
    readonly property real clampedRatio: ratio <= 0 ? 0 : (ratio > 1 ? 1 : ratio)

    implicitHeight: 5

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: Tokens.surface2
    }

    Rectangle {
        objectName: "compactProgressBar.fill"
        height: parent.height
        radius: height / 2
        color: bar.tint
        width: isNaN(bar.clampedRatio) ? 0
                                       : Math.max(bar.clampedRatio * bar.width,
                                                  bar.clampedRatio > 0 ? 4 : 0)
    }
}
