import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// A compact capsule with a globe and the short code of the host's language; a click opens the
// menu of all choices. A choice is stored and announced by the kit before `languageSelected`
// reaches the host, which passes the language back in through `language`.
Basic.AbstractButton {
    id: button

    property string language: "en"
    signal languageSelected(string code)

    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    hoverEnabled: true
    Basic.ToolTip.text: pickerState.title
    Basic.ToolTip.visible: hovered
    Basic.ToolTip.delay: 600

    onVisibleChanged: if (visible) pickerState.syncFromDefaults()
    onClicked: menu.open()

    LanguagePickerState {
        id: pickerState
        language: button.language
        onSelected: code => button.languageSelected(code)
    }

    contentItem: Row {
        spacing: 4

        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: "globe"
            size: 12
        }

        Text {
            objectName: "languageMenuButton.code"
            anchors.verticalCenter: parent.verticalCenter
            text: pickerState.shortCode
            textFormat: Text.PlainText
            color: Tokens.textPrimary
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
    }

    background: Rectangle {
        radius: height / 2
        color: Tokens.surface2
        border.color: Tokens.borderSubtle
        border.width: 1
    }

    // As wide as its longest row ("Norsk Bokmål (Norwegian Bokmål)" and the like), on the
    // opaque popup surface.
    GlassMenu {
        id: menu
        objectName: "languageMenuButton.menu"
        y: button.height + 4
        minimumWidth: 200

        // Made when the menu first opens, not with the button: a row per language costs the
        // window's start more than the rest of the sidebar. The list is laid out twice at once:
        // the first pass gives the closed menu the height of its rows, the second places every
        // row in it, so the menu opens complete.
        property bool rowsWanted: false
        function makeRows() {
            if (!rowsWanted) {
                rowsWanted = true
                contentItem.forceLayout()
                contentItem.forceLayout()
            }
        }
        onAboutToShow: makeRows()

        // Rows are keyed by their position: the system row first, then the languages.
        Instantiator {
            active: menu.rowsWanted
            model: pickerState.rowCount
            delegate: LanguageMenuRow {
                required property int index

                objectName: "languageMenuButton.row." + index
                rowText: pickerState.rows[index].text
                marked: pickerState.rows[index].marked
                onTriggered: pickerState.choose(index)
            }
            onObjectAdded: (index, object) => menu.insertItem(index > 0 ? index + 1 : 0, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }

        GlassMenuSeparator {}
    }
}
