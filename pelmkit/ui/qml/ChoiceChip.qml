import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// A capsule that is one of a set of choices: a filter, a source, an option, an override.
// Selected, it is filled and outlined in its tint; resting, it sits on a quiet surface with the
// subtle outline. A chip filled with its tint in full (`fillOpacity` 1) usually drops the
// outline (`selectedBorderWidth` 0) and takes dark text (`selectedTextColor`).
Basic.AbstractButton {
    id: chip

    property bool selected: false
    property color tint: Tokens.accentViolet
    property real fillOpacity: 0.32
    property real borderOpacity: 0.75
    property real selectedBorderWidth: 1
    property color selectedTextColor: "white"
    property color restingFill: Tokens.surface1
    property color restingTextColor: Tokens.textSecondary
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
            objectName: "choiceChip.text"
            anchors.verticalCenter: parent.verticalCenter
            text: chip.text
            textFormat: Text.PlainText
            color: chip.selected ? chip.selectedTextColor : chip.restingTextColor
            font.pixelSize: chip.fontSize
            font.weight: chip.selected ? Font.DemiBold : Font.Medium
        }
    }
    background: Rectangle {
        objectName: "choiceChip.background"
        radius: chip.radius
        color: chip.selected ? Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, chip.fillOpacity)
                             : chip.restingFill
        border.width: chip.selected ? chip.selectedBorderWidth : 1
        border.color: chip.selected
                      ? Qt.rgba(chip.tint.r, chip.tint.g, chip.tint.b, chip.borderOpacity)
                      : Tokens.borderSubtle
    }
}
