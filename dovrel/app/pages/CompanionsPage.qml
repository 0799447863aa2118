import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Dovrel.Pages

// The suite companions page: the install and area chips, a loading state until the first scan
// has answered, and the companion cards.
Item {
    id: root

    required property QtObject viewModel
    property color accent: Tokens.accentColor(Tokens.DeepViolet)
    readonly property var texts: page.texts

    objectName: "companionsPage"

    CompanionsPageModel {
        id: page
        objectName: "companionsPage.model"
        viewModel: root.viewModel
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PageHeader {
            Layout.fillWidth: true
            title: root.texts.title
            subtitle: root.texts.subtitle
            SearchField {
                objectName: "companionsPage.search"
                Layout.preferredWidth: Math.max(210, implicitWidth)
                placeholderText: root.texts.searchPlaceholder
                text: page.searchQuery
                onEdited: typed => page.searchQuery = typed
            }
            GlassButton {
                objectName: "companionsPage.rescan"
                text: root.texts.rescan
                onClicked: page.rescan()
            }
        }

        // The install chips and the area chips in one row, apart by a rule, that scrolls
        // sideways where the page is too narrow for all of them, and shows so.
        ScrollStrip {
            objectName: "companionsPage.chips"
            Layout.fillWidth: true
            Layout.margins: 18
            Layout.bottomMargin: 6
            implicitHeight: chipRow.implicitHeight + 2
            contentWidth: chipRow.implicitWidth

            Row {
                id: chipRow
                y: 1
                spacing: 7
                Repeater {
                    model: page.installChips
                    ChoiceChip {
                        required property var modelData
                        objectName: "companionsPage.install." + modelData.id
                        text: modelData.title
                        selected: modelData.selected
                        tint: root.accent
                        onClicked: page.setInstallFilter(modelData.id)
                    }
                }
                Item {
                    implicitWidth: 5
                    implicitHeight: 16
                    anchors.verticalCenter: parent.verticalCenter
                    Divider {
                        x: 2
                        vertical: true
                        height: 16
                    }
                }
                Repeater {
                    model: page.areaChips
                    ChoiceChip {
                        required property var modelData
                        objectName: "companionsPage.area"
                        text: modelData.title
                        selected: modelData.selected
                        tint: root.accent
                        onClicked: page.setArea(modelData.id)
                    }
                }
            }
        }

        Basic.ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth

            ColumnLayout {
                width: scroll.availableWidth - 36
                x: 18
                spacing: 14

                Text {
                    objectName: "companionsPage.loading"
                    visible: page.content === "loading"
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 30
                    text: root.texts.loading
                    textFormat: Text.PlainText
                    color: Tokens.textSecondary
                    font.pixelSize: 13
                }

                PageBanner {
                    objectName: "companionsPage.allInstalled"
                    visible: page.allInstalled
                    Layout.fillWidth: true
                    model: ({ kind: "success", text: root.texts.allInstalled, symbol: "checkmark.seal.fill", dismissible: false })
                }

                GlassCard {
                    id: emptyCard
                    objectName: "companionsPage.empty"
                    visible: page.content === "emptySearchCard"
                    Layout.fillWidth: true
                    RowLayout {
                        width: emptyCard.width - 32
                        Symbol { name: "magnifyingglass"; color: Tokens.textMuted; size: 18 }
                        Text { Layout.fillWidth: true; text: root.texts.emptyTitle; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 13 }
                        GlassButton { text: root.texts.resetFilters; onClicked: page.resetFilters() }
                    }
                }

                Text {
                    visible: page.content === "installedSection"
                    text: root.texts.installedSection
                    textFormat: Text.PlainText
                    color: Tokens.textPrimary
                    font.pixelSize: 14
                    font.bold: true
                }

                Flow {
                    id: grid
                    // As many columns of at least 320 as fit, all of one width.
                    readonly property int columns: Math.max(1, Math.floor((width + 14) / (320 + 14)))
                    visible: page.content === "grid" || page.content === "installedSection"
                    Layout.fillWidth: true
                    spacing: 14
                    Repeater {
                        model: page.cardRows
                        GlassCard {
                            id: companionCard
                            required property var row
                            readonly property color tone: row.tone === "accent" ? root.accent : Tokens.accentColor(Tokens.paletteFromName(row.tone))
                            objectName: "companionsPage.card." + row.id
                            width: (grid.width - (grid.columns - 1) * 14) / grid.columns
                            ColumnLayout {
                                width: companionCard.width - 32
                                spacing: 6
                                RowLayout {
                                    spacing: 10
                                    Rectangle {
                                        implicitWidth: 38
                                        implicitHeight: 38
                                        radius: 10
                                        color: Qt.rgba(companionCard.tone.r, companionCard.tone.g, companionCard.tone.b, 0.18)
                                        Symbol { anchors.centerIn: parent; name: companionCard.row.symbol; color: companionCard.tone; size: 20 }
                                    }
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 1
                                        RowLayout {
                                            spacing: 6
                                            Text { text: companionCard.row.name; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 14; font.bold: true }
                                            // Installed in the success colour; otherwise recommended in the companion's own.
                                            Rectangle {
                                                objectName: "companionsPage.card.badge"
                                                readonly property color badgeTone: companionCard.row.installed ? Tokens.success : companionCard.tone
                                                implicitWidth: badgeRow.implicitWidth + 12
                                                implicitHeight: badgeRow.implicitHeight + 4
                                                radius: height / 2
                                                color: Qt.rgba(badgeTone.r, badgeTone.g, badgeTone.b, companionCard.row.installed ? 0.16 : 0.18)
                                                RowLayout {
                                                    id: badgeRow
                                                    anchors.centerIn: parent
                                                    spacing: 3
                                                    Symbol { visible: companionCard.row.installed; name: "checkmark.circle.fill"; color: Tokens.success; size: 9.5 }
                                                    Text {
                                                        text: companionCard.row.installed ? root.texts.installedBadge : root.texts.recommendedBadge
                                                        textFormat: Text.PlainText
                                                        color: parent.parent.badgeTone
                                                        font.pixelSize: 9
                                                        font.bold: true
                                                        font.family: companionCard.row.installed ? Qt.application.font.family : "DejaVu Sans Mono"
                                                    }
                                                }
                                            }
                                        }
                                        Text { Layout.fillWidth: true; text: companionCard.row.tagline; textFormat: Text.PlainText; color: companionCard.tone; font.pixelSize: 11; elide: Text.ElideRight }
                                    }
                                }
                                Text { Layout.fillWidth: true; text: companionCard.row.description; textFormat: Text.PlainText; color: Tokens.textSecondary; font.pixelSize: 12; wrapMode: Text.WordWrap }
                                Flow {
                                    Layout.fillWidth: true
                                    spacing: 5
                                    Repeater {
                                        model: companionCard.row.related
                                        LinkChip {
                                            required property var modelData
                                            objectName: "companionsPage.related." + modelData.destination
                                            symbol: modelData.symbol
                                            text: modelData.title
                                            onClicked: root.viewModel.catalog.selectedDestination = modelData.destination
                                        }
                                    }
                                }
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 8
                                    GlassButton {
                                        visible: companionCard.row.installed
                                        text: root.texts.openApp
                                        onClicked: page.open(companionCard.row.id)
                                    }
                                    PrimaryButton {
                                        visible: !companionCard.row.installed
                                        text: root.texts.get
                                        onClicked: page.openWebsite(companionCard.row.id)
                                    }
                                    GlassButton {
                                        visible: companionCard.row.showsUpdater
                                        text: root.texts.updater
                                        onClicked: page.openUpdater()
                                    }
                                    Item { Layout.fillWidth: true }
                                    Text { text: companionCard.row.area; textFormat: Text.PlainText; color: Tokens.textMuted; font.pixelSize: 10; font.family: "DejaVu Sans Mono" }
                                }
                            }
                        }
                    }
                }
                Item { implicitHeight: 4 }
            }
        }
    }
}
