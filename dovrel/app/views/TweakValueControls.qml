// The value row of a tweak card (interactiveControlRow): a switch, option chips, a slider with
// its number and Apply, or a text field with Apply, by the tweak's value type. The switch and
// the chips show the live value only; a slider and a text field edit the card's drafts.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Pelm.Design

Item {
    id: controls

    required property QtObject presenter
    required property string cardName
    property color accent: Tokens.accentViolet

    readonly property var facts: presenter.facts
    readonly property string kind: facts.control ?? ""

    implicitHeight: row.implicitHeight

    // Only the row of the tweak's own kind is made (a guided card shows steps instead): every
    // card on screen is made when the window opens, and the rows it does not show were most of
    // its cost.
    Loader {
        id: row
        anchors.left: parent.left
        anchors.right: parent.right
        active: !(controls.facts.guided ?? false)
        sourceComponent: controls.kind === "switch" ? switchRow
                       : controls.kind === "choice" ? choiceRow
                       : controls.kind === "string" ? stringRow
                       : controls.kind === "int" || controls.kind === "float" ? numberRow
                       : null
    }

    Component {
        id: switchRow
        RowLayout {
            spacing: 12

            ToggleSwitch {
                objectName: controls.cardName + ".switch"
                tint: controls.accent
                // A value that could not be read is neither on nor off.
                opacity: controls.facts.unread ? 0.5 : 1
                checked: controls.facts.switchOn ?? false
                // The switch follows the live value: after a flip it binds back, so a write that
                // fails shows the old position again.
                onToggled: {
                    const on = checked
                    checked = Qt.binding(() => controls.facts.switchOn ?? false)
                    controls.presenter.flipSwitch(on)
                }
            }
            Text {
                objectName: controls.cardName + ".switchLabel"
                text: controls.facts.switchLabel ?? ""
                textFormat: Text.PlainText
                color: Tokens.textPrimary
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            Item { Layout.fillWidth: true }
            Text {
                text: controls.facts.defaultNote ?? ""
                textFormat: Text.PlainText
                color: Tokens.textMuted
                font.pixelSize: 11
            }
        }

    }

    Component {
        id: choiceRow
        FlowLayout {
            spacing: 6
            lineSpacing: 6

            Repeater {
                model: controls.facts.options ?? []
                delegate: ChoiceChip {
                    required property var modelData
                    objectName: controls.cardName + ".option." + modelData.id
                    text: modelData.label
                    selected: modelData.selected
                    tint: controls.accent
                    fillOpacity: 0.36
                    borderOpacity: 1
                    restingFill: Tokens.surface2
                    radius: 7
                    fontSize: 11.5
                    topPadding: 5
                    bottomPadding: 5
                    onClicked: controls.presenter.chooseOption(modelData.id)
                }
            }
        }

    }

    Component {
        id: numberRow
        RowLayout {
            spacing: 12

            Basic.Slider {
                id: slider
                objectName: controls.cardName + ".slider"
                Layout.fillWidth: true
                Layout.maximumWidth: 220
                from: controls.facts.slider ? controls.facts.slider.min : 0
                to: controls.facts.slider ? controls.facts.slider.max : 1
                stepSize: controls.facts.slider ? controls.facts.slider.step : 1
                snapMode: Basic.Slider.SnapAlways
                value: controls.presenter.draftNumber
                // Only the user's moves reach the draft: a draft outside the range stays as it is.
                onMoved: controls.presenter.draftNumber = value
                background: Rectangle {
                    x: slider.leftPadding
                    y: slider.topPadding + slider.availableHeight / 2 - height / 2
                    width: slider.availableWidth
                    height: 4
                    radius: 2
                    color: Tokens.surface3
                    Rectangle {
                        width: slider.visualPosition * parent.width
                        height: parent.height
                        radius: 2
                        color: controls.accent
                    }
                }
                handle: Rectangle {
                    x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
                    y: slider.topPadding + slider.availableHeight / 2 - height / 2
                    width: 16
                    height: 16
                    radius: 8
                    color: slider.pressed ? "#e8e8ee" : "white"
                    border.color: Tokens.borderStrong
                }
            }
            Text {
                objectName: controls.cardName + ".number"
                Layout.minimumWidth: controls.kind === "int" ? 60 : 64
                horizontalAlignment: Text.AlignRight
                text: controls.presenter.draftNumberText
                textFormat: Text.PlainText
                color: Tokens.textPrimary
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
            PrimaryButton {
                objectName: controls.cardName + ".apply"
                text: controls.facts.applyLabel ?? ""
                enabled: controls.presenter.applyEnabled
                opacity: enabled ? 1 : 0.45
                font.pixelSize: 12
                onClicked: controls.presenter.applyDraft()
            }
            Item { Layout.fillWidth: true }
        }

    }

    Component {
        id: stringRow
        RowLayout {
            spacing: 10

            Basic.TextField {
                id: field
                objectName: controls.cardName + ".field"
                Layout.fillWidth: true
                Layout.maximumWidth: 300
                text: controls.presenter.draftString
                placeholderText: controls.facts.placeholder ?? ""
                placeholderTextColor: Tokens.textMuted
                color: Tokens.textPrimary
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 12
                leftPadding: 10
                rightPadding: 10
                topPadding: 6
                bottomPadding: 6
                onTextEdited: controls.presenter.draftString = text
                background: Rectangle {
                    radius: 8
                    color: Tokens.surface2
                    border.width: 1
                    border.color: Tokens.borderSubtle
                }
            }
            PrimaryButton {
                objectName: controls.cardName + ".apply"
                text: controls.facts.applyLabel ?? ""
                enabled: controls.presenter.applyEnabled
                opacity: enabled ? 1 : 0.45
                font.pixelSize: 12
                onClicked: controls.presenter.applyDraft()
            }
            GlassButton {
                objectName: controls.cardName + ".chooseFolder"
                visible: controls.facts.isScreenshotLocation ?? false
                text: controls.facts.chooseFolderLabel ?? ""
                font.pixelSize: 11
                onClicked: controls.presenter.chooseFolder()
            }
            GlassButton {
                objectName: controls.cardName + ".openFolder"
                visible: controls.facts.isScreenshotLocation ?? false
                text: controls.facts.openFolderLabel ?? ""
                font.pixelSize: 11
                onClicked: controls.presenter.openFolder()
            }
            Item { Layout.fillWidth: true }
        }
    }
}
