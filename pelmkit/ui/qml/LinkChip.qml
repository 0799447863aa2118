import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design

// A quiet capsule that leads somewhere else: a symbol and a short title in muted text.
Basic.AbstractButton {
    id: chip

    property string symbol: ""

    leftPadding: 7
    rightPadding: 7
    topPadding: 3
    bottomPadding: 3
    background: Rectangle {
        radius: height / 2
        color: Tokens.surface1
    }
    contentItem: RowLayout {
        spacing: 4
        Symbol {
            name: chip.symbol
            color: Tokens.textMuted
            size: 9
        }
        Text {
            text: chip.text
            textFormat: Text.PlainText
            color: Tokens.textMuted
            font.pixelSize: 10
            font.weight: Font.Medium
        }
    }
}
