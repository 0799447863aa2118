import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Pelm.AI

// The model browser of the settings card, folded until the user opens it: a search, the category
// chips and the list of models with their badges.
AISectionCard {
    id: card

    readonly property var browser: settings.browser(card.lang.code, revision)

    // A badge without a colour of its own takes the card's accent.
    function tint(color) {
        return color === undefined ? card.accentColor : color
    }

    title: card.browser.title
    flag: "showAllModels"

    RowLayout {
        Layout.fillWidth: true
        spacing: 6

        Symbol {
            name: "magnifyingglass"
            size: 12
            color: Tokens.textMuted
        }
        GlassTextField {
            objectName: "card.search"
            Layout.fillWidth: true
            font.pixelSize: 12
            placeholderText: card.browser.placeholder
            text: card.settings.searchQuery
            onTextEdited: card.settings.setSearchQuery(text)
        }
        Basic.Button {
            objectName: "card.search.clear"
            visible: card.settings.searchQuery.length > 0
            padding: 2
            background: Item {}
            onClicked: card.settings.setSearchQuery("")
            contentItem: Symbol {
                name: "xmark.circle.fill"
                size: 12
                color: Tokens.textMuted
            }
        }
    }
    FlowLayout {
        Layout.fillWidth: true
        spacing: 6
        lineSpacing: 6

        Repeater {
            model: card.browser.chips

            ChoiceChip {
                required property var modelData

                objectName: "card.chip." + modelData.key
                text: modelData.title
                selected: modelData.chosen
                tint: card.accentColor
                fillOpacity: 1
                selectedBorderWidth: 0
                selectedTextColor: Qt.rgba(0, 0, 0, 0.9)
                restingFill: Tokens.surface2
                restingTextColor: Tokens.textPrimary
                onClicked: card.settings.setSelectedCategory(modelData.key)
            }
        }
    }
    ListView {
        objectName: "card.modelList"
        Layout.fillWidth: true
        visible: card.browser.rows.length > 0
        implicitHeight: Math.min(260, Math.max(160, contentHeight))
        clip: true
        spacing: 6
        model: card.browser.rows
        Basic.ScrollBar.vertical: Basic.ScrollBar {
            policy: Basic.ScrollBar.AlwaysOn
        }

        delegate: Basic.Button {
            id: modelRow
            required property var modelData

            objectName: "card.model." + modelData.id
            width: ListView.view.width - 10
            leftPadding: 10
            rightPadding: 10
            topPadding: 8
            bottomPadding: 8
            onClicked: card.settings.pickRow(modelData.id)
            background: Rectangle {
                radius: 9
                color: modelRow.modelData.selected ? Tokens.surface3 : Tokens.surface1
                border.width: 1
                border.color: modelRow.modelData.selected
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
                        text: modelRow.modelData.displayName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        Layout.maximumWidth: modelRow.availableWidth * 0.55
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: Tokens.textPrimary
                    }
                    Repeater {
                        model: modelRow.modelData.nameBadges

                        TagChip {
                            required property var modelData
                            text: modelData.text
                            tint: card.tint(modelData.tint)
                        }
                    }
                    Item {
                        Layout.fillWidth: true
                    }
                    Text {
                        text: modelRow.modelData.vendor
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: Tokens.textMuted
                    }
                    Symbol {
                        visible: modelRow.modelData.selected
                        name: "checkmark.circle.fill"
                        size: 13
                        color: card.accentColor
                    }
                }
                Text {
                    Layout.fillWidth: true
                    visible: modelRow.modelData.summary.length > 0
                    text: modelRow.modelData.summary
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    font.pixelSize: 11
                    color: Tokens.textSecondary
                }
                Flow {
                    Layout.fillWidth: true
                    spacing: 5

                    Repeater {
                        model: modelRow.modelData.badges

                        TagChip {
                            required property var modelData
                            text: modelData.text
                            tint: card.tint(modelData.tint)
                        }
                    }
                }
            }
        }
    }
    Text {
        objectName: "card.modelList.empty"
        Layout.fillWidth: true
        Layout.topMargin: 12
        Layout.bottomMargin: 12
        visible: card.browser.rows.length === 0
        text: card.browser.emptyText
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Tokens.textMuted
    }
}
