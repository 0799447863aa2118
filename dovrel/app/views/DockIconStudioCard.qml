// The Dock category's quick studio: icon and zoom sizes with sliders and quick sizes, four
// switches, the Dock's edge, the Dock tools and their status. Every change restarts the Dock.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Dovrel.Views

GlassCard {
    id: card

    required property QtObject viewModel
    property color accent: Tokens.accentViolet
    readonly property color cyan: Tokens.accentColor(Tokens.DeepCyan)
    readonly property var facts: presenter.facts

    objectName: "card.dock"
    padding: 16
    cornerRadius: 14
    implicitHeight: column.implicitHeight + 2 * padding

    function faded(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    DockCardPresenter {
        id: presenter
        viewModel: card.viewModel
    }

    component SizeSlider: Basic.Slider {
        id: slider
        property color tint: card.accent
        Layout.fillWidth: true
        snapMode: Basic.Slider.SnapAlways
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
                color: slider.tint
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 16
            height: 16
            radius: 8
            color: "white"
            border.color: Tokens.borderStrong
        }
    }

    ColumnLayout {
        id: column
        width: card.width - 2 * card.padding
        spacing: 14

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                implicitWidth: 34
                implicitHeight: 34
                radius: 9
                color: card.faded(card.accent, 0.18)
                Symbol {
                    anchors.centerIn: parent
                    name: "dock.rectangle"
                    size: 18
                    color: card.accent
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 2
                Text {
                    objectName: "card.dock.title"
                    Layout.fillWidth: true
                    text: card.facts.title ?? ""
                    textFormat: Text.PlainText
                    color: Tokens.textPrimary
                    font.pointSize: 14.5 * 0.75
                    font.bold: true
                }
                Text {
                    Layout.fillWidth: true
                    text: card.facts.subtitle ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Tokens.textSecondary
                    font.pointSize: 11.5 * 0.75
                }
            }
            Rectangle {
                implicitWidth: badge.implicitWidth + 18
                implicitHeight: badge.implicitHeight + 8
                radius: height / 2
                color: card.faded(card.accent, 0.18)
                Text {
                    id: badge
                    objectName: "card.dock.badge"
                    anchors.centerIn: parent
                    text: card.facts.badge ?? ""
                    color: card.accent
                    font.pixelSize: 12
                    font.bold: true
                    font.family: "DejaVu Sans Mono"
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 12
            Text {
                Layout.preferredWidth: 92
                text: card.facts.iconSize ?? ""
                textFormat: Text.PlainText
                color: Tokens.textPrimary
                font.pixelSize: 12
                font.weight: Font.DemiBold
            }
            SizeSlider {
                objectName: "card.dock.tileSlider"
                from: 16
                to: 128
                stepSize: 1
                value: presenter.draftTileSize
                onMoved: presenter.draftTileSize = value
            }
            Text {
                objectName: "card.dock.tileDraft"
                Layout.preferredWidth: 48
                horizontalAlignment: Text.AlignRight
                text: card.facts.tileDraftText ?? ""
                color: Tokens.textPrimary
                font.pixelSize: 12
                font.weight: Font.DemiBold
                font.family: "DejaVu Sans Mono"
            }
            PrimaryButton {
                objectName: "card.dock.iconSize.apply"
                text: card.facts.apply ?? ""
                enabled: card.facts.tileApplyEnabled ?? false
                opacity: enabled ? 1 : 0.45
                font.pixelSize: 12
                onClicked: presenter.applyTileSize()
            }
        }
        Row {
            spacing: 6
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: card.facts.quickSizesLabel ?? ""
                textFormat: Text.PlainText
                color: Tokens.textMuted
                font.pixelSize: 11
            }
            Repeater {
                model: card.facts.quickSizes ?? []
                delegate: ChoiceChip {
                    required property var modelData
                    objectName: "card.dock.quickSize." + modelData.size
                    text: modelData.label
                    selected: modelData.selected
                    tint: card.accent
                    fillOpacity: 0.38
                    borderOpacity: 1
                    restingFill: Tokens.surface2
                    radius: 6
                    leftPadding: 8
                    rightPadding: 8
                    topPadding: 4
                    bottomPadding: 4
                    onClicked: presenter.chooseQuickSize(modelData.size)
                }
            }
        }

        ColumnLayout {
            objectName: "card.dock.zoomSection"
            visible: card.facts.zoomOn ?? false
            Layout.fillWidth: true
            spacing: 5
            RowLayout {
                Layout.fillWidth: true
                spacing: 12
                Text {
                    Layout.preferredWidth: 96
                    text: card.facts.hoverZoom ?? ""
                    textFormat: Text.PlainText
                    color: Tokens.textPrimary
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
                SizeSlider {
                    objectName: "card.dock.zoomSlider"
                    tint: card.cyan
                    from: card.facts.zoomLower ?? 24
                    to: card.facts.zoomUpper ?? 128
                    stepSize: 2
                    value: presenter.draftLargeSize
                    onMoved: presenter.draftLargeSize = value
                }
                Text {
                    Layout.preferredWidth: 48
                    horizontalAlignment: Text.AlignRight
                    text: card.facts.largeDraftText ?? ""
                    color: Tokens.textPrimary
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    font.family: "DejaVu Sans Mono"
                }
                GlassButton {
                    objectName: "card.dock.zoomSize.apply"
                    text: card.facts.apply ?? ""
                    enabled: card.facts.largeApplyEnabled ?? false
                    opacity: enabled ? 1 : 0.45
                    font.pixelSize: 12
                    onClicked: presenter.applyLargeSize()
                }
            }
            Text {
                objectName: "card.dock.hint"
                Layout.fillWidth: true
                text: card.facts.hint ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: card.facts.hintWarning ? Tokens.warning : Tokens.textMuted
                font.pointSize: 10.5 * 0.75
            }
        }

        Divider {}

        Flow {
            Layout.fillWidth: true
            spacing: 10
            Repeater {
                model: card.facts.switches ?? []
                delegate: ChoiceChip {
                    required property var modelData
                    objectName: "card.dock.switch." + modelData.id
                    symbol: modelData.symbol
                    text: modelData.title
                    selected: modelData.on
                    tint: card.accent
                    fillOpacity: 0.34
                    borderOpacity: 1
                    restingFill: Tokens.surface2
                    radius: 7
                    leftPadding: 9
                    rightPadding: 9
                    topPadding: 5
                    bottomPadding: 5
                    onClicked: presenter.flipSwitch(modelData.id)
                }
            }
            Item { width: 4; height: 1 }
            Repeater {
                model: card.facts.edges ?? []
                delegate: ChoiceChip {
                    required property var modelData
                    objectName: "card.dock.edge." + modelData.value
                    text: modelData.label
                    selected: modelData.selected
                    tint: card.cyan
                    fillOpacity: 0.35
                    borderOpacity: 1
                    restingFill: Tokens.surface2
                    radius: 6
                    leftPadding: 8
                    rightPadding: 8
                    onClicked: presenter.chooseEdge(modelData.value)
                }
            }
        }

        Flow {
            Layout.fillWidth: true
            spacing: 8
            Text {
                topPadding: 5
                bottomPadding: 5
                text: card.facts.toolsLabel ?? ""
                textFormat: Text.PlainText
                color: Tokens.textMuted
                font.pixelSize: 11
                font.weight: Font.Medium
            }
            GlassButton {
                objectName: "card.dock.slimSpacer"
                enabled: !(card.facts.busy ?? false)
                text: card.facts.slimSpacer ?? ""
                font.pixelSize: 11
                onClicked: card.viewModel.dockExtras.addDockSpacer(true)
            }
            GlassButton {
                objectName: "card.dock.wideSpacer"
                enabled: !(card.facts.busy ?? false)
                text: card.facts.wideSpacer ?? ""
                font.pixelSize: 11
                onClicked: card.viewModel.dockExtras.addDockSpacer(false)
            }
            GlassButton {
                objectName: "card.dock.recents"
                property string helpText: card.facts.recentsHelp ?? ""
                enabled: !(card.facts.busy ?? false)
                text: card.facts.recents ?? ""
                font.pixelSize: 11
                Basic.ToolTip.visible: hovered
                Basic.ToolTip.text: helpText
                onClicked: card.viewModel.dockExtras.addDockRecentsStack()
            }
            GlassButton {
                objectName: "card.dock.launchpad"
                property string helpText: card.facts.launchpadHelp ?? ""
                enabled: !(card.facts.busy ?? false)
                text: card.facts.launchpad ?? ""
                font.pixelSize: 11
                Basic.ToolTip.visible: hovered
                Basic.ToolTip.text: helpText
                onClicked: card.viewModel.dockExtras.resetLaunchpadLayout()
            }
        }

        Rectangle {
            objectName: "card.dock.status"
            visible: card.facts.statusVisible ?? false
            Layout.fillWidth: true
            implicitHeight: statusText.implicitHeight + 12
            radius: 8
            color: Tokens.surface1
            Text {
                id: statusText
                objectName: "card.dock.statusText"
                x: 10
                width: parent.width - 20
                anchors.verticalCenter: parent.verticalCenter
                text: card.facts.statusText ?? ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Tokens.textPrimary
                font.pointSize: 11.5 * 0.75
                font.weight: Font.Medium
            }
        }
    }
}
