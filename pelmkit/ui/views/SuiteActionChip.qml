import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Pelm.Views

// One chip of the suite quick-actions strip: a tinted capsule with a symbol and a title.
Rectangle {
    id: chip

    property string title
    property string symbol
    property color tint
    property bool emphasized: false
    property string help
    property bool compact: false

    signal pressed

    implicitWidth: chipRow.implicitWidth + (compact ? 16 : 20)
    implicitHeight: chipRow.implicitHeight + (compact ? 8 : 10)
    radius: height / 2
    color: Qt.rgba(tint.r, tint.g, tint.b, emphasized ? 0.30 : 0.14)
    border.color: Qt.rgba(tint.r, tint.g, tint.b, emphasized ? 0.65 : 0.32)
    border.width: 1

    Row {
        id: chipRow
        anchors.centerIn: parent
        spacing: 5
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: chip.symbol
            size: chip.compact ? 9.5 : 10.5
            color: chip.emphasized ? "white" : chip.tint
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.title
            color: chip.emphasized ? "white" : chip.tint
            font.pixelSize: chip.compact ? 10 : 11
            font.weight: Font.DemiBold
            textFormat: Text.PlainText
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: chip.pressed()
    }
    Basic.ToolTip.visible: area.containsMouse
    Basic.ToolTip.text: help
}
