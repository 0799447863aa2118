import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// A text field in the glass chrome: surface2 in a rounded rectangle with a borderSubtle
// outline, the same with or without keyboard focus.
Basic.TextField {
    id: field

    property real cornerRadius: 8
    property real horizontalPadding: 10
    property real verticalPadding: 7

    leftPadding: horizontalPadding
    rightPadding: horizontalPadding
    topPadding: verticalPadding
    bottomPadding: verticalPadding
    font.pixelSize: 13
    color: Tokens.textPrimary
    placeholderTextColor: Tokens.textMuted
    selectionColor: Tokens.surface3
    selectedTextColor: Tokens.textPrimary

    background: Rectangle {
        objectName: "glassTextField.background"
        radius: field.cornerRadius
        color: Tokens.surface2
        border.color: Tokens.borderSubtle
        border.width: 1
    }
}
