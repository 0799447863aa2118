import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// The translucent secondary button. `active` (a selected or toggled-on state) swaps the fill
// and the outline for stronger ones; pressing dims the whole button to 0.78 at once. Disabled,
// it fades to 0.45 like the primary button, so it never passes for a pressed one. `symbol`
// names a symbol drawn before the text (none by default).
Basic.Button {
    id: control

    property bool active: false
    property string symbol: ""
    property real symbolSize: 12

    leftPadding: symbol.length > 0 ? 11 + symbolSize + 5 : 11
    rightPadding: 11
    topPadding: 6
    bottomPadding: 6
    font.pixelSize: 13
    font.weight: Font.Medium
    opacity: !enabled ? 0.45 : down ? 0.78 : 1

    contentItem: Text {
        text: control.text
        font: control.font
        color: Tokens.textPrimary
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
    }

    // Made only for a button that has a symbol: most have none.
    Loader {
        anchors.left: parent.left
        anchors.leftMargin: 11
        anchors.verticalCenter: parent.verticalCenter
        active: control.symbol.length > 0
        sourceComponent: Symbol {
            objectName: "glassButton.symbol"
            name: control.symbol
            size: control.symbolSize
            color: Tokens.textPrimary
        }
    }

    background: Rectangle {
        objectName: "glassButton.background"
        radius: 8
        color: control.active ? Tokens.surface3 : Tokens.surface2
        border.color: control.active ? Tokens.borderStrong : Tokens.borderSubtle
        border.width: 1
    }
}
