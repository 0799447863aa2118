import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// The design's busy indicator: a ring of dots in `color` (light by default) filling the whole
// item. The Basic style's own draws in its palette's dark colour inside a 6-point padding, which
// on the dark ground left a few dark dots too small to see.
Basic.BusyIndicator {
    id: control

    property color color: Tokens.textPrimary

    implicitWidth: 14
    implicitHeight: 14
    padding: 0
    palette.dark: control.color
}
