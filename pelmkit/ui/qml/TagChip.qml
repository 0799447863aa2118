import QtQuick
import Pelm.Design

// A small label in a capsule washed with its tint: a model's badge, a price, a capability. It
// is read, never clicked.
Rectangle {
    id: chip

    property string text
    property color tint: Tokens.accentCyan

    implicitWidth: chipText.implicitWidth + 12
    implicitHeight: chipText.implicitHeight + 4
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)

    Text {
        id: chipText
        objectName: "tagChip.text"
        anchors.centerIn: parent
        text: chip.text
        textFormat: Text.PlainText
        font.pixelSize: 10
        font.weight: Font.Medium
        color: chip.tint
    }
}
