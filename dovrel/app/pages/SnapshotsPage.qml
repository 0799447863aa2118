import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Dovrel.Pages

// The snapshots page: capture, the pre-change baseline, the saved snapshots with their
// differences from the live Mac, and the change history.
//
// One list under the header: the capture and baseline cards above it, then the rows of the
// snapshot card and of the history card, which it makes only where they show, so thousands of
// snapshots cost what a screenful costs. Each row draws its slice of its card: the top with the
// card's rounded corners, the rows between its sides, the end its rounded bottom.
Item {
    id: root

    required property QtObject viewModel
    property color accent: Tokens.accentColor(Tokens.DeepViolet)
    readonly property var texts: page.texts
    readonly property real cardPadding: 16
    readonly property real cardRadius: 14

    objectName: "snapshotsPage"

    SnapshotsPageModel {
        id: page
        objectName: "snapshotsPage.model"
        viewModel: root.viewModel
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PageHeader {
            Layout.fillWidth: true
            title: root.texts.title
            subtitle: root.texts.subtitle
            GlassButton {
                objectName: "snapshotsPage.import"
                text: root.texts.importJSON
                symbol: "square.and.arrow.down"
                onClicked: root.viewModel.snapshots.importSnapshotFromDisk()
            }
        }

        ListView {
            id: list
            objectName: "snapshotsPage.list"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: page.rows
            Basic.ScrollBar.vertical: Basic.ScrollBar { policy: Basic.ScrollBar.AlwaysOn }

            header: Item {
                width: ListView.view ? ListView.view.width : 0
                implicitHeight: headerColumn.implicitHeight + 18 + 16
                height: implicitHeight

                ColumnLayout {
                    id: headerColumn
                    x: 18
                    y: 18
                    width: parent.width - 36
                    spacing: 16

                    GlassCard {
                        id: capture
                        Layout.fillWidth: true
                        ColumnLayout {
                            width: capture.width - 32
                            spacing: 10
                            RowLayout {
                                spacing: 8
                                Symbol { name: "camera.metering.spot"; color: root.accent; size: 15 }
                                Text { text: root.texts.captureTitle; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 14; font.weight: Font.DemiBold }
                            }
                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 10
                                GlassTextField {
                                    objectName: "snapshotsPage.name"
                                    Layout.fillWidth: true
                                    placeholderText: root.texts.namePlaceholder
                                    text: page.snapshotName
                                    onTextEdited: page.snapshotName = text
                                }
                                // At most 260 wide, and the first to give way: the name's example
                                // placeholder keeps its room.
                                GlassTextField {
                                    objectName: "snapshotsPage.notes"
                                    Layout.fillWidth: true
                                    Layout.preferredWidth: 160
                                    Layout.maximumWidth: 260
                                    placeholderText: root.texts.notesPlaceholder
                                    text: page.snapshotNotes
                                    onTextEdited: page.snapshotNotes = text
                                }
                                PrimaryButton {
                                    objectName: "snapshotsPage.save"
                                    text: root.texts.saveSnapshot
                                    symbol: "plus.circle.fill"
                                    onClicked: page.saveSnapshot()
                                }
                            }
                        }
                    }

                    GlassCard {
                        id: baseline
                        Layout.fillWidth: true
                        RowLayout {
                            width: baseline.width - 32
                            spacing: 12
                            Symbol { name: "checkmark.shield.fill"; color: Tokens.success; size: 20 }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2
                                Text { text: root.texts.baselineTitle; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 14; font.weight: Font.DemiBold }
                                Text {
                                    objectName: "snapshotsPage.baselineCount"
                                    Layout.fillWidth: true
                                    text: root.texts.baselineCount
                                    textFormat: Text.PlainText
                                    color: Tokens.textSecondary
                                    font.pixelSize: 12
                                    wrapMode: Text.WordWrap
                                }
                            }
                            GlassButton {
                                objectName: "snapshotsPage.exportRollback"
                                text: root.texts.exportRollback
                                enabled: page.exportBaselineEnabled
                                onClicked: root.viewModel.snapshots.exportBaselineRollbackScriptToDisk()
                            }
                            GlassButton {
                                objectName: "snapshotsPage.restoreAll"
                                text: root.texts.restoreAll
                                enabled: page.restoreBaselineEnabled
                                onClicked: root.viewModel.snapshots.restoreAllToOriginalBaseline()
                            }
                        }
                    }
                }
            }

            footer: Item {
                width: ListView.view ? ListView.view.width : 0
                height: 4
            }

            delegate: Item {
                id: rowItem
                required property var row
                readonly property string kind: row.kind ?? ""
                readonly property bool cardTop: kind === "snapshotsCard" || kind === "historyCard"
                readonly property bool cardEnd: kind === "cardEnd"

                width: ListView.view.width
                // The end of a card leaves the gap to the next one below it.
                height: cardEnd ? root.cardPadding + 16 : body.height

                // This row's slice of its card.
                Item {
                    x: 18
                    width: parent.width - 36
                    height: rowItem.cardEnd ? root.cardPadding : parent.height
                    clip: rowItem.cardTop || rowItem.cardEnd
                    Rectangle {
                        visible: rowItem.cardTop || rowItem.cardEnd
                        y: rowItem.cardEnd ? -root.cardRadius : 0
                        width: parent.width
                        height: parent.height + root.cardRadius
                        radius: root.cardRadius
                        color: Tokens.surface1
                        border.color: Tokens.borderSubtle
                        border.width: 1
                    }
                    Rectangle {
                        visible: !rowItem.cardTop && !rowItem.cardEnd
                        anchors.fill: parent
                        color: Tokens.surface1
                        Rectangle { width: 1; height: parent.height; color: Tokens.borderSubtle }
                        Rectangle { x: parent.width - 1; width: 1; height: parent.height; color: Tokens.borderSubtle }
                    }
                }

                Loader {
                    id: body
                    x: 18 + root.cardPadding
                    width: parent.width - 36 - 2 * root.cardPadding
                    height: item ? item.implicitHeight : 0
                    sourceComponent: rowItem.kind === "snapshotsCard" ? snapshotsCard
                                   : rowItem.kind === "snapshot" ? snapshotRow
                                   : rowItem.kind === "historyCard" ? historyCard
                                   : rowItem.kind === "record" ? recordRow
                                   : null
                }

                Component {
                    id: snapshotsCard
                    ColumnLayout {
                        spacing: 10
                        Item { implicitHeight: root.cardPadding - 10 }
                        RowLayout {
                            spacing: 8
                            Symbol { name: "tray.full.fill"; size: 14 }
                            Text { objectName: "snapshotsPage.listTitle"; text: root.texts.listTitle; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 14; font.weight: Font.DemiBold }
                        }
                        Text {
                            objectName: "snapshotsPage.listEmpty"
                            visible: page.snapshotCount === 0
                            Layout.fillWidth: true
                            text: root.texts.listEmpty
                            textFormat: Text.PlainText
                            color: Tokens.textSecondary
                            font.pixelSize: 12
                            wrapMode: Text.WordWrap
                        }
                    }
                }

                Component {
                    id: snapshotRow
                    Item {
                        implicitHeight: snapshotBox.implicitHeight + 10
                        Rectangle {
                            id: snapshotBox
                            objectName: "snapshotsPage.row." + rowItem.row.name
                            y: 10
                            width: parent.width
                            implicitHeight: rowColumn.implicitHeight + 20
                            radius: 10
                            color: Tokens.surface1
                            ColumnLayout {
                                id: rowColumn
                                x: 10
                                y: 10
                                width: snapshotBox.width - 20
                                spacing: 6
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 6
                                    ColumnLayout {
                                        Layout.fillWidth: true
                                        spacing: 2
                                        Text { Layout.fillWidth: true; text: rowItem.row.name; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 14; font.weight: Font.DemiBold; elide: Text.ElideRight }
                                        // Time, keys and notes muted; the difference status in the
                                        // accent, or in the success colour when it matches.
                                        RowLayout {
                                            Layout.fillWidth: true
                                            spacing: 0
                                            Text {
                                                objectName: "snapshotsPage.row.detail"
                                                text: rowItem.row.detail
                                                textFormat: Text.PlainText
                                                color: Tokens.textMuted
                                                font.pixelSize: 11
                                            }
                                            Text {
                                                text: rowItem.row.status
                                                textFormat: Text.PlainText
                                                color: rowItem.row.matches ? Tokens.success : root.accent
                                                font.pixelSize: 11
                                            }
                                            Text {
                                                Layout.fillWidth: true
                                                text: rowItem.row.notes.length > 0 ? " " + rowItem.row.notes : ""
                                                textFormat: Text.PlainText
                                                color: Tokens.textMuted
                                                font.pixelSize: 11
                                                elide: Text.ElideRight
                                            }
                                        }
                                    }
                                    GlassButton {
                                        objectName: "snapshotsPage.diff"
                                        text: rowItem.row.toggleLabel
                                        font.pixelSize: 11
                                        onClicked: page.toggleDiff(rowItem.row.id)
                                    }
                                    PrimaryButton {
                                        objectName: "snapshotsPage.restore"
                                        text: root.texts.restore
                                        enabled: !root.viewModel.isBusy
                                        onClicked: root.viewModel.snapshots.restoreSnapshot(rowItem.row.id)
                                    }
                                    GlassButton {
                                        objectName: "snapshotsPage.export"
                                        text: root.texts.export
                                        onClicked: root.viewModel.snapshots.exportSnapshotToDisk(rowItem.row.id)
                                    }
                                    GlassButton {
                                        objectName: "snapshotsPage.delete"
                                        contentItem: Symbol { name: "trash"; color: Tokens.danger; size: 11 }
                                        Basic.ToolTip.text: root.texts.deleteHelp
                                        Basic.ToolTip.visible: hovered
                                        onClicked: root.viewModel.snapshots.deleteSnapshot(rowItem.row.id)
                                    }
                                }
                                ColumnLayout {
                                    visible: rowItem.row.expanded
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Text {
                                        text: rowItem.row.matches ? root.texts.matchesAll : rowItem.row.diffHeading
                                        textFormat: Text.PlainText
                                        color: rowItem.row.matches ? Tokens.success : Tokens.textMuted
                                        font.pixelSize: 11
                                        font.weight: Font.DemiBold
                                    }
                                    Repeater {
                                        model: rowItem.row.diffRows
                                        RowLayout {
                                            required property var modelData
                                            Layout.fillWidth: true
                                            Text { Layout.fillWidth: true; text: modelData.title; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 11; elide: Text.ElideRight }
                                            Text { text: modelData.values; textFormat: Text.PlainText; color: root.accent; font.pixelSize: 11; font.family: "DejaVu Sans Mono" }
                                        }
                                    }
                                    Text {
                                        visible: rowItem.row.overflowLine.length > 0
                                        text: rowItem.row.overflowLine
                                        textFormat: Text.PlainText
                                        color: Tokens.textMuted
                                        font.pixelSize: 11
                                    }
                                }
                            }
                        }
                    }
                }

                Component {
                    id: historyCard
                    ColumnLayout {
                        spacing: 6
                        Item { implicitHeight: root.cardPadding - 6 }
                        RowLayout {
                            Layout.fillWidth: true
                            Symbol { name: "list.bullet.rectangle"; size: 14 }
                            Text { Layout.fillWidth: true; text: root.texts.historyTitle; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 14; font.weight: Font.DemiBold }
                            GlassButton {
                                objectName: "snapshotsPage.clearHistory"
                                visible: page.historyCount > 0
                                text: root.texts.clearHistory
                                onClicked: root.viewModel.snapshots.clearHistory()
                            }
                        }
                        Text {
                            visible: page.historyCount === 0
                            text: root.texts.historyEmpty
                            textFormat: Text.PlainText
                            color: Tokens.textSecondary
                            font.pixelSize: 12
                        }
                    }
                }

                Component {
                    id: recordRow
                    Item {
                        implicitHeight: recordLine.implicitHeight + 6
                        RowLayout {
                            id: recordLine
                            y: 6
                            width: parent.width
                            spacing: 8
                            Text { Layout.preferredWidth: 68; text: rowItem.row.time; textFormat: Text.PlainText; color: Tokens.textMuted; font.pixelSize: 11; font.family: "DejaVu Sans Mono" }
                            Text { Layout.fillWidth: true; text: rowItem.row.title; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 12; font.weight: Font.Medium; elide: Text.ElideRight }
                            Text { text: rowItem.row.values; textFormat: Text.PlainText; color: root.accent; font.pixelSize: 11; font.weight: Font.DemiBold; font.family: "DejaVu Sans Mono" }
                            Rectangle {
                                implicitWidth: sourceText.implicitWidth + 12
                                implicitHeight: sourceText.implicitHeight + 4
                                radius: height / 2
                                color: Tokens.surface1
                                Text { id: sourceText; anchors.centerIn: parent; text: rowItem.row.source; textFormat: Text.PlainText; color: Tokens.textMuted; font.pixelSize: 10; font.family: "DejaVu Sans Mono" }
                            }
                            GlassButton {
                                objectName: "snapshotsPage.undo"
                                visible: rowItem.row.hasUndo
                                text: root.texts.undo
                                font.pixelSize: 11
                                enabled: !root.viewModel.isBusy
                                Basic.ToolTip.text: rowItem.row.undoHelp
                                Basic.ToolTip.visible: hovered
                                onClicked: root.viewModel.snapshots.undoHistoryRecord(rowItem.row.id)
                            }
                        }
                    }
                }
            }
        }
    }
}
