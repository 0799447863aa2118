import QtQuick
import Pelm.Design
import Dovrel.Pages

// A selectable capsule: a filter, a source or an override choice.
Rectangle {
    id: chip

    property string text
    property bool selected: false
    property color tone: Tokens.accentViolet
    signal clicked()

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 9
    radius: height / 2
    color: selected ? Qt.rgba(tone.r, tone.g, tone.b, 0.32) : Tokens.surface1
    border.color: selected ? Qt.rgba(tone.r, tone.g, tone.b, 0.75) : Tokens.borderSubtle
    border.width: 1

    Text {
        id: label
        anchors.centerIn: parent
        text: chip.text
        textFormat: Text.PlainText
        color: chip.selected ? "white" : Tokens.textSecondary
        font.pixelSize: 11
        font.weight: chip.selected ? Font.DemiBold : Font.Medium
    }
    MouseArea {
        anchors.fill: parent
        onClicked: chip.clicked()
    }
}
