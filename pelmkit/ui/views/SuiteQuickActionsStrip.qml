import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Pelm.Views

// A scrollable row of chips acting on the memory, process and telemetry siblings. Draws
// nothing when no sibling can be reached. Every outcome arrives through `feedback`.
Item {
    id: root

    property string currentApp: "Dovrel"
    property int frozenAppCount: -1
    property int problematicCount: -1
    property string language: "en"
    property bool compact: false
    readonly property alias stripState: st

    signal feedback(string text)

    visible: st.chips.length > 0
    implicitWidth: row.implicitWidth + (compact ? 4 : 28)
    implicitHeight: visible ? row.implicitHeight + (compact ? 0 : 14) : 0

    SuiteQuickActionsState {
        id: st
        currentApp: root.currentApp
        frozenAppCount: root.frozenAppCount
        problematicCount: root.problematicCount
        language: root.language
        compact: root.compact
        onFeedback: (text) => root.feedback(text)
    }

    Rectangle {
        anchors.fill: parent
        visible: !root.compact
        color: Tokens.surface1
    }

    Flickable {
        anchors.fill: parent
        contentWidth: row.implicitWidth + (root.compact ? 4 : 28)
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Row {
            id: row
            x: root.compact ? 2 : 14
            y: root.compact ? 0 : 7
            spacing: root.compact ? 6 : 8
            Row {
                visible: !root.compact
                spacing: 5
                anchors.verticalCenter: parent.verticalCenter
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "square.grid.2x2.fill"
                    size: 10
                    color: Tokens.textMuted
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    rightPadding: 2
                    text: ViewText.pick("Suite Actions", "Suite Hızlı İşlemler", root.language)
                    color: Tokens.textMuted
                    font.pixelSize: 11
                    font.bold: true
                    textFormat: Text.PlainText
                }
            }
            Repeater {
                model: st.chips
                delegate: SuiteActionChip {
                    required property var modelData
                    required property int index
                    objectName: "suiteActions.chip." + index
                    anchors.verticalCenter: parent.verticalCenter
                    title: modelData.title
                    symbol: modelData.symbol
                    tint: modelData.tint
                    emphasized: modelData.emphasized
                    help: modelData.help
                    compact: root.compact
                    onPressed: st.trigger(index)
                }
            }
        }
    }
}
