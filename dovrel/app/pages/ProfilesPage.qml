import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Dovrel.Pages

// The profiles page: the quick modes, the custom profiles with their creator, the workflow
// profiles and the automation tip.
Item {
    id: root

    required property QtObject viewModel
    property color accent: Tokens.accentColor(Tokens.DeepViolet)
    property color customTone: Tokens.accentColor(Tokens.DeepCoral)
    readonly property var texts: profilesModel.texts

    objectName: "profilesPage"

    ProfilesPageModel {
        id: profilesModel
        objectName: "profilesPage.model"
        viewModel: root.viewModel
    }

    component SectionHeader: RowLayout {
        id: section
        property string icon
        property string title
        property string subtitle
        spacing: 10
        Symbol { Layout.alignment: Qt.AlignTop; name: section.icon; color: root.accent; size: 15 }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Text { Layout.fillWidth: true; text: section.title; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 15; font.bold: true }
            Text {
                Layout.fillWidth: true
                text: section.subtitle
                textFormat: Text.PlainText
                color: Tokens.textSecondary
                font.pixelSize: 12
                wrapMode: Text.WordWrap
            }
        }
    }

    component CardGrid: GridLayout {
        id: grid
        // A PageRowsModel of profile cards: a card stays while its profile does.
        property var rows: null
        columns: Math.max(1, Math.floor((width + 14) / (320 + 14)))
        columnSpacing: 14
        rowSpacing: 14
        Repeater {
            model: grid.rows
            ProfileCard {
                required property var row
                profile: row
                page: profilesModel
                busy: root.viewModel.isBusy
                accent: root.accent
                customTone: root.customTone
                Layout.preferredWidth: 320
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PageHeader {
            Layout.fillWidth: true
            title: root.texts.title
            subtitle: root.texts.subtitle
            Text {
                text: root.texts.protectedSwitch
                textFormat: Text.PlainText
                color: Tokens.textSecondary
                font.pixelSize: 12
            }
            ToggleSwitch {
                objectName: "profilesPage.protectedSwitch"
                tint: root.accent
                checked: root.viewModel.catalog.includeProtectedAppsInModes
                onToggled: root.viewModel.catalog.includeProtectedAppsInModes = checked
                Basic.ToolTip.text: root.texts.protectedHelp
                Basic.ToolTip.visible: hovered
            }
        }

        // The status banner floats over the top of the scrolling content rather than standing
        // in it: coming and going, it moves no card under the pointer.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Basic.ScrollView {
                id: scroll
                anchors.fill: parent
                contentWidth: availableWidth
                Basic.ScrollBar.vertical.policy: Basic.ScrollBar.AlwaysOn

                ColumnLayout {
                    width: scroll.availableWidth - 36
                    x: 18
                    spacing: 20

                    Item { implicitHeight: 0 }
                    SectionHeader {
                        Layout.fillWidth: true
                        icon: "bolt.badge.automatic.fill"
                        title: root.texts.quickTitle
                        subtitle: root.texts.quickSubtitle
                    }
                    CardGrid {
                        objectName: "profilesPage.quickModes"
                        Layout.fillWidth: true
                        rows: profilesModel.quickModeRows
                    }

                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 10
                            SectionHeader {
                                Layout.fillWidth: true
                                icon: "person.crop.circle.badge.plus"
                                title: root.texts.customTitle
                                subtitle: root.texts.customSubtitle
                            }
                            GlassButton {
                                objectName: "profilesPage.import"
                                text: root.texts.importJSON
                                symbol: "square.and.arrow.down"
                                symbolSize: 11.5
                                font.pixelSize: 12
                                onClicked: root.viewModel.profiles.importCustomProfileFromDisk()
                            }
                            PrimaryButton {
                                objectName: "profilesPage.builderToggle"
                                text: root.texts.builderToggle
                                font.pixelSize: 12
                                onClicked: profilesModel.toggleBuilder()
                            }
                        }

                        GlassCard {
                            id: creator
                            objectName: "profilesPage.creator"
                            visible: profilesModel.creatorExpanded
                            Layout.fillWidth: true
                            padding: 16
                            cornerRadius: 14

                            ColumnLayout {
                                width: creator.width - 32
                                spacing: 12
                                RowLayout {
                                    spacing: 8
                                    Symbol { name: profilesModel.selectedSymbolName; color: root.customTone; size: 15 }
                                    Text { text: root.texts.creatorTitle; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 14; font.bold: true }
                                }
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 10
                                    GlassTextField {
                                        objectName: "profilesPage.creator.name"
                                        Layout.fillWidth: true
                                        placeholderText: root.texts.namePlaceholder
                                        text: profilesModel.newProfileName
                                        onTextEdited: profilesModel.newProfileName = text
                                    }
                                    GlassTextField {
                                        objectName: "profilesPage.creator.description"
                                        Layout.fillWidth: true
                                        placeholderText: root.texts.descriptionPlaceholder
                                        text: profilesModel.newProfileDescription
                                        onTextEdited: profilesModel.newProfileDescription = text
                                    }
                                }
                                Text { text: root.texts.icon; textFormat: Text.PlainText; color: Tokens.textSecondary; font.pixelSize: 11; font.weight: Font.DemiBold }
                                Row {
                                    spacing: 8
                                    Repeater {
                                        model: profilesModel.symbolChoices
                                        Rectangle {
                                            required property string modelData
                                            readonly property bool chosen: profilesModel.selectedSymbolName === modelData
                                            width: 32
                                            height: 32
                                            radius: 8
                                            color: chosen ? Qt.rgba(root.customTone.r, root.customTone.g, root.customTone.b, 0.45) : Tokens.surface2
                                            border.color: chosen ? root.customTone : Tokens.borderSubtle
                                            Symbol { anchors.centerIn: parent; name: parent.modelData; size: 14; color: parent.chosen ? "white" : Tokens.textSecondary }
                                            MouseArea { anchors.fill: parent; onClicked: profilesModel.selectedSymbolName = parent.modelData }
                                        }
                                    }
                                }
                                Text { text: root.texts.includeFrom; textFormat: Text.PlainText; color: Tokens.textSecondary; font.pixelSize: 11; font.weight: Font.DemiBold }
                                Flow {
                                    Layout.fillWidth: true
                                    spacing: 8
                                    Repeater {
                                        model: profilesModel.sourceChips
                                        ChoiceChip {
                                            required property var modelData
                                            objectName: "profilesPage.creator.source." + modelData.source
                                            text: modelData.label
                                            tint: root.customTone
                                            selected: profilesModel.selectedSource === modelData.source
                                            onClicked: profilesModel.selectedSource = modelData.source
                                        }
                                    }
                                }
                                RowLayout {
                                    visible: profilesModel.candidateCount === 0
                                    Layout.fillWidth: true
                                    spacing: 6
                                    Symbol { name: "info.circle.fill"; color: Tokens.warning; size: 11.5 }
                                    Text {
                                        Layout.fillWidth: true
                                        text: root.texts.zeroWarning
                                        textFormat: Text.PlainText
                                        color: Tokens.textSecondary
                                        font.pixelSize: 11
                                        wrapMode: Text.WordWrap
                                    }
                                }
                                RowLayout {
                                    spacing: 8
                                    PrimaryButton {
                                        objectName: "profilesPage.creator.save"
                                        text: root.texts.saveCreator
                                        font.pixelSize: 12
                                        onClicked: profilesModel.saveCreator()
                                    }
                                    GlassButton {
                                        objectName: "profilesPage.creator.cancel"
                                        text: root.texts.cancel
                                        onClicked: profilesModel.cancelCreator()
                                    }
                                }
                            }
                        }

                        CardGrid {
                            objectName: "profilesPage.customProfiles"
                            visible: profilesModel.customSectionBody === "grid"
                            Layout.fillWidth: true
                            rows: profilesModel.customProfileRows
                        }

                        GlassCard {
                            id: emptyCard
                            objectName: "profilesPage.emptyCard"
                            visible: profilesModel.customSectionBody === "emptyCard"
                            Layout.fillWidth: true
                            padding: 15
                            cornerRadius: 13
                            RowLayout {
                                width: emptyCard.width - 30
                                spacing: 12
                                Rectangle {
                                    implicitWidth: 38
                                    implicitHeight: 38
                                    radius: 10
                                    color: Qt.rgba(root.customTone.r, root.customTone.g, root.customTone.b, 0.16)
                                    Symbol { anchors.centerIn: parent; name: "person.crop.circle.badge.plus"; color: root.customTone; size: 22 }
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text { text: root.texts.emptyTitle; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 13; font.weight: Font.DemiBold }
                                    Text {
                                        Layout.fillWidth: true
                                        text: root.texts.emptyBody
                                        textFormat: Text.PlainText
                                        color: Tokens.textSecondary
                                        font.pixelSize: 12
                                        wrapMode: Text.WordWrap
                                    }
                                }
                                GlassButton {
                                    objectName: "profilesPage.createProfile"
                                    text: root.texts.createProfile
                                    onClicked: profilesModel.openCreator()
                                }
                            }
                        }
                    }

                    SectionHeader {
                        Layout.fillWidth: true
                        icon: "wand.and.stars"
                        title: root.texts.workflowTitle
                        subtitle: root.texts.workflowSubtitle
                    }
                    CardGrid {
                        objectName: "profilesPage.workflows"
                        Layout.fillWidth: true
                        rows: profilesModel.workflowRows
                    }

                    GlassCard {
                        id: tipCard
                        Layout.fillWidth: true
                        padding: 16
                        cornerRadius: 14
                        RowLayout {
                            width: tipCard.width - 32
                            spacing: 12
                            Symbol { name: "link.circle.fill"; color: root.accent; size: 20 }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 3
                                Text { text: root.texts.tipTitle; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 13; font.weight: Font.DemiBold }
                                TextEdit {
                                    Layout.fillWidth: true
                                    text: root.texts.tipBody
                                    textFormat: TextEdit.PlainText
                                    readOnly: true
                                    selectByMouse: true
                                    wrapMode: TextEdit.Wrap
                                    color: Tokens.textSecondary
                                    font.pixelSize: 11
                                    font.family: "DejaVu Sans Mono"
                                }
                            }
                            GlassButton {
                                objectName: "profilesPage.copyURL"
                                text: root.texts.copyURL
                                onClicked: profilesModel.copyAutomationURL()
                            }
                        }
                    }
                    Item { implicitHeight: 0 }
                }
            }

            PageBanner {
                objectName: "profilesPage.banner"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.topMargin: 10
                anchors.leftMargin: 18
                anchors.rightMargin: 18 + scroll.width - scroll.availableWidth
                over: scroll
                model: profilesModel.banner
                accent: root.accent
                onDismissed: profilesModel.dismissStatus()
            }
        }
    }
}
