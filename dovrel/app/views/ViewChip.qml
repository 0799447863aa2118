// A capsule chip of the catalog page and of the value controls: filled and outlined in its tint
// while selected.
import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

Basic.AbstractButton {
    id: chip

    property bool selected: false
    property color tint: Tokens.accentViolet
    property real fillOpacity: 0.32
    property real borderOpacity: 0.75
    property color restingFill: Tokens.surface1
    property real radius: height / 2
    property real fontSize: 11
    // A symbol before the text; none when empty.
    property string symbol: ""

    leftPadding: 10
    rightPadding: 10
    topPadding: 4.5
    bottomPadding: 4.5
    hoverEnabled: true

    contentItem: Row {
        spacing: 5
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            visible: chip.symbol !== ""
            name: chip.symbol
            size: chip.fontSize - 0.5
            color: chipText.color
        }
        Text {
            id: chipText
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            color: chip.selected ? "white" : Tokens.textSecondary
            font.pixelSize: chip.fontSize
            font.weight: chip.selected ? Font.DemiBold : Font.Medium
        }
    }
    background: Rectangle {
        radius: chip.radius
        color: chip.selected ? Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, chip.fillOpacity) : chip.restingFill
        border.width: 1
        border.color: chip.selected ? Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, chip.borderOpacity) : Tokens.borderSubtle
    }
}
