import QtQuick
import Pelm.Design

// The smallest progress spinner: a turning arrow of 11 pixels, or 14 for the small size, in
// the secondary text colour (the Basic style's indicator is drawn in a dark palette colour that
// vanishes on the glass).
Item {
    id: spinner

    property bool small: false
    property color color: Tokens.textSecondary

    implicitWidth: small ? 14 : 11
    implicitHeight: implicitWidth

    Symbol {
        anchors.centerIn: parent
        name: "arrow.clockwise"
        size: spinner.implicitWidth
        color: spinner.color

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 900
            loops: Animation.Infinite
            running: spinner.visible
        }
    }
}
