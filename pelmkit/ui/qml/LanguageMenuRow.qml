import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// One row of the language menu: its text, after a check mark when it is the marked row.
Basic.MenuItem {
    id: row

    property string rowText
    property bool marked: false
    // The picker's list has no separators of its own: its system row draws the divider.
    property bool dividerBelow: false

    implicitHeight: 26
    leftPadding: 8
    rightPadding: 12

    contentItem: Row {
        spacing: 6

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            width: 14
            name: "checkmark"
            size: 13
            visible: row.marked
        }

        Item {
            width: 14
            height: 1
            visible: !row.marked
        }

        Text {
            anchors.verticalCenter: parent.verticalCenter
            // A left-to-right mark first: a row that starts in Arabic or Hebrew would otherwise
            // be laid out right to left, its English name in parentheses before the native one.
            text: "\u200E" + row.rowText
            textFormat: Text.PlainText
            color: Tokens.textPrimary
            font.pixelSize: 13
        }
    }

    background: Rectangle {
        radius: 4
        color: row.highlighted ? Tokens.surface3 : "transparent"

        Rectangle {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            height: 1
            visible: row.dividerBelow
            color: Tokens.borderSubtle
        }
    }
}
