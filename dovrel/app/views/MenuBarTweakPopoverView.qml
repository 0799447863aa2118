// The menu-bar item's popover: the summary, the restart row, every quick mode, workflow and
// custom profile with its match counter, and the way into the Studio.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Pelm.Views
import Dovrel.Views

GroundBackground {
    id: popover
    objectName: "popover.root"

    readonly property QtObject vm: viewModel
    readonly property color accent: Tokens.accentColor(Tokens.DeepViolet)
    readonly property var texts: presenter.texts

    signal openStudioRequested()
    // Escape: the host closes the popover.
    signal closeRequested()

    palette: Tokens.DeepViolet
    width: 316
    height: column.implicitHeight + 28
    // The popover takes the keyboard when it opens: Tab moves through its buttons and Escape
    // closes it.
    focus: true
    Keys.onEscapePressed: popover.closeRequested()

    function faded(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    PopoverPresenter {
        id: presenter
        viewModel: popover.vm
    }
    StudioVersionInfo {
        id: versionInfo
    }

    component SectionTitle: Text {
        textFormat: Text.PlainText
        color: Tokens.textMuted
        font.pixelSize: 10
        font.bold: true
        font.letterSpacing: 0.7
    }
    component ProfileRow: Basic.AbstractButton {
        id: row
        required property var modelData
        readonly property color tone: modelData.tone === "" ? popover.accent
            : Tokens.accentColor(Tokens.paletteFromName(modelData.tone))
        objectName: "popover.profile." + modelData.id
        width: ListView.view ? ListView.view.width : 0
        enabled: !popover.vm.isBusy
        opacity: enabled ? 1 : 0.6
        leftPadding: 10
        rightPadding: 10
        topPadding: 6.5
        bottomPadding: 6.5
        onClicked: presenter.applyProfile(modelData.id)
        background: Rectangle {
            radius: 8
            color: row.modelData.active ? popover.faded(Tokens.success, 0.12) : Tokens.surface1
            border.width: 1
            border.color: row.modelData.active ? popover.faded(Tokens.success, 0.55)
                : row.modelData.toneOutline ? popover.faded(row.tone, 0.42) : Tokens.borderSubtle
        }
        contentItem: RowLayout {
            spacing: 9
            Symbol {
                Layout.preferredWidth: 18
                name: row.modelData.symbol
                color: row.modelData.active ? Tokens.success : row.tone
            }
            // A name too long for the popover's width ("Recommended (Balanced Daily)" beside
            // its counter) takes a second line rather than losing its end.
            Text {
                objectName: "popover.profile." + row.modelData.id + ".name"
                Layout.fillWidth: true
                text: row.modelData.name
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                maximumLineCount: 2
                elide: Text.ElideRight
                color: Tokens.textPrimary
                font.pixelSize: 12
                font.weight: row.modelData.semibold ? Font.DemiBold : Font.Medium
            }
            Symbol {
                visible: row.modelData.active
                name: "checkmark.circle.fill"
                size: 11
                color: Tokens.success
            }
            Text {
                objectName: "popover.profile." + row.modelData.id + ".counter"
                visible: !row.modelData.active
                text: row.modelData.counter
                color: Tokens.textMuted
                font.pointSize: 10.5 * 0.75
                font.family: "DejaVu Sans Mono"
            }
        }
    }

    ColumnLayout {
        id: column
        x: 14
        y: 14
        width: popover.width - 28
        spacing: 11

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            BrandMark {
                objectName: "popover.brandMark"
                implicitWidth: 20
                implicitHeight: 20
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 1
                Text {
                    text: "Dovrel"
                    color: Tokens.textPrimary
                    font.pixelSize: 14
                    font.bold: true
                }
                Text {
                    objectName: "popover.summary"
                    text: popover.texts.summary ?? ""
                    textFormat: Text.PlainText
                    color: Tokens.textSecondary
                    font.pointSize: 10.5 * 0.75
                }
            }
            Item {
                Layout.fillWidth: true
            }
            VersionBadge {
                objectName: "popover.versionBadge"
                shortVersion: versionInfo.shortVersion
                buildNumber: versionInfo.buildNumber
                showBuild: false
            }
        }

        Basic.AbstractButton {
            objectName: "popover.restart"
            visible: (popover.texts.restart ?? "") !== ""
            Layout.fillWidth: true
            leftPadding: 10
            rightPadding: 10
            topPadding: 7
            bottomPadding: 7
            onClicked: popover.vm.catalog.restartPendingServices()
            background: Rectangle {
                radius: 8
                color: popover.faded(Tokens.warning, 0.2)
            }
            contentItem: RowLayout {
                spacing: 8
                Symbol {
                    name: "arrow.clockwise.circle.fill"
                    color: Tokens.warning
                }
                Text {
                    objectName: "popover.restart.text"
                    Layout.fillWidth: true
                    text: popover.texts.restart ?? ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Tokens.textPrimary
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
            }
        }

        Divider {}

        SectionTitle {
            objectName: "popover.section.quickModes"
            text: popover.texts.quickModes ?? ""
        }
        // Lists, not repeaters in layouts: the rows are rebuilt on every change of a count,
        // and Qt's layouts must not hold rows a repeater has just destroyed.
        ListView {
            Layout.fillWidth: true
            implicitHeight: contentHeight
            interactive: false
            spacing: 6
            model: presenter.quickModeRows
            delegate: ProfileRow {}
        }
        SectionTitle {
            objectName: "popover.section.workflows"
            Layout.topMargin: 2
            text: popover.texts.workflows ?? ""
        }
        // Lists, not repeaters in layouts: the rows are rebuilt on every change of a count,
        // and Qt's layouts must not hold rows a repeater has just destroyed.
        ListView {
            Layout.fillWidth: true
            implicitHeight: contentHeight
            interactive: false
            spacing: 5
            model: presenter.workflowRows
            delegate: ProfileRow {}
        }
        SectionTitle {
            objectName: "popover.section.custom"
            visible: presenter.customRows.length > 0
            Layout.topMargin: 2
            text: popover.texts.custom ?? ""
        }
        ListView {
            objectName: "popover.customList"
            visible: count > 0
            Layout.fillWidth: true
            // From four rows on the list scrolls, at most 132 high.
            implicitHeight: count >= 4 ? Math.min(132, contentHeight) : contentHeight
            interactive: count >= 4
            clip: true
            spacing: 5
            boundsBehavior: Flickable.StopAtBounds
            model: presenter.customRows
            delegate: ProfileRow {}
            Basic.ScrollBar.vertical: Basic.ScrollBar {
                policy: presenter.customRows.length >= 4 ? Basic.ScrollBar.AlwaysOn
                                                         : Basic.ScrollBar.AlwaysOff
            }
        }

        Divider {}

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            PrimaryButton {
                objectName: "popover.openStudio"
                Layout.fillWidth: true
                text: popover.texts.openStudio ?? ""
                font.pixelSize: 12
                onClicked: popover.openStudioRequested()
            }
            GlassButton {
                objectName: "popover.reload"
                property string helpText: popover.texts.refreshHelp ?? ""
                leftPadding: 8
                rightPadding: 8
                contentItem: Symbol {
                    name: "arrow.clockwise"
                    color: Tokens.textPrimary
                }
                Basic.ToolTip.visible: hovered
                Basic.ToolTip.text: helpText
                onClicked: popover.vm.reloadAllLiveStates(true)
            }
        }
    }
}
