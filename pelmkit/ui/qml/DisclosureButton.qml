import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design

// The header of a part that opens and closes: a chevron that points down while `open` and to
// the side while closed, then the title. Items given to it follow the title in its row (a
// "Hide"/"Edit" word, say). The click is the user's: the owner flips `open`.
Basic.Button {
    id: disclosure

    property bool open: false
    property real chevronSize: 10
    property color chevronColor: Tokens.textSecondary
    // The chevron's column; its own width when negative.
    property real chevronWidth: -1
    property real fontSize: 11
    property int fontWeight: Font.Medium
    property color textColor: Tokens.textSecondary
    property int wrapMode: Text.Wrap
    property int elide: Text.ElideNone
    default property alias trailing: row.data

    Layout.fillWidth: true
    padding: 0
    spacing: 6
    background: Item {}
    contentItem: RowLayout {
        id: row
        spacing: disclosure.spacing

        Symbol {
            objectName: "disclosure.chevron"
            Layout.preferredWidth: disclosure.chevronWidth
            name: "chevron.down"
            rotation: disclosure.open ? 0 : -90
            size: disclosure.chevronSize
            font.weight: Font.DemiBold
            color: disclosure.chevronColor
        }
        Text {
            objectName: "disclosure.title"
            Layout.fillWidth: true
            text: disclosure.text
            textFormat: Text.PlainText
            wrapMode: disclosure.wrapMode
            elide: disclosure.elide
            font.pixelSize: disclosure.fontSize
            font.weight: disclosure.fontWeight
            color: disclosure.textColor
        }
    }
}
