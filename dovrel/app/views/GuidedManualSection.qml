// The value area of a guided manual tweak: the note that the step is manual, the lock-screen
// message builder on the lock-screen tweak's card, and the Terminal steps, folded by default.
import QtQuick
import QtQuick.Layouts
import Pelm.Design
import Dovrel.Views

ColumnLayout {
    id: section

    required property QtObject presenter
    required property string cardName
    required property TweakCardStateStore store
    property color accent: Tokens.accentViolet

    spacing: 8

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Symbol {
            name: "hand.raised.fill"
            color: section.accent
        }
        Text {
            Layout.fillWidth: true
            text: section.presenter.facts.guidedLead ?? ""
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Tokens.textPrimary
            font.pointSize: 11.5 * 0.75
            font.weight: Font.Medium
        }
        GlassButton {
            objectName: section.cardName + ".steps"
            text: (section.presenter.showGuideSteps ? "▴  " + section.presenter.facts.hideStepsLabel
                                                    : "▾  " + section.presenter.facts.showStepsLabel)
            font.pixelSize: 11
            onClicked: section.presenter.showGuideSteps = !section.presenter.showGuideSteps
        }
    }
    Loader {
        Layout.fillWidth: true
        active: section.presenter.facts.showLockScreenBuilder ?? false
        visible: active
        sourceComponent: LockScreenBuilderSection {
            store: section.store
            cardName: section.cardName
        }
    }
    TextEdit {
        objectName: section.cardName + ".stepsText"
        visible: section.presenter.showGuideSteps
        Layout.fillWidth: true
        readOnly: true
        selectByMouse: true
        textFormat: TextEdit.PlainText
        wrapMode: TextEdit.WordWrap
        text: section.presenter.facts.guidedSteps ?? ""
        color: Tokens.textPrimary
        font.family: "DejaVu Sans Mono"
        font.pointSize: 11.5 * 0.75
    }
}
