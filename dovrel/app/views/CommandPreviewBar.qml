// The last row of every tweak card: the `defaults` command behind the tweak's current value,
// cut in the middle when too long, with a copy button.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Pelm.Design

Rectangle {
    id: bar

    required property QtObject presenter
    required property string cardName

    implicitHeight: row.implicitHeight + 12
    radius: 7
    color: Qt.rgba(0, 0, 0, 0.24)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 10
        anchors.rightMargin: 10
        spacing: 8

        Symbol {
            name: "terminal"
            size: 10.5
            color: Tokens.textMuted
        }
        Text {
            objectName: bar.cardName + ".command"
            Layout.fillWidth: true
            text: bar.presenter.facts.command ?? ""
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            maximumLineCount: 1
            color: Tokens.textSecondary
            font.family: "DejaVu Sans Mono"
            font.pointSize: 10.5 * 0.75
        }
        Basic.AbstractButton {
            id: copyButton
            objectName: bar.cardName + ".copyCommand"
            property string helpText: bar.presenter.facts.copyHelp ?? ""
            Layout.minimumWidth: 18
            implicitWidth: 18
            implicitHeight: 18
            hoverEnabled: true
            contentItem: Symbol {
                name: "doc.on.doc"
                size: 10.5
                color: Tokens.textSecondary
            }
            Basic.ToolTip.visible: hovered
            Basic.ToolTip.text: helpText
            onClicked: bar.presenter.copyCommand()
        }
    }
}
