import QtQuick
import Pelm.Design
import Pelm.AI

// A part of the settings card folded until the user opens it. `flag` names the section in the
// settings' sections: whether it is open, its header's object name ("card." + flag) and the
// toggle all follow from it. `lang` is the card's language, `revision` what its facts follow.
DisclosureCard {
    id: card

    required property AISettingsCardModel settings
    required property string flag
    property color accentColor: Tokens.accentCyan
    property string language: ""

    readonly property ViewLanguage lang: ViewLanguage {
        override: card.language
    }
    readonly property int revision: settings.revision + lang.revision
    readonly property var sections: settings.sections(revision)

    expanded: card.sections[card.flag] === true
    headerObjectName: "card." + card.flag
    onToggleRequested: card.settings.toggleSection(card.flag)
}
