import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// A text field in the glass chrome: surface2 in a rounded rectangle with a borderSubtle
// outline, the same with or without keyboard focus. With `placeholderWraps`, a placeholder too
// long for one line wraps onto more and the empty field grows with it, so that its end (a code's
// prefix, say) still shows; the style's own placeholder can only cut the line.
Basic.TextField {
    id: field

    property real cornerRadius: 8
    property real horizontalPadding: 10
    property real verticalPadding: 7
    property bool placeholderWraps: false

    readonly property bool showsWrappedPlaceholder: placeholderWraps && length === 0
                                                    && preeditText.length === 0
                                                    && placeholderText.length > 0

    leftPadding: horizontalPadding
    rightPadding: horizontalPadding
    topPadding: verticalPadding
    bottomPadding: verticalPadding
    font.pixelSize: 13
    color: Tokens.textPrimary
    placeholderTextColor: placeholderWraps ? "transparent" : Tokens.textMuted
    selectionColor: Tokens.surface3
    selectedTextColor: Tokens.textPrimary

    // Only while wrapping: the style's own sizes stand otherwise.
    Binding {
        target: field
        property: "implicitWidth"
        when: field.placeholderWraps
        value: Math.max(field.contentWidth, 60) + field.leftPadding + field.rightPadding
    }
    Binding {
        target: field
        property: "implicitHeight"
        when: field.showsWrappedPlaceholder
        value: Math.max(field.implicitBackgroundHeight + field.topInset + field.bottomInset,
                        field.contentHeight + field.topPadding + field.bottomPadding,
                        wrappedPlaceholder.implicitHeight + field.topPadding + field.bottomPadding)
    }

    Text {
        id: wrappedPlaceholder
        objectName: "glassTextField.placeholder"
        x: field.leftPadding
        y: field.topPadding
        width: field.width - field.leftPadding - field.rightPadding
        visible: field.showsWrappedPlaceholder
        text: field.placeholderText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: field.font
        color: Tokens.textMuted
    }

    background: Rectangle {
        objectName: "glassTextField.background"
        radius: field.cornerRadius
        color: Tokens.surface2
        border.color: Tokens.borderSubtle
        border.width: 1
    }
}
