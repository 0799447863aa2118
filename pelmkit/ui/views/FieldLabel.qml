import QtQuick
import Pelm.Design

// The label above one of the feedback form's inputs.
Text {
    color: Tokens.textSecondary
    font.pixelSize: 11
    font.weight: Font.DemiBold
    textFormat: Text.PlainText
}
