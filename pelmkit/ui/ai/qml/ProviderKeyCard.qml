import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Pelm.AI

// The own-key part of the settings card, folded until the user opens it: the provider tiles, the
// key field of the chosen provider or the hint that credits need no key.
AISectionCard {
    id: card

    readonly property var providers: settings.providers(card.lang.code, revision)

    title: card.providers.title
    flag: "showOwnKeySection"

    RowLayout {
        Layout.fillWidth: true

        Text {
            Layout.fillWidth: true
            text: card.providers.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.textSecondary
        }
        GlassButton {
            objectName: "card.connectIlvane"
            visible: card.providers.showsIlvane
            symbol: "bolt.fill"
            text: card.lang.t("Connect Ilvane", "Ilvane Bağla", card.lang.revision)
            onClicked: card.settings.connectIlvane()
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            model: card.providers.tiles

            Basic.Button {
                id: providerTile
                required property var modelData

                objectName: "card.provider." + modelData.provider
                Layout.fillWidth: true
                Layout.preferredWidth: 10
                padding: 10
                onClicked: card.settings.selectProvider(modelData.provider)
                background: Rectangle {
                    radius: 10
                    color: providerTile.modelData.selected ? Tokens.surface3 : Tokens.surface1
                    border.width: 1
                    border.color: providerTile.modelData.selected
                                  ? Qt.rgba(card.accentColor.r, card.accentColor.g,
                                            card.accentColor.b, 0.85)
                                  : Tokens.borderSubtle
                }
                contentItem: ColumnLayout {
                    spacing: 4

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6

                        Symbol {
                            name: Symbols.has(providerTile.modelData.icon)
                                  ? providerTile.modelData.icon : "display"
                            size: 12
                            color: providerTile.modelData.selected ? card.accentColor
                                                                   : Tokens.textSecondary
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                        Symbol {
                            visible: providerTile.modelData.selected
                            name: "checkmark.circle.fill"
                            size: 12
                            color: card.accentColor
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        text: providerTile.modelData.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: Tokens.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: providerTile.modelData.subtitle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: Tokens.textSecondary
                    }
                }
            }
        }
    }
    ColumnLayout {
        objectName: "card.keyBlock"
        Layout.fillWidth: true
        visible: card.providers.block === "apiKey"
        spacing: 6

        RowLayout {
            Layout.fillWidth: true

            Text {
                Layout.fillWidth: true
                text: card.lang.t("API Key (macOS Keychain)", "API Anahtarı (macOS Keychain)",
                                  card.lang.revision)
                textFormat: Text.PlainText
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: Tokens.textSecondary
            }
            RowLayout {
                visible: card.providers.showsSavedBadge
                spacing: 4

                Symbol {
                    objectName: "card.key.savedSymbol"
                    name: "checkmark.shield.fill"
                    size: 11
                    color: Tokens.success
                }
                Text {
                    objectName: "card.key.saved"
                    text: card.lang.t("Saved securely", "Güvenle kayıtlı", card.lang.revision)
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: Tokens.success
                }
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            GlassTextField {
                objectName: "card.key.field"
                Layout.fillWidth: true
                cornerRadius: 9
                placeholderWraps: true
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                  | Qt.ImhNoAutoUppercase
                placeholderText: card.providers.keyPlaceholder
                text: card.providers.apiKeyInput
                onTextEdited: card.settings.setAPIKeyInput(text)
            }
            PrimaryButton {
                objectName: "card.key.save"
                enabled: card.providers.saveEnabled
                opacity: enabled ? 1 : 0.55
                text: card.lang.t("Save Key", "Kaydet", card.lang.revision)
                onClicked: card.settings.saveAPIKey(card.lang.code)
            }
            GlassButton {
                objectName: "card.key.clear"
                visible: card.providers.showsClear
                text: card.lang.t("Clear", "Temizle", card.lang.revision)
                onClicked: card.settings.clearAPIKey(card.lang.code)
            }
        }
        Text {
            objectName: "card.key.feedback"
            Layout.fillWidth: true
            visible: text.length > 0
            text: card.providers.feedback
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 11
            color: card.providers.feedbackIsError ? Tokens.danger : Tokens.success
        }
    }
    RowLayout {
        objectName: "card.creditsHint"
        Layout.fillWidth: true
        visible: card.providers.block === "creditsHint"
        spacing: 6

        Symbol {
            name: Symbols.has(card.providers.hintIcon) ? card.providers.hintIcon
                                                       : "info.circle.fill"
            size: 12
            color: card.providers.hintUsesAccent ? card.accentColor : Tokens.success
        }
        Text {
            Layout.fillWidth: true
            text: card.providers.hintText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.textSecondary
        }
    }
}
