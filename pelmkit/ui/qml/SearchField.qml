import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design

// A search box in the glass chrome: a magnifier, a borderless field and, while the field holds
// any text (spaces count), a button that empties it. Its implicit width is what the whole
// placeholder needs beside the magnifier. `edited` reports each change the user makes, the
// clear button's included; the owner stores it and binds `text` back.
Rectangle {
    id: box

    property string text
    property string placeholderText
    property real symbolSize: 12
    property real fontPixelSize: 12.5
    property color fill: Tokens.surface1
    readonly property alias field: field
    signal edited(string text)

    implicitWidth: Math.ceil(row.anchors.leftMargin + magnifier.implicitWidth + row.spacing
                             + field.leftPadding + placeholderMeasure.implicitWidth
                             + field.rightPadding + row.anchors.rightMargin) + 1
    implicitHeight: Math.max(field.implicitHeight, magnifier.implicitHeight) + 14
    radius: 9
    color: fill
    border.width: 1
    border.color: Tokens.borderSubtle

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 8

        Symbol {
            id: magnifier
            objectName: "searchField.magnifier"
            name: "magnifyingglass"
            size: box.symbolSize
            color: Tokens.textMuted
        }
        Basic.TextField {
            id: field
            objectName: "searchField.field"
            Layout.fillWidth: true
            text: box.text
            placeholderText: box.placeholderText
            placeholderTextColor: Tokens.textMuted
            color: Tokens.textPrimary
            selectionColor: Tokens.surface3
            selectedTextColor: Tokens.textPrimary
            font.pixelSize: box.fontPixelSize
            padding: 0
            background: null
            onTextEdited: box.edited(text)
        }
        Basic.AbstractButton {
            objectName: "searchField.clear"
            visible: field.text.length > 0
            implicitWidth: box.symbolSize + 2
            implicitHeight: box.symbolSize + 2
            contentItem: Symbol {
                name: "xmark.circle.fill"
                size: box.symbolSize
                color: Tokens.textMuted
            }
            onClicked: box.edited("")
        }
    }

    // Measures the placeholder as the field draws it; never shown.
    Text {
        id: placeholderMeasure
        visible: false
        font: field.font
        text: box.placeholderText
        textFormat: Text.PlainText
    }
}
