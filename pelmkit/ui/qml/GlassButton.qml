import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// The translucent secondary button. `active` (a selected or toggled-on state) swaps the fill
// and the outline for stronger ones; pressing dims the whole button to 0.78 at once. Disabled,
// it fades to 0.45 like the primary button, so it never passes for a pressed one. `symbol`
// names a symbol drawn before the label, as a label with an icon (none by default); while
// `busy`, a spinner stands in the symbol's place.
Basic.Button {
    id: control

    property bool active: false
    property string symbol: ""
    property real symbolSize: 12
    property bool busy: false
    readonly property bool hasLead: symbol.length > 0 || busy

    leftPadding: 11
    rightPadding: 11
    topPadding: 6
    bottomPadding: 6
    font.pixelSize: 13
    font.weight: Font.Medium
    opacity: !enabled ? 0.45 : down ? 0.78 : 1

    // The symbol stands in the label's left padding, just before the centred text, so the two
    // are centred together and a long label still elides.
    contentItem: Text {
        text: control.text
        font: control.font
        color: Tokens.textPrimary
        textFormat: Text.PlainText
        maximumLineCount: 1
        elide: Text.ElideRight
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        leftPadding: control.hasLead ? control.symbolSize + (control.text.length > 0 ? 5 : 0) : 0

        // Made only for a button that has a symbol or is busy: most have neither.
        Loader {
            active: control.hasLead
            x: (parent.width - parent.leftPadding - parent.contentWidth) / 2
            anchors.verticalCenter: parent.verticalCenter
            sourceComponent: control.busy ? spinnerLead : symbolLead
        }
    }

    Component {
        id: symbolLead
        Symbol {
            objectName: "glassButton.symbol"
            name: control.symbol
            size: control.symbolSize
            color: Tokens.textPrimary
        }
    }
    Component {
        id: spinnerLead
        Spinner {
            objectName: "glassButton.spinner"
            implicitWidth: control.symbolSize
            implicitHeight: control.symbolSize
            running: true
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
