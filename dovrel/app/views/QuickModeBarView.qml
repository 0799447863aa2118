// The strip across the top of the detail column: the four quick modes as pills with how far the
// Mac already matches each, and the Auto-Restart switch.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Dovrel.Views

Rectangle {
    id: bar

    required property QtObject viewModel

    color: Qt.rgba(0, 0, 0, 0.14)
    implicitHeight: row.implicitHeight + 24

    function faded(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    QuickModePresenter {
        id: presenter
        viewModel: bar.viewModel
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 18
        anchors.rightMargin: 18
        anchors.topMargin: 14
        anchors.bottomMargin: 10
        spacing: 10

        RowLayout {
            spacing: 6
            Symbol {
                name: "bolt.badge.automatic.fill"
                size: 12
                color: Tokens.accentColor(Tokens.DeepViolet)
            }
            Text {
                objectName: "quickModes.title"
                text: presenter.texts.title ?? ""
                textFormat: Text.PlainText
                color: Tokens.textMuted
                font.pixelSize: 10
                font.bold: true
                font.letterSpacing: 0.8
            }
        }
        // Too narrow for every pill (the window at its smallest), the row scrolls and shows so.
        ScrollStrip {
            objectName: "quickModes.pills"
            Layout.fillWidth: true
            implicitHeight: pillRow.implicitHeight + 2
            contentWidth: pillRow.implicitWidth
            Row {
                id: pillRow
                y: 1
                spacing: 8
                Repeater {
                    model: presenter.pillModel
                    delegate: Basic.AbstractButton {
                        id: pill
                        required property var row
                        readonly property color accent:
                            Tokens.accentColor(Tokens.paletteFromName(pill.row.accent))
                        property string helpText: pill.row.helpText
                        objectName: "quickModes.pill." + pill.row.id
                        enabled: !bar.viewModel.isBusy
                        opacity: enabled ? 1 : 0.65
                        hoverEnabled: true
                        leftPadding: 10
                        rightPadding: 10
                        topPadding: 6.5
                        bottomPadding: 6.5
                        Basic.ToolTip.visible: hovered
                        Basic.ToolTip.text: helpText
                        onClicked: presenter.applyMode(pill.row.id)
                        background: Rectangle {
                            radius: 9
                            color: pill.row.active ? bar.faded(pill.accent, 0.3)
                                                         : Tokens.surface1
                            border.width: pill.row.active ? 1.3 : 1
                            border.color: bar.faded(pill.accent, pill.row.active ? 0.85
                                                    : pill.row.strongOutline ? 0.45 : 0.22)
                        }
                        contentItem: Row {
                            spacing: 6
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                name: pill.row.symbol
                                size: 12
                                color: pill.row.active ? "white" : pill.accent
                            }
                            Text {
                                anchors.verticalCenter: parent.verticalCenter
                                text: pill.row.label
                                textFormat: Text.PlainText
                                color: Tokens.textPrimary
                                font.pixelSize: 12
                                font.weight: Font.DemiBold
                            }
                            Symbol {
                                anchors.verticalCenter: parent.verticalCenter
                                visible: pill.row.active
                                name: "checkmark.circle.fill"
                                size: 11
                                color: Tokens.success
                            }
                            Text {
                                objectName: "quickModes.pill." + pill.row.id + ".counter"
                                anchors.verticalCenter: parent.verticalCenter
                                visible: !pill.row.active
                                text: pill.row.counter
                                color: Tokens.textMuted
                                font.pixelSize: 10
                                font.weight: Font.Medium
                                font.family: "DejaVu Sans Mono"
                            }
                        }
                    }
                }
            }
        }
        Basic.AbstractButton {
            id: autoRestart
            objectName: "quickModes.autoRestart"
            readonly property bool on: bar.viewModel.catalog.autoRestartOnQuickMode
            property string helpText: presenter.texts.autoRestartHelp ?? ""
            hoverEnabled: true
            leftPadding: 9
            rightPadding: 9
            topPadding: 5.5
            bottomPadding: 5.5
            Basic.ToolTip.visible: hovered
            Basic.ToolTip.text: helpText
            onClicked: bar.viewModel.catalog.autoRestartOnQuickMode = !on
            background: Rectangle {
                radius: height / 2
                color: autoRestart.on ? bar.faded(Tokens.success, 0.14) : Tokens.surface1
                border.width: 1
                border.color: autoRestart.on ? bar.faded(Tokens.success, 0.45)
                                             : Tokens.borderSubtle
            }
            contentItem: Row {
                spacing: 5
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: autoRestart.on ? "arrow.clockwise.circle.fill" : "arrow.clockwise.circle"
                    size: 11.5
                    color: autoRestart.on ? Tokens.success : Tokens.textMuted
                }
                Text {
                    objectName: "quickModes.autoRestart.text"
                    anchors.verticalCenter: parent.verticalCenter
                    text: presenter.texts.autoRestart ?? ""
                    textFormat: Text.PlainText
                    color: autoRestart.on ? Tokens.textPrimary : Tokens.textMuted
                    font.pixelSize: 11
                    font.weight: Font.Medium
                }
            }
        }
    }
}
