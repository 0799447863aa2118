// One tweak of the catalog page: title, modified marker, safety badge and fact pills, the star,
// Recommended and Reset, the description, the value controls (or the guided steps) and the
// command preview. The card's drafts live in the page's store, so they outlive the card.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Dovrel.Views

GlassCard {
    id: card

    required property string tweakId
    required property TweakCardStateStore store
    property color accent: Tokens.accentViolet

    readonly property string cardName: "card." + tweakId
    readonly property var facts: presenter.facts
    // For the parts made later by Loaders, whose own `presenter` property would hide the id.
    readonly property QtObject cardPresenter: presenter

    objectName: cardName
    padding: 15
    cornerRadius: 13
    implicitHeight: column.implicitHeight + 2 * padding

    function toneColor(tone) {
        return tone === "success" ? Tokens.success : tone === "warning" ? Tokens.warning : accent
    }
    function faded(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    TweakCardPresenter {
        id: presenter
        store: card.store
        tweakId: card.tweakId
    }

    ColumnLayout {
        id: column
        width: card.width - 2 * card.padding
        spacing: 11

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Text {
                        objectName: card.cardName + ".title"
                        // The marker follows the title, so the title takes only its own
                        // width; a long one wraps (a bound taken from the row would loop the
                        // layout).
                        Layout.maximumWidth: 400
                        text: card.facts.title ?? ""
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: Tokens.textPrimary
                        font.pixelSize: 14
                        font.weight: Font.DemiBold
                    }
                    Rectangle {
                        id: modifiedMarker
                        objectName: card.cardName + ".modified"
                        visible: card.facts.modified ?? false
                        implicitWidth: marker.implicitWidth + 12
                        implicitHeight: marker.implicitHeight + 4
                        radius: height / 2
                        color: card.faded(card.accent, 0.2)
                        Text {
                            id: marker
                            anchors.centerIn: parent
                            text: card.facts.modifiedMarker ?? ""
                            color: card.accent
                            font.pointSize: 9.5 * 0.75
                            font.bold: true
                            font.family: "DejaVu Sans Mono"
                        }
                    }
                    Item { Layout.fillWidth: true }
                }
                FlowLayout {
                    Layout.fillWidth: true
                    spacing: 6
                    lineSpacing: 6

                    Rectangle {
                        objectName: card.cardName + ".safety"
                        property color tone: card.toneColor(card.facts.safetyTone)
                        implicitWidth: badgeRow.implicitWidth + 14
                        implicitHeight: badgeRow.implicitHeight + 5
                        radius: height / 2
                        color: card.faded(tone, 0.15)
                        Row {
                            id: badgeRow
                            anchors.centerIn: parent
                            spacing: 4
                            Symbol {
                                name: card.facts.safetySymbol ?? ""
                                size: 9.5
                                color: parent.parent.tone
                            }
                            Text {
                                text: card.facts.safetyText ?? ""
                                textFormat: Text.PlainText
                                color: parent.parent.tone
                                font.pixelSize: 10
                                font.weight: Font.DemiBold
                            }
                        }
                    }
                    Repeater {
                        model: card.facts.pills ?? []
                        delegate: Rectangle {
                            required property var modelData
                            objectName: card.cardName + ".pill." + modelData.symbol
                            implicitWidth: pillRow.implicitWidth + 14
                            implicitHeight: pillRow.implicitHeight + 5
                            radius: height / 2
                            color: Tokens.surface1
                            Row {
                                id: pillRow
                                anchors.centerIn: parent
                                spacing: 4
                                Symbol {
                                    name: modelData.symbol
                                    size: 9
                                    color: Tokens.textMuted
                                }
                                Text {
                                    text: modelData.text
                                    textFormat: Text.PlainText
                                    color: Tokens.textMuted
                                    font.pixelSize: 10
                                    font.family: "DejaVu Sans Mono"
                                }
                            }
                        }
                    }
                    // The live value's pill stays one item for the card's life.
                    Rectangle {
                        objectName: "tweak." + card.tweakId + ".value"
                        // The effective value's compact form.
                        property string text: card.facts.liveCompact ?? ""
                        visible: (card.facts.livePill ?? "") !== ""
                        implicitWidth: liveRow.implicitWidth + 14
                        implicitHeight: liveRow.implicitHeight + 5
                        radius: height / 2
                        color: Tokens.surface1
                        Row {
                            id: liveRow
                            anchors.centerIn: parent
                            spacing: 4
                            Symbol {
                                name: card.facts.unread ? "exclamationmark.triangle.fill" : "circle.inset.filled"
                                size: 9
                                color: card.facts.unread ? Tokens.warning : Tokens.textMuted
                            }
                            Text {
                                objectName: card.cardName + ".live"
                                text: card.facts.livePill ?? ""
                                textFormat: Text.PlainText
                                color: card.facts.unread ? Tokens.warning : Tokens.textMuted
                                font.pixelSize: 10
                                font.family: "DejaVu Sans Mono"
                            }
                        }
                    }
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignTop
                spacing: 6

                GlassButton {
                    objectName: card.cardName + ".favorite"
                    property string helpText: card.facts.favoriteHelp ?? ""
                    property string symbol: card.facts.favorite ? "star.fill" : "star"
                    leftPadding: 8
                    rightPadding: 8
                    contentItem: Symbol {
                        name: parent.symbol
                        size: 11.5
                        color: card.facts.favorite ? Tokens.accentColor(Tokens.DeepAmber)
                                                   : Tokens.textMuted
                    }
                    Basic.ToolTip.visible: hovered
                    Basic.ToolTip.text: helpText
                    onClicked: presenter.toggleFavorite()
                }
                GlassButton {
                    objectName: card.cardName + ".recommended"
                    property string helpText: card.facts.recommendedHelp ?? ""
                    visible: card.facts.showRecommended ?? false
                    text: "✦ " + (card.facts.recommendedLabel ?? "")
                    font.pixelSize: 11
                    Basic.ToolTip.visible: hovered
                    Basic.ToolTip.text: helpText
                    onClicked: presenter.applyRecommended()
                }
                GlassButton {
                    objectName: card.cardName + ".reset"
                    property string helpText: card.facts.resetHelp ?? ""
                    visible: !(card.facts.guided ?? false)
                    enabled: card.facts.modified ?? false
                    opacity: enabled ? 1 : 0.45
                    text: "↺ " + (card.facts.resetLabel ?? "")
                    font.pixelSize: 11
                    Basic.ToolTip.visible: hovered
                    Basic.ToolTip.text: helpText
                    onClicked: presenter.rollback()
                }
            }
        }

        Text {
            objectName: card.cardName + ".description"
            Layout.fillWidth: true
            text: card.facts.description ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Tokens.textSecondary
            font.pixelSize: 12
        }

        TweakValueControls {
            visible: !(card.facts.guided ?? false)
            Layout.fillWidth: true
            presenter: presenter
            cardName: card.cardName
            accent: card.accent
        }
        // Made only for a guided tweak, like the value row only for the others.
        Loader {
            Layout.fillWidth: true
            active: card.facts.guided ?? false
            visible: active
            sourceComponent: GuidedManualSection {
                presenter: card.cardPresenter
                cardName: card.cardName
                store: card.store
                accent: card.accent
            }
        }
        CommandPreviewBar {
            Layout.fillWidth: true
            presenter: presenter
            cardName: card.cardName
        }
    }
}
