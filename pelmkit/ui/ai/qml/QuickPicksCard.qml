import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Pelm.AI

// The quick model picks of the settings card: a tile for each pick with its badge, and the
// model in use.
GlassCard {
    id: card

    required property AISettingsCardModel settings
    property color accentColor: Tokens.accentCyan
    property string language: ""

    readonly property int revision: settings.revision + lang.revision
    readonly property var picks: settings.quickPicks(lang.code, revision)

    // A badge without a colour of its own takes the card's accent.
    function tint(color) {
        return color === undefined ? card.accentColor : color
    }

    objectName: "card.quickPicks"
    padding: 16
    cornerRadius: 14

    ViewLanguage {
        id: lang
        override: card.language
    }

    ColumnLayout {
        width: parent.width
        spacing: 11

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    Layout.fillWidth: true
                    text: card.picks.title
                    textFormat: Text.PlainText
                    font.pixelSize: 14
                    font.bold: true
                    color: Tokens.textPrimary
                }
                Text {
                    Layout.fillWidth: true
                    text: card.picks.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Tokens.textSecondary
                }
            }
            Rectangle {
                Layout.alignment: Qt.AlignTop
                Layout.maximumWidth: card.width / 2
                implicitWidth: activeText.implicitWidth + 18
                implicitHeight: activeText.implicitHeight + 8
                radius: height / 2
                color: Qt.rgba(card.accentColor.r, card.accentColor.g, card.accentColor.b, 0.14)
                border.width: 1
                border.color: Qt.rgba(card.accentColor.r, card.accentColor.g,
                                      card.accentColor.b, 0.35)

                Text {
                    id: activeText
                    objectName: "card.activeModel"
                    anchors.fill: parent
                    anchors.leftMargin: 9
                    anchors.rightMargin: 9
                    verticalAlignment: Text.AlignVCenter
                    text: card.picks.activeText
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    color: card.accentColor
                }
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 8
            rowSpacing: 8

            Repeater {
                model: card.picks.tiles

                Basic.Button {
                    id: tile
                    required property var modelData

                    objectName: "card.pick." + modelData.key
                    Layout.fillWidth: true
                    Layout.preferredWidth: 10
                    Layout.minimumHeight: 84
                    padding: 11
                    onClicked: card.settings.pickRow(modelData.rowId)
                    background: Rectangle {
                        radius: 11
                        color: tile.modelData.selected
                               ? Qt.rgba(card.accentColor.r, card.accentColor.g,
                                         card.accentColor.b, 0.16)
                               : Tokens.surface1
                        border.width: 1
                        border.color: tile.modelData.selected
                                      ? Qt.rgba(card.accentColor.r, card.accentColor.g,
                                                card.accentColor.b, 0.8)
                                      : Tokens.borderSubtle
                    }
                    contentItem: ColumnLayout {
                        spacing: 5

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 6

                            Text {
                                Layout.fillWidth: true
                                text: tile.modelData.title
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 13
                                font.weight: Font.DemiBold
                                color: Tokens.textPrimary
                            }
                            TagChip {
                                objectName: "card.pick.badge"
                                text: tile.modelData.badge
                                tint: card.tint(tile.modelData.badgeColor)
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: tile.modelData.description
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            font.pixelSize: 11
                            color: Tokens.textSecondary
                        }
                        Item {
                            Layout.fillHeight: true
                        }
                        Text {
                            Layout.fillWidth: true
                            text: tile.modelData.modelName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: Tokens.textMuted
                        }
                    }
                }
            }
        }
    }
}
