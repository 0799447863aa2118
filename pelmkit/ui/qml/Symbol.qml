import QtQuick
import Pelm.Design

// One symbol of the design by its name ("checkmark.circle.fill"), drawn from the icon font in
// `color` at `size` pixels.
Text {
    property string name
    property real size: 13

    color: Tokens.textPrimary
    font.family: Symbols.fontFamily
    font.pixelSize: size
    text: name.length > 0 ? Symbols.glyph(name) : ""
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
