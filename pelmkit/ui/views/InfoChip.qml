import QtQuick
import Pelm.Design

// A small "title: value" chip of the version card.
Rectangle {
    property string title
    property string value

    implicitWidth: chipRow.implicitWidth + 16
    implicitHeight: chipRow.implicitHeight + 8
    radius: 6
    color: Tokens.surface2

    Row {
        id: chipRow
        anchors.centerIn: parent
        spacing: 4
        // On the value's baseline: the monospaced bold value is the taller line, and a Row
        // would otherwise hang the title from the top.
        Text {
            objectName: "infoChip.title"
            anchors.baseline: valueText.baseline
            text: title + ":"
            color: Tokens.textMuted
            font.pixelSize: 10
            textFormat: Text.PlainText
        }
        Text {
            id: valueText
            objectName: "infoChip.value"
            text: value
            color: Tokens.textPrimary
            font.pixelSize: 10
            font.family: "monospace"
            font.bold: true
            textFormat: Text.PlainText
        }
    }
}
