import QtQuick
import QtQuick.Controls.Basic as Basic

// The one bright, solid button of a view. Pressing shrinks it to 0.98 and dims its fill from
// white 0.96 to 0.82, easing out over 0.12 s both ways. Disabled, the whole button fades to
// 0.45, the kit's figure for a control that cannot be used now (it then takes no clicks).
Basic.Button {
    id: control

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
