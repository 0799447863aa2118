import QtQuick
import QtQuick.Layouts
import Pelm.Design

// A hairline between two groups: across the width of a column, or (`vertical`) between two
// items of a row, as tall as it is made.
Rectangle {
    property bool vertical: false

    Layout.fillWidth: !vertical
    implicitWidth: vertical ? 1 : 0
    implicitHeight: vertical ? 0 : 1
    color: Tokens.borderSubtle
}
