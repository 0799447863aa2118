// The Studio's navigation column: the brand header, the rows of the three sections with their
// badges, and the footer with the language menu, the hot-key hint, the restart menu and reload.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Pelm.Views
import Dovrel.Views

Rectangle {
    id: sidebar

    required property QtObject viewModel
    property color accent: Tokens.accentViolet
    property real topClearance: 0

    color: Qt.rgba(0, 0, 0, 0.18)

    function faded(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    // The row with the keyboard and the selected row are scrolled into view, where the column is
    // too short for all of its rows: a keyboard user sees what Space would open, and a page opened
    // by an address or the menu shows where it stands.
    function reveal(item) {
        if (!item || sections.height <= 0) {
            return
        }
        // A row wholly in view stays where it is (under the pointer that clicked it); one that
        // is not comes in with a little room beside it.
        const margin = 6
        const top = item.mapToItem(sections.contentItem, 0, 0).y
        const bottom = top + item.height
        const lowest = Math.max(0, sections.contentHeight - sections.height)
        if (top < sections.contentY) {
            sections.contentY = Math.max(0, top - margin)
        } else if (bottom > sections.contentY + sections.height) {
            sections.contentY = Math.min(lowest, bottom + margin - sections.height)
        }
    }
    function revealSelected() {
        for (let index = 0; index < rowRepeater.count; ++index) {
            const row = rowRepeater.itemAt(index)
            if (row && row.selected) {
                reveal(row)
                return
            }
        }
    }
    readonly property Item keyboardItem: Window.activeFocusItem
    onKeyboardItemChanged: {
        for (let item = keyboardItem; item; item = item.parent) {
            if (item === sectionColumn) {
                reveal(keyboardItem)
                return
            }
        }
    }
    Connections {
        target: sidebar.viewModel.catalog
        function onSelectedDestinationChanged() {
            sidebar.revealSelected()
        }
    }

    TweakSidebarPresenter {
        id: presenter
        viewModel: sidebar.viewModel
    }
    StudioVersionInfo {
        id: versionInfo
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: sidebar.topClearance + 12
            Layout.leftMargin: 14
            Layout.rightMargin: 14
            Layout.bottomMargin: 12
            spacing: 10
            BrandMark {
                objectName: "sidebar.brandMark"
                implicitWidth: 24
                implicitHeight: 24
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2
                RowLayout {
                    spacing: 6
                    Text {
                        objectName: "sidebar.brand"
                        text: "Dovrel"
                        color: Tokens.textPrimary
                        font.pointSize: 15.5 * 0.75
                        font.bold: true
                    }
                    // Opens the version-and-logs page in a sheet; the feedback button follows it.
                    VersionBadgeButton {
                        objectName: "sidebar.versionBadge"
                        appName: "Dovrel"
                        shortVersion: versionInfo.shortVersion
                        buildNumber: versionInfo.buildNumber
                        palette: Tokens.DeepViolet
                        language: sidebar.viewModel.language
                        showBuild: false
                        showFeedbackButton: true
                    }
                }
                // Wraps rather than pushing past the column: the Turkish line is the longer.
                Text {
                    objectName: "sidebar.tagline"
                    Layout.fillWidth: true
                    wrapMode: Text.WordWrap
                    text: presenter.texts.tagline ?? ""
                    textFormat: Text.PlainText
                    color: Tokens.textSecondary
                    font.pointSize: 10.5 * 0.75
                }
            }
        }
        Divider {}

        Flickable {
            id: sections
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: sectionColumn.implicitHeight + 28
            boundsBehavior: Flickable.StopAtBounds
            Basic.ScrollBar.vertical: Basic.ScrollBar {}
            objectName: "sidebar.sections"
            // A window made smaller keeps the selected row in view.
            onHeightChanged: sidebar.revealSelected()

            // The rows live as long as their ids: a changed count or language changes them in
            // place.
            Column {
                id: sectionColumn
                x: 12
                y: 14
                width: sections.width - 24
                spacing: 4

                Repeater {
                    id: rowRepeater
                    model: presenter.rowModel
                    delegate: ColumnLayout {
                        id: rowItem
                        required property var row
                        required property int index
                        readonly property bool selected:
                            sidebar.viewModel.catalog.selectedDestination === rowItem.row.id
                        readonly property bool startsSection:
                            index === 0 || presenter.rows[index - 1].section !== rowItem.row.section
                        width: sectionColumn.width
                        spacing: 4

                        Text {
                            objectName: "sidebar.section." + rowItem.row.section
                            visible: rowItem.startsSection
                            Layout.topMargin: rowItem.index === 0 ? 0 : 10
                            Layout.leftMargin: 8
                            Layout.bottomMargin: 2
                            text: rowItem.row.section === 0 ? presenter.texts.overview
                                : rowItem.row.section === 1 ? presenter.texts.categories
                                : presenter.texts.workspace
                            textFormat: Text.PlainText
                            color: Tokens.textMuted
                            font.pixelSize: 10
                            font.bold: true
                            font.letterSpacing: 0.8
                        }
                        Basic.AbstractButton {
                            objectName: "sidebar.row." + rowItem.row.id
                            property string symbol: rowItem.row.symbol
                            Layout.fillWidth: true
                            leftPadding: 10
                            rightPadding: 10
                            topPadding: 7
                            bottomPadding: 7
                            onClicked: sidebar.viewModel.catalog.selectedDestination = rowItem.row.id
                            background: Rectangle {
                                radius: 8
                                color: rowItem.selected ? sidebar.faded(sidebar.accent, 0.22)
                                                        : "transparent"
                                border.width: rowItem.selected ? 1 : 0
                                border.color: sidebar.faded(sidebar.accent, 0.55)
                            }
                            contentItem: RowLayout {
                                spacing: 9
                                Symbol {
                                    Layout.preferredWidth: 18
                                    name: rowItem.row.symbol
                                    size: 12.5
                                    color: rowItem.selected ? sidebar.accent : Tokens.textSecondary
                                }
                                // A title too long for the room its badge leaves (a category's
                                // n/total, a long Turkish title) takes a second line, not an
                                // ellipsis. It breaks where the selected row's heavier weight
                                // wraps, selected or not: selecting a row changes neither its
                                // lines nor its height, and no row below moves under the
                                // pointer.
                                Text {
                                    objectName: "sidebar.row." + rowItem.row.id + ".title"
                                    property font selectedFont
                                    selectedFont.pointSize: 12.5 * 0.75
                                    selectedFont.weight: Font.DemiBold
                                    Layout.fillWidth: true
                                    text: TextLines.wrappedAs(rowItem.row.title, selectedFont,
                                                              width)
                                    textFormat: Text.PlainText
                                    wrapMode: Text.WordWrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    color: rowItem.selected ? Tokens.textPrimary
                                                            : Tokens.textSecondary
                                    font.pointSize: 12.5 * 0.75
                                    font.weight: rowItem.selected ? Font.DemiBold : Font.Medium
                                }
                                Rectangle {
                                    objectName: "sidebar.row." + rowItem.row.id + ".badge"
                                    property bool highlighted: rowItem.row.highlighted
                                    property string text: rowItem.row.badge
                                    visible: text !== ""
                                    implicitWidth: badgeText.implicitWidth + 12
                                    implicitHeight: badgeText.implicitHeight + 4
                                    radius: height / 2
                                    color: highlighted ? sidebar.faded(sidebar.accent, 0.2)
                                                       : Tokens.surface1
                                    Text {
                                        id: badgeText
                                        anchors.centerIn: parent
                                        text: parent.text
                                        color: parent.highlighted ? sidebar.accent
                                                                  : Tokens.textMuted
                                        font.pixelSize: 10
                                        font.weight: Font.DemiBold
                                        font.family: "DejaVu Sans Mono"
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }

        Divider {}
        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.topMargin: 10
            Layout.bottomMargin: 10
            spacing: 8

            LanguageMenuButton {
                objectName: "sidebar.language"
                language: sidebar.viewModel.language
                onLanguageSelected: code => sidebar.viewModel.chooseLanguage(code)
            }
            Item { Layout.fillWidth: true }
            Rectangle {
                objectName: "sidebar.hotkey"
                property string helpText: presenter.texts.hotkeyHelp ?? ""
                implicitWidth: hotkeyText.implicitWidth + 14
                implicitHeight: hotkeyText.implicitHeight + 6
                radius: 6
                color: Tokens.surface1
                Text {
                    id: hotkeyText
                    anchors.centerIn: parent
                    text: "⌃⌥T"
                    color: Tokens.textMuted
                    font.pointSize: 10.5 * 0.75
                    font.weight: Font.DemiBold
                }
                HoverHandler { id: hotkeyHover }
                Basic.ToolTip.visible: hotkeyHover.hovered
                Basic.ToolTip.text: helpText
            }
            Basic.ToolButton {
                id: restartButton
                objectName: "sidebar.restartMenu"
                property string helpText: presenter.texts.restartHelp ?? ""
                flat: true
                contentItem: Symbol {
                    name: "bolt.circle"
                    size: 13
                    color: Tokens.textSecondary
                }
                background: null
                Basic.ToolTip.visible: hovered
                Basic.ToolTip.text: helpText
                onClicked: restartMenu.open()
                GlassMenu {
                    id: restartMenu
                    objectName: "sidebar.restartMenu.menu"
                    y: -implicitHeight
                    Repeater {
                        model: presenter.restartItems
                        delegate: GlassMenuItem {
                            required property var modelData
                            objectName: "sidebar.restart." + modelData.target
                            text: modelData.title
                            onTriggered: sidebar.viewModel.catalog.restartSingleService(modelData.target)
                        }
                    }
                }
            }
            GlassButton {
                objectName: "sidebar.reload"
                property string helpText: presenter.texts.reloadHelp ?? ""
                enabled: !sidebar.viewModel.isLoading
                leftPadding: 8
                rightPadding: 8
                contentItem: Symbol {
                    name: "arrow.clockwise"
                    size: 11.5
                    color: Tokens.textPrimary
                }
                Basic.ToolTip.visible: hovered
                Basic.ToolTip.text: helpText
                onClicked: sidebar.viewModel.reloadAllLiveStates(true)
            }
        }
    }
}
