import QtQuick
import Pelm.Design

// A small capsule badge of the gauge card's header.
Rectangle {
    property alias text: label.text
    property color fill
    property color textColor
    property bool bold: false

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 4
    radius: height / 2
    color: fill

    Text {
        id: label
        anchors.centerIn: parent
        color: parent.textColor
        font.pixelSize: 10
        font.weight: parent.bold ? Font.Bold : Font.DemiBold
        font.family: "monospace"
        textFormat: Text.PlainText
    }
}
