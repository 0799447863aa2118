import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Dovrel.Pages

// One profile: its icon, name and match, the apply and share actions, its pending changes, or
// the inline edit form of a custom profile.
GlassCard {
    id: card

    required property var profile
    required property ProfilesPageModel page
    required property bool busy
    property color accent: Tokens.accentViolet
    property color customTone: Tokens.accentColor(Tokens.DeepCoral)
    readonly property color tone: profile.tone === "custom" ? customTone
                                : profile.tone === "accent" ? accent
                                : Tokens.accentColor(Tokens.paletteFromName(profile.tone))
    readonly property var texts: page.texts

    objectName: "profileCard." + profile.id
    padding: 16

    component ShareRow: GlassMenuItem {
        required property var modelData
        objectName: "profileCard.share." + modelData.id
        text: modelData.title
        symbol: modelData.symbol
        onTriggered: card.page.share(card.profile.id, modelData.id)
    }
    cornerRadius: 14
    implicitWidth: 340

    // One column, so the hidden one of the two forms takes no room.
    ColumnLayout {
        width: card.width - 32
        spacing: 0

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 10
        visible: !card.profile.beingEdited

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                implicitWidth: 38
                implicitHeight: 38
                radius: 10
                color: Qt.rgba(card.tone.r, card.tone.g, card.tone.b, 0.18)
                border.color: Qt.rgba(card.tone.r, card.tone.g, card.tone.b,
                                      card.profile.featured ? 0.55 : 0.25)
                Symbol { anchors.centerIn: parent; name: card.profile.symbol; color: card.tone; size: 21 }
            }
            Column {
                Layout.fillWidth: true
                spacing: 2
                // The badge follows the name, which takes a second line rather than an ellipsis
                // on a narrow card. Placed by hand, not by a layout: a layout deals in whole
                // pixels (a name held to its fractional width lost its last letters) and kept
                // the height of a second line the name no longer needed.
                Item {
                    id: nameLine
                    width: parent.width
                    implicitWidth: Math.ceil(nameMeasure.implicitWidth) + (nameBadge.visible ? 6 + nameBadge.width : 0)
                    implicitHeight: Math.max(nameText.implicitHeight, nameBadge.visible ? nameBadge.height : 0)
                    Text {
                        id: nameText
                        objectName: "profileCard.name"
                        width: Math.min(Math.ceil(nameMeasure.implicitWidth),
                                        nameLine.width - (nameBadge.visible ? 6 + nameBadge.width : 0))
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.profile.name
                        textFormat: Text.PlainText
                        color: Tokens.textPrimary
                        font.pixelSize: 15
                        font.bold: true
                        wrapMode: Text.WordWrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                    }
                    // The name on one line, measured; never shown.
                    Text {
                        id: nameMeasure
                        visible: false
                        text: nameText.text
                        textFormat: Text.PlainText
                        font: nameText.font
                    }
                    Rectangle {
                        id: nameBadge
                        x: nameText.width + 6
                        anchors.verticalCenter: parent.verticalCenter
                        width: implicitWidth
                        height: implicitHeight
                        visible: card.profile.badge.length > 0
                        implicitWidth: badgeText.implicitWidth + 12
                        implicitHeight: badgeText.implicitHeight + 4
                        radius: height / 2
                        color: Qt.rgba(card.tone.r, card.tone.g, card.tone.b, 0.18)
                        Text {
                            id: badgeText
                            anchors.centerIn: parent
                            text: card.profile.badge
                            textFormat: Text.PlainText
                            color: card.tone
                            font.pixelSize: 9
                            font.bold: true
                            font.family: "DejaVu Sans Mono"
                        }
                    }
                }
                Text {
                    objectName: "profileCard.countLine"
                    text: card.profile.countLine
                    textFormat: Text.PlainText
                    color: Tokens.textMuted
                    font.pixelSize: 11
                    font.family: "DejaVu Sans Mono"
                }
            }
            Rectangle {
                visible: card.profile.active
                implicitWidth: activeRow.implicitWidth + 16
                implicitHeight: activeRow.implicitHeight + 8
                radius: height / 2
                color: Qt.rgba(Tokens.success.r, Tokens.success.g, Tokens.success.b, 0.16)
                RowLayout {
                    id: activeRow
                    anchors.centerIn: parent
                    spacing: 4
                    Symbol { name: "checkmark.circle.fill"; color: Tokens.success; size: 11 }
                    Text {
                        text: card.texts.active
                        textFormat: Text.PlainText
                        color: Tokens.success
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                }
            }
        }

        Text {
            objectName: "profileCard.description"
            Layout.fillWidth: true
            text: card.profile.description
            textFormat: Text.PlainText
            color: Tokens.textSecondary
            font.pixelSize: 12
            wrapMode: Text.WordWrap
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            RowLayout {
                Layout.fillWidth: true
                Text {
                    Layout.fillWidth: true
                    text: card.texts.currentMatch
                    textFormat: Text.PlainText
                    color: Tokens.textMuted
                    font.pixelSize: 11
                }
                Text {
                    objectName: "profileCard.match"
                    text: card.profile.matchText
                    textFormat: Text.PlainText
                    color: Tokens.textSecondary
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    font.family: "DejaVu Sans Mono"
                }
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 4
                radius: 2
                color: Tokens.surface2
                Rectangle {
                    width: parent.width * card.profile.fraction
                    height: parent.height
                    radius: 2
                    color: card.profile.active ? Tokens.success : card.tone
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 6
            PrimaryButton {
                objectName: "profileCard.apply"
                text: card.profile.applyLabel
                font.pixelSize: 12
                leftPadding: 10
                rightPadding: 10
                enabled: !card.busy && card.profile.canApply === true
                onClicked: card.page.apply(card.profile.id)
            }
            GlassButton {
                objectName: "profileCard.diffToggle"
                visible: card.profile.diffCount > 0
                text: card.profile.unfolded ? card.texts.hideDiff : card.profile.previewLabel
                font.pixelSize: 11
                leftPadding: 8
                rightPadding: 8
                onClicked: card.page.toggleDiff(card.profile.id)
            }
            Item { Layout.fillWidth: true }
            GlassButton {
                objectName: "profileCard.sync"
                visible: card.profile.isCustom
                leftPadding: 8
                rightPadding: 8
                contentItem: Symbol { name: "arrow.triangle.2.circlepath"; size: 11 }
                Basic.ToolTip.text: card.texts.syncHelp
                Basic.ToolTip.visible: hovered
                onClicked: card.page.viewModel.profiles.refreshCustomProfileFromLive(card.profile.id)
            }
            GlassButton {
                objectName: "profileCard.edit"
                visible: card.profile.isCustom
                leftPadding: 8
                rightPadding: 8
                contentItem: Symbol { name: "pencil"; size: 11 }
                Basic.ToolTip.text: card.texts.editHelp
                Basic.ToolTip.visible: hovered
                onClicked: card.page.beginEditing(card.profile.id)
            }
            GlassButton {
                objectName: "profileCard.copyScript"
                visible: !card.profile.isCustom
                leftPadding: 8
                rightPadding: 8
                contentItem: Symbol { name: "doc.on.doc"; size: 11 }
                Basic.ToolTip.text: card.texts.copyScriptHelp
                Basic.ToolTip.visible: hovered
                onClicked: card.page.share(card.profile.id, "copyApply")
            }
            GlassButton {
                id: shareButton
                objectName: "profileCard.share"
                leftPadding: 8
                rightPadding: 8
                contentItem: Symbol { name: "square.and.arrow.up"; size: 11 }
                Basic.ToolTip.text: card.texts.shareHelp
                Basic.ToolTip.visible: hovered
                onClicked: shareMenu.open()
                // Opens below the button towards the card's inside, as wide as its longest row;
                // the menu keeps itself inside the window.
                GlassMenu {
                    id: shareMenu
                    objectName: "profileCard.shareMenu"
                    readonly property var groups: card.profile.shareGroups
                    x: shareButton.width - width
                    y: shareButton.height + 4
                    Repeater {
                        model: shareMenu.groups[0]
                        ShareRow {}
                    }
                    GlassMenuSeparator {}
                    Repeater {
                        model: shareMenu.groups[1]
                        ShareRow {}
                    }
                    GlassMenuSeparator {
                        visible: shareMenu.groups.length > 2
                        height: visible ? implicitHeight : 0
                    }
                    Repeater {
                        model: shareMenu.groups.length > 2 ? shareMenu.groups[2] : []
                        ShareRow {}
                    }
                }
            }
            GlassButton {
                objectName: "profileCard.delete"
                visible: card.profile.isCustom
                leftPadding: 8
                rightPadding: 8
                contentItem: Symbol { name: "trash"; color: Tokens.danger; size: 11 }
                Basic.ToolTip.text: card.texts.deleteHelp
                Basic.ToolTip.visible: hovered
                onClicked: card.page.viewModel.profiles.deleteCustomProfile(card.profile.id)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            visible: card.profile.unfolded && card.profile.diffCount > 0
            spacing: 2
            Divider {}
            Text {
                text: card.profile.pendingHeading
                textFormat: Text.PlainText
                color: Tokens.textMuted
                font.pixelSize: 11
                font.weight: Font.DemiBold
            }
            Repeater {
                model: card.profile.unfolded ? card.profile.diffRows : []
                RowLayout {
                    required property var modelData
                    Layout.fillWidth: true
                    Text {
                        Layout.fillWidth: true
                        text: modelData.title
                        textFormat: Text.PlainText
                        color: Tokens.textPrimary
                        font.pixelSize: 11
                        elide: Text.ElideRight
                    }
                    Text {
                        text: modelData.values
                        textFormat: Text.PlainText
                        color: card.tone
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        font.family: "DejaVu Sans Mono"
                    }
                }
            }
            Text {
                visible: card.profile.overflowLine.length > 0
                text: card.profile.overflowLine
                textFormat: Text.PlainText
                color: Tokens.textMuted
                font.pixelSize: 11
                font.family: "DejaVu Sans Mono"
            }
        }
    }

    // The inline edit form of a custom profile.
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 11
        visible: card.profile.beingEdited

        RowLayout {
            Layout.fillWidth: true
            Symbol { name: card.page.editSymbolName; color: card.customTone; size: 14 }
            Text {
                Layout.fillWidth: true
                text: card.texts.editTitle
                textFormat: Text.PlainText
                color: Tokens.textPrimary
                font.pixelSize: 14
                font.bold: true
            }
            Text {
                text: card.profile.id
                textFormat: Text.PlainText
                color: Tokens.textMuted
                font.pixelSize: 10
                font.family: "DejaVu Sans Mono"
            }
        }
        GlassTextField {
            objectName: "profileEdit.name"
            Layout.fillWidth: true
            placeholderText: card.texts.editNamePlaceholder
            text: card.page.editName
            onTextEdited: card.page.editName = text
        }
        GlassTextField {
            objectName: "profileEdit.description"
            Layout.fillWidth: true
            placeholderText: card.texts.editDescriptionPlaceholder
            text: card.page.editDescription
            onTextEdited: card.page.editDescription = text
        }
        Row {
            spacing: 6
            Repeater {
                model: card.page.symbolChoices
                Rectangle {
                    required property string modelData
                    width: 28
                    height: 28
                    radius: 7
                    readonly property bool chosen: card.page.editSymbolName === modelData
                    color: chosen ? Qt.rgba(card.customTone.r, card.customTone.g, card.customTone.b, 0.45) : Tokens.surface2
                    border.color: chosen ? card.customTone : Tokens.borderSubtle
                    Symbol { anchors.centerIn: parent; name: parent.modelData; size: 12.5; color: parent.chosen ? "white" : Tokens.textSecondary }
                    MouseArea { anchors.fill: parent; onClicked: card.page.editSymbolName = parent.modelData }
                }
            }
        }
        Text {
            text: card.texts.updateTweaks
            textFormat: Text.PlainText
            color: Tokens.textMuted
            font.pixelSize: 11
            font.weight: Font.DemiBold
        }
        Flow {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: card.page.editSourceChips
                ChoiceChip {
                    required property var modelData
                    text: modelData.title
                    tint: card.customTone
                    selected: card.page.editRefreshSource === modelData.source
                    onClicked: card.page.editRefreshSource = modelData.source
                }
            }
        }
        RowLayout {
            PrimaryButton {
                objectName: "profileEdit.save"
                text: card.texts.saveChanges
                font.pixelSize: 12
                onClicked: card.page.saveEdit()
            }
            GlassButton {
                objectName: "profileEdit.cancel"
                text: card.texts.cancel
                onClicked: card.page.cancelEdit()
            }
        }
    }
    }
}
