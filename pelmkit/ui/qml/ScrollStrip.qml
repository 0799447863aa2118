import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// A row that scrolls sideways when it is wider than its room, and shows that it does: an edge
// it can still scroll towards fades out under an arrow that moves the row by most of its width
// that way. The children form the row (a Row, say) and `contentWidth` is its width; the strip
// is as high as it is made.
Item {
    id: strip

    default property alias content: flick.flickableData
    property alias contentWidth: flick.contentWidth
    readonly property alias contentX: flick.contentX
    // What the edges fade into: the ground the strip lies on.
    property color fadeColor: Tokens.popupSurface
    readonly property bool moreBefore: flick.contentX > 0.5
    readonly property bool moreAfter: flick.contentX < flick.contentWidth - flick.width - 0.5

    // Moves the row by most of its visible width: -1 back, 1 on.
    function page(direction) {
        const last = Math.max(0, flick.contentWidth - flick.width)
        scroll.to = Math.max(0, Math.min(last, flick.contentX + direction * Math.max(
                                              flick.width - 2 * edgeWidth, flick.width / 2)))
        scroll.restart()
    }
    readonly property real edgeWidth: 44

    Flickable {
        id: flick
        anchors.fill: parent
        contentHeight: height
        flickableDirection: Flickable.HorizontalFlick
        boundsBehavior: Flickable.StopAtBounds
        clip: true
    }
    NumberAnimation {
        id: scroll
        target: flick
        property: "contentX"
        duration: 200
        easing.type: Easing.InOutQuad
    }

    component Edge: Item {
        id: edge
        property int direction
        property bool more
        objectName: strip.objectName + (direction < 0 ? ".before" : ".after")
        visible: more
        width: strip.edgeWidth
        height: strip.height
        x: direction < 0 ? 0 : strip.width - width

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                orientation: Gradient.Horizontal
                GradientStop {
                    position: 0
                    color: edge.direction < 0 ? strip.fadeColor : "transparent"
                }
                GradientStop {
                    position: 1
                    color: edge.direction < 0 ? "transparent" : strip.fadeColor
                }
            }
        }
        Basic.AbstractButton {
            objectName: edge.objectName + ".arrow"
            x: edge.direction < 0 ? 0 : edge.width - width
            anchors.verticalCenter: parent.verticalCenter
            implicitWidth: 22
            implicitHeight: 22
            onClicked: strip.page(edge.direction)
            background: Rectangle {
                radius: width / 2
                color: Tokens.popupSurface
                border.width: 1
                border.color: Tokens.borderSubtle
            }
            contentItem: Symbol {
                name: edge.direction < 0 ? "chevron.left" : "chevron.right"
                size: 16
                color: Tokens.textPrimary
            }
        }
    }

    Edge {
        direction: -1
        more: strip.moreBefore
    }
    Edge {
        direction: 1
        more: strip.moreAfter
    }
}
