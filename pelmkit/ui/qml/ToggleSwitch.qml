import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// An on/off switch: a capsule in its tint while on and on the raised surface while off, with a
// white knob at the side it is set to.
Basic.Switch {
    id: toggle

    property color tint: Tokens.accentViolet

    indicator: Rectangle {
        objectName: "toggleSwitch.track"
        implicitWidth: 34
        implicitHeight: 20
        x: toggle.leftPadding
        y: (toggle.height - height) / 2
        radius: height / 2
        color: toggle.checked ? toggle.tint : Tokens.surface3
        border.color: Tokens.borderSubtle

        Rectangle {
            objectName: "toggleSwitch.knob"
            x: toggle.checked ? parent.width - width - 2 : 2
            y: 2
            width: 16
            height: 16
            radius: 8
            color: "white"
        }
    }
}
