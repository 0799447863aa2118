import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Pelm.Views

// A dashboard card on the machine's memory beyond physical RAM: the title with its badges,
// the Smart Offload, Thaw and Disk Lab buttons, the two gauges and the four stat tiles.
GlassCard {
    id: root

    property var summary: ({})
    property string language: "en"
    property color accentColor: Tokens.accentViolet
    property string sourceApp: "Dovrel"
    readonly property alias gaugeState: st

    signal feedback(string text)

    padding: 14
    cornerRadius: 13
    implicitWidth: 600

    VirtualMemoryGaugeState {
        id: st
        summary: root.summary
        language: root.language
        accentColor: root.accentColor
        sourceApp: root.sourceApp
        onFeedback: (text) => root.feedback(text)
    }

    ColumnLayout {
        width: root.width - 2 * root.padding
        spacing: 10

        // The title and badges flow; the action row follows on the same line when it fits.
        FlowLayout {
            Layout.fillWidth: true
            spacing: 7
            lineSpacing: 5
            Row {
                spacing: 6
                Symbol {
                    anchors.verticalCenter: parent.verticalCenter
                    name: "externaldrive.badge.timemachine"
                    size: 13
                    color: st.statusColor
                }
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: ViewText.pick("Virtual Memory & Vimbrel Pools", "Sanal Bellek & Vimbrel Havuzları", root.language)
                    color: Tokens.textPrimary
                    font.pixelSize: 13
                    font.bold: true
                    textFormat: Text.PlainText
                }
            }
            GaugeBadge {
                objectName: "vmGauge.stateBadge"
                text: st.stateBadge
                fill: Qt.rgba(st.statusColor.r, st.statusColor.g, st.statusColor.b, 0.22)
                textColor: st.statusColor
                bold: true
            }
            GaugeBadge {
                visible: st.showsLiveBadge
                text: qsTr("Vimbrel Live")
                fill: Qt.rgba(Tokens.success.r, Tokens.success.g, Tokens.success.b, 0.18)
                textColor: Tokens.success
            }
            GaugeBadge {
                visible: st.capacityBadge.length > 0
                text: st.capacityBadge
                fill: Tokens.surface2
                textColor: Tokens.textSecondary
            }
            Row {
                visible: st.showsActions
                spacing: 6
                GlassButton {
                    objectName: "vmGauge.smartOffload"
                    active: true
                    font.pixelSize: 10
                    font.bold: true
                    text: ViewText.pick("Smart Offload", "Akıllı RAM Aç", root.language)
                    onClicked: st.smartOffload()
                }
                GlassButton {
                    objectName: "vmGauge.thaw"
                    visible: st.thawLabel.length > 0
                    font.pixelSize: 10
                    font.bold: true
                    text: st.thawLabel
                    onClicked: st.thaw()
                }
                GlassButton {
                    objectName: "vmGauge.diskLab"
                    visible: st.showsDiskLab
                    font.pixelSize: 10
                    font.bold: true
                    text: "Disk Lab"
                    onClicked: st.openDiskLab()
                }
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: Math.max(1, Math.floor((width + 14) / (255 + 14)))
            columnSpacing: 14
            rowSpacing: 10
            Repeater {
                model: st.gauges
                delegate: ColumnLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 5
                    RowLayout {
                        Layout.fillWidth: true
                        Text {
                            text: modelData.title
                            color: Tokens.textSecondary
                            font.pixelSize: 10
                            font.bold: true
                            textFormat: Text.PlainText
                        }
                        Item { Layout.fillWidth: true }
                        Text {
                            text: modelData.value
                            color: Tokens.textPrimary
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                            font.family: "monospace"
                            textFormat: Text.PlainText
                        }
                    }
                    Item {
                        Layout.fillWidth: true
                        implicitHeight: 6
                        Rectangle {
                            anchors.fill: parent
                            radius: 3
                            color: Qt.rgba(1, 1, 1, 0.08)
                        }
                        Rectangle {
                            height: 6
                            radius: 3
                            width: modelData.fraction > 0
                                   ? Math.max(4, Math.min(1, modelData.fraction) * parent.width) : 0
                            gradient: Gradient {
                                orientation: Gradient.Horizontal
                                GradientStop { position: 0; color: modelData.tint }
                                GradientStop {
                                    position: 1
                                    color: Qt.rgba(modelData.tint.r, modelData.tint.g, modelData.tint.b, 0.55)
                                }
                            }
                        }
                    }
                }
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: Math.max(1, Math.floor((width + 8) / (155 + 8)))
            columnSpacing: 8
            rowSpacing: 8
            Repeater {
                model: st.tiles
                delegate: Rectangle {
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: tileColumn.implicitHeight + 14
                    radius: 8
                    color: Tokens.surface1
                    Column {
                        id: tileColumn
                        x: 9
                        y: 7
                        width: parent.width - 18
                        spacing: 2
                        Text {
                            width: parent.width
                            text: modelData.label
                            elide: Text.ElideRight
                            color: Tokens.textMuted
                            font.pixelSize: 10
                            textFormat: Text.PlainText
                        }
                        Text {
                            width: parent.width
                            text: modelData.value
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 9
                            elide: Text.ElideRight
                            color: modelData.tint
                            font.pixelSize: 11
                            font.bold: true
                            font.family: "monospace"
                            textFormat: Text.PlainText
                        }
                        Text {
                            visible: modelData.detail.length > 0
                            width: parent.width
                            text: modelData.detail
                            elide: Text.ElideMiddle
                            color: Tokens.textSecondary
                            font.pixelSize: 9
                            font.family: "monospace"
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }
    }
}
