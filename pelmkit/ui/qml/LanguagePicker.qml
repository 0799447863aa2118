import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// The language choices as a menu-style picker with an optional title, for settings forms.
// Without a visible title the picker is held between 190 and 260 points wide.
Row {
    id: picker

    property string language: "en"
    // Empty: "Language" in the host's language.
    property string title
    property bool showTitle: true
    signal languageSelected(string code)

    spacing: 8
    onVisibleChanged: if (visible) pickerState.syncFromDefaults()

    LanguagePickerState {
        id: pickerState
        language: picker.language
        onSelected: code => picker.languageSelected(code)
    }

    Text {
        objectName: "languagePicker.title"
        anchors.verticalCenter: parent.verticalCenter
        visible: picker.showTitle
        text: picker.title.length > 0 ? picker.title : pickerState.title
        textFormat: Text.PlainText
        color: Tokens.textPrimary
        font.pixelSize: 13
    }

    Basic.ComboBox {
        id: combo
        objectName: "languagePicker.comboBox"
        width: picker.showTitle ? implicitWidth : Math.max(190, Math.min(260, implicitWidth))
        model: pickerState.rows
        textRole: "text"
        currentIndex: pickerState.markedIndex
        onActivated: index => pickerState.choose(index)
        font.pixelSize: 13

        contentItem: Text {
            leftPadding: 10
            rightPadding: combo.indicator.width + 4
            text: "\u200E" + combo.displayText
            textFormat: Text.PlainText
            color: Tokens.textPrimary
            font: combo.font
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }

        indicator: Symbol {
            x: combo.width - width - 6
            y: (combo.height - height) / 2
            name: "chevron.up.chevron.down"
            size: 14
        }

        background: Rectangle {
            implicitWidth: 190
            implicitHeight: 28
            radius: 8
            color: Tokens.surface2
            border.color: Tokens.borderSubtle
            border.width: 1
        }

        delegate: LanguageMenuRow {
            required property int index
            required property var modelData

            objectName: "languagePicker.row." + index
            width: ListView.view ? ListView.view.width : implicitWidth
            rowText: modelData.text
            marked: modelData.marked
            dividerBelow: index === 0
            highlighted: combo.highlightedIndex === index
        }

        popup: Basic.Popup {
            y: combo.height + 2
            width: Math.max(combo.width, 300)
            implicitHeight: Math.min(contentItem.implicitHeight + 8, 420)
            padding: 4

            contentItem: ListView {
                clip: true
                implicitHeight: contentHeight
                model: combo.popup.visible ? combo.delegateModel : null
                currentIndex: combo.highlightedIndex
            }

            background: Rectangle {
                radius: 8
                color: Tokens.popupSurface
                border.color: Tokens.borderSubtle
                border.width: 1
            }
        }
    }
}
