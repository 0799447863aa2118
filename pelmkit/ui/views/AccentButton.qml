import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// A prominent button filled with an accent colour, with an optional busy indicator.
Basic.Button {
    id: control

    property color accent: Tokens.accentViolet
    property bool busy: false

    leftPadding: 14
    rightPadding: 14
    topPadding: 7
    bottomPadding: 7
    font.pixelSize: 13
    font.weight: Font.DemiBold
    opacity: enabled ? (down ? 0.8 : 1) : 0.55

    contentItem: Row {
        spacing: 6
        Spinner {
            objectName: "accentButton.spinner"
            visible: control.busy
            running: control.busy
            color: "white"
            anchors.verticalCenter: parent.verticalCenter
        }
        Text {
            text: control.text
            font: control.font
            color: "white"
            textFormat: Text.PlainText
            anchors.verticalCenter: parent.verticalCenter
        }
    }
    background: Rectangle {
        radius: 7
        color: control.accent
    }
}
