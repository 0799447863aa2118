import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// The one bright, solid button of a view. Pressing shrinks it to 0.98 and dims its fill from
// white 0.96 to 0.82, easing out over 0.12 s both ways. Disabled, the whole button fades to
// 0.45, the kit's figure for a control that cannot be used now (it then takes no clicks).
// `symbol` names a symbol drawn before the label in the label's colour (none by default).
Basic.Button {
    id: control

    property string symbol: ""
    property real symbolSize: 12

    leftPadding: 14
    rightPadding: 14
    topPadding: 7
    bottomPadding: 7
    font.pixelSize: 13
    font.weight: Font.DemiBold
    scale: down ? 0.98 : 1
    opacity: enabled ? 1 : 0.45

    Behavior on scale {
        NumberAnimation { duration: 120; easing.type: Easing.OutQuad }
    }

    contentItem: Text {
        text: control.text
        font: control.font
        color: Qt.rgba(0, 0, 0, 0.9)
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        // As in the glass button: the symbol stands in the label's left padding, just before
        // the centred text.
        leftPadding: control.symbol.length > 0
                     ? control.symbolSize + (control.text.length > 0 ? 5 : 0) : 0

        Loader {
            active: control.symbol.length > 0
            x: (parent.width - parent.leftPadding - parent.contentWidth) / 2
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: Symbol {
                objectName: "primaryButton.symbol"
                name: control.symbol
                size: control.symbolSize
                color: Qt.rgba(0, 0, 0, 0.9)
            }
        }
    }

    background: Rectangle {
        objectName: "primaryButton.background"
        radius: 9
        color: Qt.rgba(1, 1, 1, control.down ? 0.82 : 0.96)

        Behavior on color {
            ColorAnimation { duration: 120; easing.type: Easing.OutQuad }
        }
    }
}
