// The catalog page: title and subtitle, the category's bulk actions, the script export, the
// search field, the safety and status chips with the shown count, then the tweak cards (or the
// loading or empty state).
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Dovrel.Views

ColumnLayout {
    id: page

    required property QtObject viewModel
    property color accent: Tokens.accentViolet

    readonly property var facts: presenter.page

    spacing: 0

    TweakCatalogPagePresenter {
        id: presenter
        viewModel: page.viewModel
    }
    TweakCardStateStore {
        id: cardStore
        viewModel: page.viewModel
    }
    Connections {
        target: page.viewModel.catalog
        function onSelectedDestinationChanged() {
            list.positionViewAtBeginning()
        }
    }

    // Header.
    ColumnLayout {
        id: header
        Layout.fillWidth: true
        Layout.leftMargin: 18
        Layout.rightMargin: 18
        Layout.topMargin: 14
        Layout.bottomMargin: 14
        spacing: 12

        // The title and subtitle beside the page's controls while both fit there whole (the
        // subtitle on at most two lines); otherwise the controls go on a row of their own below
        // them, so that a long title is never cut short at the smallest window.
        Item {
            Layout.fillWidth: true
            implicitHeight: headerTop.implicitHeight

            // Measure the texts as they would stand beside the controls. Drawn transparent
            // outside any layout: a hidden text does not lay itself out again when its width
            // changes, and would go on counting the lines it had at another width.
            Text {
                id: titleMeasure
                opacity: 0
                font: title.font
                text: title.text
                textFormat: Text.PlainText
            }
            Text {
                id: subtitleMeasure
                opacity: 0
                width: Math.max(1, headerTop.besideWidth)
                font: subtitle.font
                text: subtitle.text
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
            }

            GridLayout {
                id: headerTop
                objectName: "catalog.headerTop"
                width: parent.width
                columnSpacing: 10
                rowSpacing: 10
                // Worked out from the page's width, which the window sets, not from the header's
                // own, which its columns change while the window lays it out.
                readonly property real besideWidth: page.width - header.Layout.leftMargin
                                                    - header.Layout.rightMargin - controls.implicitWidth
                                                    - columnSpacing
                readonly property bool beside: titleMeasure.implicitWidth <= besideWidth
                                               && subtitleMeasure.lineCount <= 2
                // Settled once the window has laid out what changed (a page's title, its buttons):
                // the controls learn their width only then, and each step would move the columns.
                Binding on columns {
                    value: headerTop.beside ? 2 : 1
                    delayed: true
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 120
                    spacing: 3
                    Text {
                        id: title
                        objectName: "catalog.title"
                        Layout.fillWidth: true
                        text: page.facts.title ?? ""
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: Tokens.textPrimary
                        font.pixelSize: 19
                        font.bold: true
                    }
                    Text {
                        id: subtitle
                        objectName: "catalog.subtitle"
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: page.facts.subtitle ?? ""
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        color: Tokens.textSecondary
                        font.pixelSize: 12
                    }
                }
                RowLayout {
                    id: controls
                    objectName: "catalog.headerControls"
                    Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                    spacing: 10
                    GlassButton {
                        objectName: "catalog.recommended"
                        property string helpText: page.facts.recommendedHelp ?? ""
                        visible: (page.facts.category ?? "") !== ""
                        enabled: !page.viewModel.isBusy
                        text: "✦ " + (page.facts.recommended ?? "")
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        Basic.ToolTip.visible: hovered
                        Basic.ToolTip.text: helpText
                        onClicked: page.viewModel.catalog.applyCategoryRecommended(page.facts.category)
                    }
                    GlassButton {
                        objectName: "catalog.default"
                        property string helpText: page.facts.defaultHelp ?? ""
                        visible: (page.facts.category ?? "") !== ""
                        enabled: !page.viewModel.isBusy
                        text: "↺ " + (page.facts["default"] ?? "")
                        font.pixelSize: 11
                        Basic.ToolTip.visible: hovered
                        Basic.ToolTip.text: helpText
                        onClicked: page.viewModel.catalog.resetCategoryToDefaults(page.facts.category)
                    }
                    GlassButton {
                        objectName: "catalog.export"
                        property string helpText: page.facts.exportHelp ?? ""
                        text: ".sh"
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        font.family: "DejaVu Sans Mono"
                        Basic.ToolTip.visible: hovered
                        Basic.ToolTip.text: helpText
                        onClicked: page.viewModel.catalog.exportActiveTweaksScriptToDisk()
                    }
                    // As wide as the placeholder needs beside the magnifier, never less than 230: the
                    // placeholder is not cut, and a typed query scrolls inside.
                    Rectangle {
                        Layout.preferredWidth: Math.max(230, Math.ceil(searchSymbol.implicitWidth
                                                                       + searchRow.spacing
                                                                       + searchField.leftPadding
                                                                       + placeholderMeasure.implicitWidth
                                                                       + searchField.rightPadding)
                                                             + searchRow.anchors.leftMargin
                                                             + searchRow.anchors.rightMargin + 1)
                        implicitHeight: searchRow.implicitHeight + 14
                        radius: 9
                        color: Tokens.surface1
                        border.width: 1
                        border.color: Tokens.borderSubtle

                        RowLayout {
                            id: searchRow
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            spacing: 8
                            Symbol {
                                id: searchSymbol
                                name: "magnifyingglass"
                                size: 12
                                color: Tokens.textMuted
                            }
                            // Measures the placeholder as the field draws it; never shown.
                            Text {
                                id: placeholderMeasure
                                visible: false
                                Layout.preferredWidth: 0
                                font: searchField.font
                                text: searchField.placeholderText
                                textFormat: Text.PlainText
                            }
                            Basic.TextField {
                                id: searchField
                                objectName: "catalog.search"
                                Layout.fillWidth: true
                                text: page.viewModel.catalog.searchQuery
                                placeholderText: page.facts.searchPlaceholder ?? ""
                                placeholderTextColor: Tokens.textMuted
                                color: Tokens.textPrimary
                                font.pointSize: 12.5 * 0.75
                                padding: 0
                                background: null
                                onTextEdited: page.viewModel.catalog.searchQuery = text
                            }
                            Basic.AbstractButton {
                                objectName: "catalog.clearSearch"
                                visible: page.viewModel.catalog.searchQuery !== ""
                                implicitWidth: 14
                                implicitHeight: 14
                                contentItem: Symbol {
                                    name: "xmark.circle.fill"
                                    size: 12
                                    color: Tokens.textMuted
                                }
                                onClicked: page.viewModel.catalog.searchQuery = ""
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            ScrollStrip {
                objectName: "catalog.chips"
                Layout.fillWidth: true
                implicitHeight: chipRow.implicitHeight + 2
                contentWidth: chipRow.implicitWidth

                Row {
                    id: chipRow
                    y: 1
                    spacing: 7
                    Repeater {
                        model: presenter.chipModel
                        delegate: Row {
                            id: chip
                            required property var row
                            required property int index
                            spacing: 7
                            Divider {
                                // The divider between the level chips and the status chips.
                                visible: chip.index > 0 && chip.row.group === "status"
                                         && chip.row.value === "all"
                                vertical: true
                                height: 16
                                anchors.verticalCenter: parent.verticalCenter
                            }
                            ChoiceChip {
                                objectName: "catalog.chip." + chip.row.group + "."
                                            + (chip.row.value === "" ? "any" : chip.row.value)
                                text: chip.row.title
                                selected: chip.row.selected
                                tint: chip.row.group === "safety"
                                      ? page.accent : Tokens.accentColor(Tokens.DeepCyan)
                                leftPadding: chip.row.group === "safety" ? 10 : 9
                                rightPadding: leftPadding
                                onClicked: presenter.chooseChip(chip.row.group, chip.row.value)
                            }
                        }
                    }
                }
            }
            Text {
                objectName: "catalog.shown"
                text: page.facts.shown ?? ""
                textFormat: Text.PlainText
                color: Tokens.textMuted
                font.pixelSize: 11
                font.weight: Font.Medium
                font.family: "DejaVu Sans Mono"
            }
        }
    }

    Divider {}

    ListView {
        id: list
        objectName: "studio.tweakList"
        visible: page.facts.content === "list"
        Layout.fillWidth: true
        Layout.fillHeight: true
        // The gap between two cards belongs to the card above it, not to the list. With
        // spacing of the list's own, an edge of the list's cache that falls in a gap makes the
        // list add the card above the gap and drop it again on its next layout (adding looks at
        // where the card below begins, dropping at where the card itself ends): a card that
        // settles its height after it is made asks for that next layout, and the window never
        // leaves its polish pass.
        readonly property real cardGap: 12
        clip: true
        spacing: 0
        topMargin: 18
        bottomMargin: 18 - cardGap
        reuseItems: false
        // The keys scroll the list rather than move an unseen current card (the window's root
        // handles them).
        keyNavigationEnabled: false
        model: page.viewModel.catalog.filteredTweaks
        Basic.ScrollBar.vertical: Basic.ScrollBar {}
        header: listHeader
        // A new page starts at its top, the Dock card included.
        onHeaderItemChanged: positionViewAtBeginning()
        // The cards above the tweaks grow upwards when their content changes (a status line, a
        // card that arrives late); a list at its top stays there instead of hiding them.
        property real previousOriginY: 0
        onOriginYChanged: {
            if (contentY <= previousOriginY + 1) {
                contentY = originY - topMargin
            }
            previousOriginY = originY
        }
        delegate: Item {
            required property string tweakId
            width: ListView.view.width
            implicitHeight: card.implicitHeight + list.cardGap
            TweakCardView {
                id: card
                x: 18
                width: parent.width - 36
                tweakId: parent.tweakId
                store: cardStore
                accent: page.accent
            }
        }
    }

    // The cards above the tweaks: the Dock card on the Dock page, the hot-corners card on the
    // Windows page, and the suite's suggestion on any category page. They are made only while
    // the list shows, so the hot-corners card reads the corners again whenever it comes back.
    Component {
        id: listHeader
        Item {
            id: headerRoot
            readonly property bool listShown: page.facts.content === "list"
            width: ListView.view ? ListView.view.width : 0
            // Bound, not positioned: the list reads the header's height at once when a card
            // grows, before any layout pass.
            implicitHeight: headerColumn.implicitHeight > 0 ? headerColumn.implicitHeight + 12 : 0
            height: implicitHeight

            ColumnLayout {
                id: headerColumn
                x: 18
                width: parent.width - 36
                spacing: 12

                Loader {
                    Layout.fillWidth: true
                    active: headerRoot.listShown && (page.facts.showDockCard ?? false)
                    visible: active
                    sourceComponent: DockIconStudioCard {
                        viewModel: page.viewModel
                        accent: page.accent
                    }
                }
                Loader {
                    Layout.fillWidth: true
                    active: headerRoot.listShown && (page.facts.showHotCornersCard ?? false)
                    visible: active
                    sourceComponent: HotCornersStudioCard {
                        viewModel: page.viewModel
                        accent: page.accent
                    }
                }
                Loader {
                    Layout.fillWidth: true
                    active: headerRoot.listShown && (page.facts.showSuggestion ?? false)
                    visible: active
                    sourceComponent: companionSuggestion
                }
            }
        }
    }

    Component {
        id: companionSuggestion
        GlassCard {
            objectName: "catalog.suggestion"
            padding: 13
            cornerRadius: 13
            implicitHeight: suggestionColumn.implicitHeight + 2 * padding

            ColumnLayout {
                id: suggestionColumn
                width: parent.width
                spacing: 9

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Symbol {
                        name: "square.stack.3d.up.fill"
                        size: 13
                        color: Tokens.accentColor(Tokens.DeepCyan)
                    }
                    Text {
                        objectName: "catalog.suggestion.title"
                        Layout.fillWidth: true
                        text: page.facts.suggestionTitle ?? ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Tokens.textPrimary
                        font.pointSize: 12.5 * 0.75
                        font.bold: true
                    }
                    GlassButton {
                        objectName: "catalog.suggestion.viewAll"
                        text: page.facts.viewAll ?? ""
                        font.pixelSize: 11
                        onClicked: presenter.viewAllCompanions()
                    }
                    GlassButton {
                        objectName: "catalog.suggestion.hide"
                        property string helpText: page.facts.hideSuggestionHelp ?? ""
                        leftPadding: 8
                        rightPadding: 8
                        contentItem: Symbol {
                            name: "xmark"
                            size: 10.5
                            color: Tokens.textSecondary
                        }
                        Basic.ToolTip.visible: hovered
                        Basic.ToolTip.text: helpText
                        onClicked: presenter.hideSuggestion()
                    }
                }

                ScrollStrip {
                    objectName: "catalog.suggestion.tiles"
                    Layout.fillWidth: true
                    implicitHeight: tileRow.implicitHeight
                    contentWidth: tileRow.implicitWidth

                    Row {
                        id: tileRow
                        spacing: 10
                        Repeater {
                            model: presenter.suggestionModel
                            delegate: Rectangle {
                                id: suggestionTile
                                required property var row
                                objectName: "catalog.suggestion." + suggestionTile.row.id
                                implicitWidth: tile.implicitWidth + 20
                                implicitHeight: tile.implicitHeight + 16
                                radius: 9
                                color: Tokens.surface1
                                border.width: 1
                                border.color: Tokens.borderSubtle

                                RowLayout {
                                    id: tile
                                    x: 10
                                    anchors.verticalCenter: parent.verticalCenter
                                    spacing: 9
                                    Rectangle {
                                        implicitWidth: 28
                                        implicitHeight: 28
                                        radius: 7
                                        color: Qt.rgba(page.accent.r, page.accent.g,
                                                       page.accent.b, 0.16)
                                        Symbol {
                                            anchors.centerIn: parent
                                            name: suggestionTile.row.symbol
                                            size: 15
                                            color: page.accent
                                        }
                                    }
                                    ColumnLayout {
                                        spacing: 1
                                        Text {
                                            text: suggestionTile.row.name
                                            textFormat: Text.PlainText
                                            color: Tokens.textPrimary
                                            font.pixelSize: 12
                                            font.bold: true
                                        }
                                        Text {
                                            text: suggestionTile.row.tagline
                                            textFormat: Text.PlainText
                                            maximumLineCount: 1
                                            color: Tokens.textSecondary
                                            font.pointSize: 10.5 * 0.75
                                        }
                                    }
                                    PrimaryButton {
                                        objectName: "catalog.suggestion."
                                                    + suggestionTile.row.id + ".get"
                                        text: page.facts.get ?? ""
                                        font.pixelSize: 11
                                        onClicked: presenter.openCompanion(suggestionTile.row.id)
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    ColumnLayout {
        objectName: "catalog.empty"
        visible: page.facts.content === "empty"
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: 10
        // The spacers fill the width: a column none of whose items does is only as wide as its
        // widest item, and sat against the left edge.
        Item { Layout.fillHeight: true; Layout.fillWidth: true }
        Symbol {
            Layout.alignment: Qt.AlignHCenter
            name: page.facts.emptySymbol ?? ""
            size: 32
            color: Qt.rgba(page.accent.r, page.accent.g, page.accent.b, 0.8)
        }
        Text {
            objectName: "catalog.emptyTitle"
            Layout.alignment: Qt.AlignHCenter
            text: page.facts.emptyTitle ?? ""
            textFormat: Text.PlainText
            color: Tokens.textPrimary
            font.pixelSize: 17
            font.weight: Font.DemiBold
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 420
            visible: text !== ""
            text: page.facts.emptyHint ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            color: Tokens.textSecondary
            font.pixelSize: 12
        }
        GlassButton {
            objectName: "catalog.clearFilters"
            Layout.alignment: Qt.AlignHCenter
            visible: page.facts.showClearFilters ?? false
            text: page.facts.clearFilters ?? ""
            onClicked: presenter.clearFilters()
        }
        Item { Layout.fillHeight: true; Layout.fillWidth: true }
    }

    ColumnLayout {
        objectName: "catalog.loading"
        visible: page.facts.content === "loading"
        Layout.fillWidth: true
        Layout.fillHeight: true
        spacing: 12
        Item { Layout.fillHeight: true; Layout.fillWidth: true }
        Spinner {
            objectName: "catalog.loading.spinner"
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 28
            implicitHeight: 28
            running: parent.visible
        }
        Text {
            Layout.alignment: Qt.AlignHCenter
            text: page.facts.loading ?? ""
            textFormat: Text.PlainText
            color: Tokens.textSecondary
            font.pixelSize: 13
        }
        Item { Layout.fillHeight: true; Layout.fillWidth: true }
    }
}
