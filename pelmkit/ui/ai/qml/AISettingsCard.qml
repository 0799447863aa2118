import QtQuick
import QtQuick.Layouts
import Pelm.Design
import Pelm.AI

// The one-stop AI settings of a host: the credits account, quick model picks, the model
// browser, the provider tiles with the own key, and the advanced settings. Every choice goes to
// the host through the card's model; the card stores no key and no configuration.
ColumnLayout {
    id: card

    required property AISettingsCardModel settings
    property color accentColor: Tokens.accentCyan
    property string language: ""

    spacing: 12
    onVisibleChanged: if (visible) settings.cameOnScreen()
    Component.onCompleted: if (visible) settings.cameOnScreen()

    CreditsAccountCard {
        Layout.fillWidth: true
        settings: card.settings
        accentColor: card.accentColor
        language: card.language
    }
    QuickPicksCard {
        Layout.fillWidth: true
        settings: card.settings
        accentColor: card.accentColor
        language: card.language
    }
    ModelBrowserCard {
        settings: card.settings
        accentColor: card.accentColor
        language: card.language
    }
    ProviderKeyCard {
        settings: card.settings
        accentColor: card.accentColor
        language: card.language
    }
    AdvancedSettingsCard {
        settings: card.settings
        accentColor: card.accentColor
        language: card.language
    }
}
