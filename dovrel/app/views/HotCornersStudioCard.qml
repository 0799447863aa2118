// The Windows category's hot-corners editor: the four screen corners with an action menu and a
// guard-key menu each, the active count, reload and Disable All, and the status of the last
// write. It reads the corners again each time it is made.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Dovrel.Views

GlassCard {
    id: card

    required property QtObject viewModel
    property color accent: Tokens.accentViolet
    property color cyan: Tokens.accentColor(Tokens.DeepCyan)
    readonly property var facts: presenter.facts
    readonly property bool busy: facts.busy ?? false

    objectName: "card.hotCorners"
    padding: 16
    cornerRadius: 14
    implicitHeight: column.implicitHeight + 2 * padding

    function faded(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    HotCornersCardPresenter {
        id: presenter
        viewModel: card.viewModel
    }

    Component.onCompleted: presenter.refresh(false)

    // A borderless menu button: its face is drawn by the tile, its items come from the presenter.
    // The menu opens below the face, in the dark design, as wide as its longest row.
    component MenuFace: Basic.AbstractButton {
        id: face
        property color outline: Tokens.borderSubtle
        property color fill: Tokens.surface2
        default property alias items: menu.contentData
        leftPadding: 8
        rightPadding: 8
        topPadding: 5.5
        bottomPadding: 5.5
        hoverEnabled: true
        background: Rectangle {
            radius: 7
            color: face.fill
            border.width: 1
            border.color: face.outline
        }
        onClicked: menu.open()
        GlassMenu {
            id: menu
            objectName: face.objectName + ".menu"
            y: face.height + 4
        }
    }

    component CornerTile: Rectangle {
        id: tile
        required property var corner
        readonly property bool active: corner.active ?? false
        readonly property string tileName: "card.hotCorners." + (corner.position ?? "")

        objectName: tileName
        implicitHeight: tileColumn.implicitHeight + 20
        radius: 10
        color: active ? card.faded(card.cyan, 0.10) : Tokens.surface1
        border.width: 1
        border.color: active ? card.faded(card.cyan, 0.42) : Tokens.borderSubtle

        ColumnLayout {
            id: tileColumn
            x: 10
            y: 10
            width: tile.width - 20
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 6
                Text {
                    objectName: tile.tileName + ".name"
                    text: tile.corner.name ?? ""
                    textFormat: Text.PlainText
                    color: tile.active ? card.cyan : Tokens.textMuted
                    font.family: "DejaVu Sans Mono"
                    font.pointSize: 9.5 * 0.75
                    font.bold: true
                }
                Item { Layout.fillWidth: true }
                Rectangle {
                    objectName: tile.tileName + ".guard"
                    visible: (tile.corner.guardBadge ?? "") !== ""
                    implicitWidth: guardText.implicitWidth + 12
                    implicitHeight: guardText.implicitHeight + 3
                    radius: height / 2
                    color: card.faded(card.accent, 0.45)
                    Text {
                        id: guardText
                        anchors.centerIn: parent
                        text: tile.corner.guardBadge ?? ""
                        textFormat: Text.PlainText
                        color: "white"
                        font.family: "DejaVu Sans Mono"
                        font.pointSize: 10.5 * 0.75
                        font.bold: true
                    }
                }
                Symbol {
                    name: tile.corner.actionSymbol ?? ""
                    size: 12
                    color: tile.active ? card.cyan : Tokens.textMuted
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                MenuFace {
                    objectName: tile.tileName + ".action"
                    Layout.fillWidth: true
                    enabled: !card.busy
                    outline: tile.active ? card.faded(card.cyan, 0.45) : Tokens.borderSubtle
                    contentItem: RowLayout {
                        spacing: 5
                        Text {
                            objectName: tile.tileName + ".actionTitle"
                            Layout.fillWidth: true
                            text: tile.corner.actionTitle ?? ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            color: tile.active ? Tokens.textPrimary : Tokens.textSecondary
                            font.pointSize: 11.5 * 0.75
                            font.weight: tile.active ? Font.DemiBold : Font.Medium
                        }
                        Symbol {
                            Layout.leftMargin: 4
                            name: "chevron.up.chevron.down"
                            size: 9
                            color: Tokens.textMuted
                        }
                    }
                    Repeater {
                        model: presenter.actionItems
                        delegate: GlassMenuItem {
                            required property var modelData
                            objectName: tile.tileName + ".action." + modelData.code
                            text: modelData.title
                            symbol: modelData.symbol
                            onTriggered: presenter.chooseAction(tile.corner.position,
                                                                modelData.code)
                        }
                    }
                }

                MenuFace {
                    id: modifierMenu
                    objectName: tile.tileName + ".modifier"
                    property string helpText: card.facts.modifierHelp ?? ""
                    readonly property bool guarded: tile.corner.guarded ?? false
                    visible: tile.active
                    enabled: !card.busy
                    fill: guarded ? card.faded(card.accent, 0.38) : Tokens.surface2
                    outline: guarded ? card.accent : Tokens.borderSubtle
                    Basic.ToolTip.visible: hovered
                    Basic.ToolTip.text: helpText
                    contentItem: Text {
                        objectName: tile.tileName + ".modifierFace"
                        text: tile.corner.modifierFace ?? ""
                        textFormat: Text.PlainText
                        color: modifierMenu.guarded ? "white" : Tokens.textSecondary
                        font.family: "DejaVu Sans Mono"
                        font.pointSize: 11 * 0.75
                        font.weight: Font.DemiBold
                    }
                    Repeater {
                        model: presenter.modifierItems
                        delegate: GlassMenuItem {
                            required property var modelData
                            objectName: tile.tileName + ".modifier." + modelData.mask
                            text: modelData.title
                            onTriggered: presenter.chooseModifier(tile.corner.position,
                                                                  modelData.mask)
                        }
                    }
                }
            }
        }
    }

    ColumnLayout {
        id: column
        width: card.width - 2 * card.padding
        spacing: 13

        RowLayout {
            Layout.fillWidth: true
            spacing: 10
            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 32
                implicitHeight: 32
                radius: 8
                color: card.faded(card.cyan, 0.18)
                Symbol {
                    anchors.centerIn: parent
                    name: "display"
                    size: 16
                    color: card.cyan
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                spacing: 2
                RowLayout {
                    spacing: 7
                    Text {
                        objectName: "card.hotCorners.title"
                        text: card.facts.title ?? ""
                        textFormat: Text.PlainText
                        color: Tokens.textPrimary
                        font.pointSize: 14 * 0.75
                        font.bold: true
                    }
                    Rectangle {
                        readonly property bool anyActive: card.facts.anyActive ?? false
                        implicitWidth: badge.implicitWidth + 14
                        implicitHeight: badge.implicitHeight + 4
                        radius: height / 2
                        color: anyActive ? card.faded(card.cyan, 0.18) : Tokens.surface2
                        Text {
                            id: badge
                            objectName: "card.hotCorners.badge"
                            anchors.centerIn: parent
                            text: card.facts.badge ?? ""
                            textFormat: Text.PlainText
                            color: parent.anyActive ? card.cyan : Tokens.textMuted
                            font.family: "DejaVu Sans Mono"
                            font.pixelSize: 10
                            font.bold: true
                        }
                    }
                }
                Text {
                    objectName: "card.hotCorners.subtitle"
                    Layout.fillWidth: true
                    text: card.facts.subtitle ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Tokens.textSecondary
                    font.pointSize: 11.5 * 0.75
                }
            }
            GlassButton {
                objectName: "card.hotCorners.reload"
                Layout.alignment: Qt.AlignTop
                property string helpText: card.facts.reloadHelp ?? ""
                enabled: !card.busy
                opacity: enabled ? 1 : 0.45
                leftPadding: 8
                rightPadding: 8
                contentItem: Symbol {
                    name: "arrow.clockwise"
                    size: 11
                    color: Tokens.textPrimary
                }
                Basic.ToolTip.visible: hovered
                Basic.ToolTip.text: helpText
                onClicked: presenter.refresh(true)
            }
            GlassButton {
                objectName: "card.hotCorners.disableAll"
                Layout.alignment: Qt.AlignTop
                enabled: card.facts.disableAllEnabled ?? false
                opacity: enabled ? 1 : 0.45
                contentItem: Row {
                    spacing: 5
                    Symbol {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "xmark.circle"
                        size: 11
                        color: Tokens.textPrimary
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: card.facts.disableAll ?? ""
                        textFormat: Text.PlainText
                        color: Tokens.textPrimary
                        font.pixelSize: 11
                        font.weight: Font.Medium
                    }
                }
                onClicked: presenter.disableAll()
            }
        }

        // The corners could not be read: said with the reason, above tiles that claim nothing.
        Rectangle {
            objectName: "card.hotCorners.unread"
            visible: card.facts.unread ?? false
            Layout.fillWidth: true
            implicitHeight: unreadRow.implicitHeight + 16
            radius: 8
            color: card.faded(Tokens.warning, 0.14)
            border.width: 1
            border.color: card.faded(Tokens.warning, 0.35)
            RowLayout {
                id: unreadRow
                x: 10
                width: parent.width - 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Symbol {
                    Layout.alignment: Qt.AlignTop
                    name: "exclamationmark.triangle.fill"
                    size: 12
                    color: Tokens.warning
                }
                Text {
                    objectName: "card.hotCorners.unreadText"
                    Layout.fillWidth: true
                    text: card.facts.unreadText ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Tokens.textSecondary
                    font.pointSize: 11.5 * 0.75
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: grid.implicitHeight + 24
            radius: 12
            color: Qt.rgba(0, 0, 0, 0.24)
            border.width: 1
            border.color: Tokens.borderSubtle

            ColumnLayout {
                id: grid
                x: 12
                y: 12
                width: parent.width - 24
                spacing: 12

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    Repeater {
                        model: (card.facts.corners ?? []).slice(0, 2)
                        delegate: CornerTile {
                            required property var modelData
                            corner: modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                        }
                    }
                }
                RowLayout {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: 3
                    Layout.bottomMargin: 3
                    spacing: 6
                    Symbol {
                        name: "macwindow.on.rectangle"
                        size: 11
                        color: Tokens.textMuted
                    }
                    Text {
                        Layout.maximumWidth: grid.width - 24
                        text: card.facts.tip ?? ""
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: Tokens.textMuted
                        font.pointSize: 10.5 * 0.75
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 12
                    Repeater {
                        model: (card.facts.corners ?? []).slice(2, 4)
                        delegate: CornerTile {
                            required property var modelData
                            corner: modelData
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                        }
                    }
                }
            }
        }

        Rectangle {
            objectName: "card.hotCorners.status"
            visible: card.facts.statusVisible ?? false
            Layout.fillWidth: true
            implicitHeight: statusRow.implicitHeight + 12
            radius: 8
            color: Tokens.surface1
            RowLayout {
                id: statusRow
                x: 10
                width: parent.width - 20
                anchors.verticalCenter: parent.verticalCenter
                spacing: 8
                Spinner {
                    objectName: "card.hotCorners.spinner"
                    visible: card.busy
                    running: visible
                    implicitWidth: 16
                    implicitHeight: 16
                }
                Symbol {
                    visible: !card.busy
                    name: "checkmark.circle.fill"
                    size: 12
                    color: Tokens.success
                }
                Text {
                    objectName: "card.hotCorners.statusText"
                    Layout.fillWidth: true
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
}
