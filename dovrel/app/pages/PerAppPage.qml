import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Dovrel.Pages

// The per-application overrides page: the installed applications on the left, the selected
// one's four override cards on the right.
Item {
    id: root

    required property QtObject viewModel
    property color accent: Tokens.accentColor(Tokens.DeepViolet)
    readonly property var texts: page.texts
    readonly property var selectedApp: page.selected

    objectName: "perAppPage"

    PerAppPageModel {
        id: page
        objectName: "perAppPage.model"
        viewModel: root.viewModel
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PageHeader {
            Layout.fillWidth: true
            title: root.texts.title
            subtitle: root.texts.subtitle
            GlassButton {
                objectName: "perAppPage.refresh"
                text: root.texts.refresh
                symbol: "arrow.clockwise"
                symbolSize: 11.5
                busy: root.viewModel.perApp.isLoadingInstalledApps
                font.pixelSize: 12
                font.weight: Font.DemiBold
                enabled: !root.viewModel.perApp.isLoadingInstalledApps
                onClicked: page.refreshApps()
            }
        }

        Text {
            visible: root.viewModel.perApp.isLoadingInstalledApps && root.viewModel.perApp.installedApps.length === 0
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 40
            text: root.texts.loading
            textFormat: Text.PlainText
            color: Tokens.textSecondary
            font.pixelSize: 13
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 18
            spacing: 16

            ColumnLayout {
                Layout.preferredWidth: 280
                Layout.maximumWidth: 280
                Layout.fillHeight: true
                spacing: 8
                SearchField {
                    objectName: "perAppPage.search"
                    Layout.fillWidth: true
                    placeholderText: root.texts.searchPlaceholder
                    symbolSize: 11.5
                    fontPixelSize: 12
                    fill: Tokens.surface2
                    text: page.searchQuery
                    onEdited: typed => page.searchQuery = typed
                }
                RowLayout {
                    spacing: 6
                    ChoiceChip {
                        objectName: "perAppPage.allPill"
                        text: root.texts.allPill
                        selected: !page.showOverriddenOnly
                        tint: root.accent
                        onClicked: page.showOverriddenOnly = false
                    }
                    ChoiceChip {
                        objectName: "perAppPage.customizedPill"
                        text: root.texts.customizedPill
                        selected: page.showOverriddenOnly
                        tint: root.accent
                        onClicked: page.showOverriddenOnly = true
                    }
                }
                ListView {
                    objectName: "perAppPage.list"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 2
                    model: page.appRows
                    delegate: Rectangle {
                        required property var row
                        objectName: "perAppPage.app." + row.bundleIdentifier
                        width: ListView.view.width
                        height: 40
                        radius: 8
                        color: row.selected ? Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.22) : "transparent"
                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 10
                            anchors.rightMargin: 10
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 0
                                Text { Layout.fillWidth: true; text: row.displayName; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 13; elide: Text.ElideRight }
                                Text { Layout.fillWidth: true; text: row.bundleIdentifier; textFormat: Text.PlainText; color: Tokens.textMuted; font.pixelSize: 10; elide: Text.ElideMiddle }
                            }
                            Rectangle {
                                objectName: "perAppPage.app." + row.bundleIdentifier + ".count"
                                visible: row.overrideCount > 0 || row.unknown
                                implicitWidth: 20
                                implicitHeight: 20
                                radius: 10
                                color: row.unknown ? Tokens.surface2 : root.accent
                                border.width: row.unknown ? 1 : 0
                                border.color: Tokens.borderSubtle
                                // Overrides not read are neither counted nor shown as none.
                                Text { anchors.centerIn: parent; text: row.unknown ? "?" : String(row.overrideCount); textFormat: Text.PlainText; color: row.unknown ? Tokens.textSecondary : "white"; font.pixelSize: 10; font.bold: true }
                            }
                        }
                        MouseArea { anchors.fill: parent; onClicked: page.selectApp(row.bundleIdentifier) }
                    }
                }
            }

            // The inspector; its status banner floats over the top of the cards rather than
            // standing above them: coming and going, it moves no choice under the pointer.
            Item {
                // Its content follows the width it is given; a preferred width of its own keeps
                // the row from asking the content for one.
                Layout.preferredWidth: 400
                Layout.fillWidth: true
                Layout.fillHeight: true

                // The selected application's header stays in view above what scrolls, where the
                // status banner never covers its name.
                GlassCard {
                    id: headerCard
                    objectName: "perAppPage.headerCard"
                    visible: root.selectedApp.bundleIdentifier !== undefined
                    // Placed by anchors, not by a layout, which kept the height the card had
                    // before a long name wrapped.
                    anchors.top: parent.top
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.rightMargin: 12 + inspector.width - inspector.availableWidth
                    RowLayout {
                        width: headerCard.width - 32
                        spacing: 10
                        // Takes the room the buttons leave, never theirs: a long name
                        // wraps rather than push them off the card.
                        ColumnLayout {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 0
                            Layout.minimumWidth: 0
                            spacing: 2
                            // The active count stands beside the name, so the card keeps its
                            // height when the first override comes or the last goes; where
                            // the name and a badge do not fit side by side, the badge goes
                            // below the name rather than over it.
                            Flow {
                                id: titleFlow
                                Layout.fillWidth: true
                                spacing: 8
                                Text { objectName: "perAppPage.selectedName"; width: Math.min(Math.ceil(implicitWidth), titleFlow.width); text: root.selectedApp.displayName || ""; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 15; font.bold: true; wrapMode: Text.Wrap }
                                TagChip {
                                    objectName: "perAppPage.activeBadge"
                                    visible: root.selectedApp.hasAnyOverride === true
                                    text: root.selectedApp.activeLine || ""
                                    tint: root.accent
                                }
                                TagChip {
                                    objectName: "perAppPage.unknownBadge"
                                    visible: root.selectedApp.unknown === true
                                    text: root.selectedApp.unknownBadge || ""
                                    tint: Tokens.warning
                                }
                            }
                            Text { Layout.fillWidth: true; text: root.selectedApp.bundleIdentifier || ""; textFormat: Text.PlainText; color: Tokens.textMuted; font.pixelSize: 11; font.family: "DejaVu Sans Mono"; wrapMode: Text.WrapAnywhere }
                        }
                        GlassButton {
                            objectName: "perAppPage.launch"
                            Layout.minimumWidth: implicitWidth
                            text: root.texts.launch
                            onClicked: page.launchApp()
                        }
                        GlassButton {
                            objectName: "perAppPage.resetAll"
                            Layout.minimumWidth: implicitWidth
                            text: root.texts.resetAll
                            enabled: root.selectedApp.canReset === true && !root.viewModel.perApp.isBusyPerApp
                            onClicked: page.resetAll()
                        }
                    }
                }

                Item {
                    anchors.top: headerCard.visible ? headerCard.bottom : parent.top
                    anchors.topMargin: headerCard.visible ? 12 : 0
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom

                    Basic.ScrollView {
                        id: inspector
                        objectName: "perAppPage.inspector"
                        anchors.fill: parent
                        contentWidth: availableWidth

                        ColumnLayout {
                            width: inspector.availableWidth - 12
                            spacing: 12

                            GlassCard {
                                id: nothing
                                visible: root.selectedApp.bundleIdentifier === undefined
                                Layout.fillWidth: true
                                RowLayout {
                                    width: nothing.width - 32
                                    Symbol { name: "app.dashed"; color: Tokens.textMuted; size: 22 }
                                    Text { Layout.fillWidth: true; text: root.texts.nothingSelected; textFormat: Text.PlainText; color: Tokens.textSecondary; font.pixelSize: 12; wrapMode: Text.WordWrap }
                                }
                            }

                            // Preferences in a protected container: said before any change is tried.
                            Rectangle {
                                objectName: "perAppPage.sandboxNotice"
                                visible: root.selectedApp.requiresFullDiskAccess === true
                                Layout.fillWidth: true
                                implicitHeight: noticeRow.implicitHeight + 18
                                radius: 10
                                color: Qt.rgba(Tokens.warning.r, Tokens.warning.g, Tokens.warning.b, 0.14)
                                border.color: Qt.rgba(Tokens.warning.r, Tokens.warning.g, Tokens.warning.b, 0.35)
                                RowLayout {
                                    id: noticeRow
                                    anchors.fill: parent
                                    anchors.leftMargin: 12
                                    anchors.rightMargin: 12
                                    spacing: 8
                                    Symbol { name: "lock.shield.fill"; color: Tokens.warning; size: 13 }
                                    Text {
                                        objectName: "perAppPage.sandboxNotice.text"
                                        Layout.fillWidth: true
                                        text: root.selectedApp.sandboxNotice || ""
                                        textFormat: Text.PlainText
                                        color: Tokens.textSecondary
                                        font.pixelSize: 12
                                        wrapMode: Text.WordWrap
                                    }
                                }
                            }

                            // Overrides that could not be read: why, before cards that claim none.
                            Rectangle {
                                objectName: "perAppPage.unreadNotice"
                                visible: root.selectedApp.unknown === true
                                Layout.fillWidth: true
                                implicitHeight: unreadRow.implicitHeight + 18
                                radius: 10
                                color: Qt.rgba(Tokens.warning.r, Tokens.warning.g, Tokens.warning.b, 0.14)
                                border.color: Qt.rgba(Tokens.warning.r, Tokens.warning.g, Tokens.warning.b, 0.35)
                                RowLayout {
                                    id: unreadRow
                                    anchors.fill: parent
                                    anchors.leftMargin: 12
                                    anchors.rightMargin: 12
                                    spacing: 8
                                    Symbol { name: "exclamationmark.triangle.fill"; color: Tokens.warning; size: 13 }
                                    Text {
                                        objectName: "perAppPage.unreadNotice.text"
                                        Layout.fillWidth: true
                                        text: root.selectedApp.unreadNotice || ""
                                        textFormat: Text.PlainText
                                        color: Tokens.textSecondary
                                        font.pixelSize: 12
                                        wrapMode: Text.WordWrap
                                    }
                                }
                            }

                            Repeater {
                                model: page.cardRows
                                GlassCard {
                                    id: overrideCard
                                    required property var row
                                    objectName: "perAppPage.card." + row.key
                                    Layout.fillWidth: true
                                    ColumnLayout {
                                        width: overrideCard.width - 32
                                        spacing: 8
                                        // A title longer than the card (the key's name is one long word)
                                        // wraps inside it rather than running past its edge. Placed by
                                        // hand: a layout kept the height the title had while the card
                                        // was still narrow.
                                        Item {
                                            Layout.fillWidth: true
                                            implicitHeight: Math.max(cardSymbol.implicitHeight, cardTitle.implicitHeight)
                                            Symbol { id: cardSymbol; name: overrideCard.row.symbol; color: root.accent; size: 15 }
                                            Text { id: cardTitle; objectName: "perAppPage.card.title"; x: 23; width: parent.width - x; text: overrideCard.row.title; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 13; font.weight: Font.DemiBold; wrapMode: Text.Wrap }
                                        }
                                        Text { Layout.fillWidth: true; text: overrideCard.row.description; textFormat: Text.PlainText; color: Tokens.textSecondary; font.pixelSize: 11; wrapMode: Text.WordWrap }
                                        Flow {
                                            Layout.fillWidth: true
                                            spacing: 5
                                            Repeater {
                                                model: overrideCard.row.chips
                                                ChoiceChip {
                                                    required property var modelData
                                                    required property int index
                                                    objectName: "perAppPage.chip." + overrideCard.row.key + "." + index
                                                    text: modelData.label
                                                    selected: modelData.selected
                                                    tint: root.accent
                                                    enabled: !root.viewModel.perApp.isBusyPerApp
                                                    onClicked: overrideCard.row.key === "AppleLanguages"
                                                               ? page.chooseLanguage(modelData.value === undefined || modelData.value === null ? "" : modelData.value)
                                                               : page.chooseSwitch(overrideCard.row.key, modelData.value)
                                                }
                                            }
                                        }
                                        RowLayout {
                                            Layout.fillWidth: true
                                            spacing: 6
                                            Rectangle {
                                                Layout.fillWidth: true
                                                implicitHeight: command.implicitHeight + 10
                                                radius: 6
                                                color: Qt.rgba(0, 0, 0, 0.25)
                                                Text {
                                                    id: command
                                                    objectName: "perAppPage.command"
                                                    x: 8
                                                    y: 5
                                                    width: parent.width - 16
                                                    readonly property bool unknown: overrideCard.row.unknown === true
                                                    text: unknown ? overrideCard.row.unknownCommand : overrideCard.row.command
                                                    textFormat: Text.PlainText
                                                    elide: Text.ElideMiddle
                                                    font.italic: unknown
                                                    color: unknown ? Tokens.textMuted : Tokens.textSecondary
                                                    font.pixelSize: 11
                                                    font.family: "DejaVu Sans Mono"
                                                }
                                            }
                                            GlassButton {
                                                objectName: "perAppPage.copy." + overrideCard.row.key
                                                enabled: overrideCard.row.unknown !== true
                                                contentItem: Symbol { name: "doc.on.doc"; size: 11 }
                                                Basic.ToolTip.text: root.texts.copyCommand
                                                Basic.ToolTip.visible: hovered
                                                onClicked: page.copyCommand(overrideCard.row.command)
                                            }
                                        }
                                    }
                                }
                            }
                            Text {
                                visible: root.texts.footer.length > 0
                                Layout.fillWidth: true
                                text: root.texts.footer
                                textFormat: Text.PlainText
                                color: Tokens.textMuted
                                font.pixelSize: 11
                                wrapMode: Text.WordWrap
                            }
                        }
                    }

                    PageBanner {
                        objectName: "perAppPage.banner"
                        anchors.top: parent.top
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.rightMargin: 12 + inspector.width - inspector.availableWidth
                        over: inspector
                        model: page.banner
                        accent: root.accent
                        onDismissed: page.dismissStatus()
                    }
                }
            }
        }
    }
}
