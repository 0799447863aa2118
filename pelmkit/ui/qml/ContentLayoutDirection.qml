import QtQuick
import Pelm.Design

// Lays out everything inside it in the writing direction of `language`: mirrored (right to left)
// for Arabic, Persian and Hebrew, left to right for every other language. Children are placed as
// in an Item; the direction draws nothing of its own.
Item {
    id: root

    property string language: "en"
    readonly property bool rightToLeft: facts.rightToLeft

    implicitWidth: childrenRect.width
    implicitHeight: childrenRect.height
    LayoutMirroring.enabled: rightToLeft
    LayoutMirroring.childrenInherit: true

    LanguagePickerState {
        id: facts
        language: root.language
    }
}
