import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// One row of a GlassMenu: an optional symbol, then the text, in the design's text colour on a
// highlight that follows the pointer; a check mark before the text while `marked`.
Basic.MenuItem {
    id: row

    property string symbol
    property bool marked: false

    implicitHeight: 26
    leftPadding: 8
    rightPadding: 12
    font.pixelSize: 13

    contentItem: Row {
        spacing: 6

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            visible: row.marked || row.symbol.length > 0
            name: row.marked ? "checkmark" : row.symbol
            size: 13
            color: row.enabled ? Tokens.textPrimary : Tokens.textMuted
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: row.text
            textFormat: Text.PlainText
            color: row.enabled ? Tokens.textPrimary : Tokens.textMuted
            font: row.font
        }
    }

    background: Rectangle {
        radius: 4
        color: row.highlighted ? Tokens.surface3 : "transparent"
    }
}
