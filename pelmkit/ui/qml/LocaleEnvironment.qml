import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// Carries the locale of `language` into everything inside it: the locale whose name is the
// language's code ("pt-BR", "zh-Hant"), which the controls below inherit for numbers and dates.
// Children are placed as in an Item; the environment draws nothing of its own.
Basic.Control {
    id: root

    property string language: "en"

    padding: 0
    locale: Qt.locale(facts.language)
    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height

    // The picker's model normalises the code: an unknown one counts as English.
    LanguagePickerState {
        id: facts
        language: root.language
    }
}
