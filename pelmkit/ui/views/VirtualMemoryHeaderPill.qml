import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Pelm.Views

// A capsule for a window header telling whether virtual memory is in play. A click goes to
// the host's `tapped` when `handlesTap` is set, else it brings the memory sibling up.
Rectangle {
    id: root

    property var summary: ({})
    property string language: "en"
    property bool handlesTap: false
    readonly property alias pillState: st

    signal tapped

    implicitWidth: pillRow.implicitWidth + 18
    implicitHeight: pillRow.implicitHeight + 8
    radius: height / 2
    color: Qt.rgba(st.tint.r, st.tint.g, st.tint.b, 0.20)
    border.color: Qt.rgba(st.tint.r, st.tint.g, st.tint.b, 0.45)
    border.width: 1

    VirtualMemoryPillState {
        id: st
        summary: root.summary
        language: root.language
        hasTapHandler: root.handlesTap
        onTapped: root.tapped()
    }

    Row {
        id: pillRow
        anchors.centerIn: parent
        spacing: 5
        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 6
            height: 6
            radius: 3
            color: st.tint
        }
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: st.symbol
            size: 10
            color: st.tint
        }
        Text {
            objectName: "vmPill.title"
            anchors.verticalCenter: parent.verticalCenter
            text: st.title
            color: st.tint
            font.pixelSize: 11
            font.weight: Font.DemiBold
            font.family: "monospace"
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
    }
    MouseArea {
        id: area
        anchors.fill: parent
        hoverEnabled: true
        onClicked: st.click()
    }
    Basic.ToolTip.visible: area.containsMouse
    Basic.ToolTip.text: st.tooltip
}
