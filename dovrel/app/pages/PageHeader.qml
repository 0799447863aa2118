import QtQuick
import QtQuick.Layouts
import Pelm.Design
import Dovrel.Pages

// A page's header: its title above its subtitle on the left, its actions on the right, and the
// divider under it.
ColumnLayout {
    id: header

    property string title
    property string subtitle
    default property alias actions: actionRow.data

    spacing: 0

    RowLayout {
        Layout.fillWidth: true
        Layout.margins: 18
        Layout.topMargin: 14
        Layout.bottomMargin: 14
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3
            Text {
                objectName: "pageHeader.title"
                Layout.fillWidth: true
                text: header.title
                textFormat: Text.PlainText
                color: Tokens.textPrimary
                font.pixelSize: 19
                font.bold: true
            }
            Text {
                Layout.fillWidth: true
                text: header.subtitle
                textFormat: Text.PlainText
                color: Tokens.textSecondary
                font.pixelSize: 12
                wrapMode: Text.WordWrap
            }
        }
        RowLayout {
            id: actionRow
            spacing: 8
        }
    }
    Divider {}
}
