import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Dovrel.Pages

// The snapshots page: capture, the pre-change baseline, the saved snapshots with their
// differences from the live Mac, and the change history.
Item {
    id: root

    required property QtObject viewModel
    property color accent: Tokens.accentColor(Tokens.DeepViolet)
    readonly property var texts: page.texts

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

        Basic.ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth
            Basic.ScrollBar.vertical.policy: Basic.ScrollBar.AlwaysOn

            ColumnLayout {
                width: scroll.availableWidth - 36
                x: 18
                spacing: 16

                Item { implicitHeight: 2 }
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

                GlassCard {
                    id: listCard
                    Layout.fillWidth: true
                    ColumnLayout {
                        width: listCard.width - 32
                        spacing: 10
                        RowLayout {
                            spacing: 8
                            Symbol { name: "tray.full.fill"; size: 14 }
                            Text { text: root.texts.listTitle; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 14; font.weight: Font.DemiBold }
                        }
                        Text {
                            visible: page.snapshotRows.count === 0
                            Layout.fillWidth: true
                            text: root.texts.listEmpty
                            textFormat: Text.PlainText
                            color: Tokens.textSecondary
                            font.pixelSize: 12
                            wrapMode: Text.WordWrap
                        }
                        Repeater {
                            model: page.snapshotRows
                            Rectangle {
                                id: snapshotRow
                                required property var row
                                objectName: "snapshotsPage.row." + row.name
                                Layout.fillWidth: true
                                implicitHeight: rowColumn.implicitHeight + 20
                                radius: 10
                                color: Tokens.surface1
                                ColumnLayout {
                                    id: rowColumn
                                    x: 10
                                    y: 10
                                    width: snapshotRow.width - 20
                                    spacing: 6
                                    RowLayout {
                                        Layout.fillWidth: true
                                        spacing: 6
                                        ColumnLayout {
                                            Layout.fillWidth: true
                                            spacing: 2
                                            Text { Layout.fillWidth: true; text: snapshotRow.row.name; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 14; font.weight: Font.DemiBold; elide: Text.ElideRight }
                                            // Time, keys and notes muted; the difference status in the
                                            // accent, or in the success colour when it matches.
                                            RowLayout {
                                                Layout.fillWidth: true
                                                spacing: 0
                                                Text {
                                                    objectName: "snapshotsPage.row.detail"
                                                    text: snapshotRow.row.detail
                                                    textFormat: Text.PlainText
                                                    color: Tokens.textMuted
                                                    font.pixelSize: 11
                                                }
                                                Text {
                                                    text: snapshotRow.row.status
                                                    textFormat: Text.PlainText
                                                    color: snapshotRow.row.matches ? Tokens.success : root.accent
                                                    font.pixelSize: 11
                                                }
                                                Text {
                                                    Layout.fillWidth: true
                                                    text: snapshotRow.row.notes.length > 0 ? " " + snapshotRow.row.notes : ""
                                                    textFormat: Text.PlainText
                                                    color: Tokens.textMuted
                                                    font.pixelSize: 11
                                                    elide: Text.ElideRight
                                                }
                                            }
                                        }
                                        GlassButton {
                                            objectName: "snapshotsPage.diff"
                                            text: snapshotRow.row.toggleLabel
                                            font.pixelSize: 11
                                            onClicked: page.toggleDiff(snapshotRow.row.id)
                                        }
                                        PrimaryButton {
                                            objectName: "snapshotsPage.restore"
                                            text: root.texts.restore
                                            enabled: !root.viewModel.isBusy
                                            onClicked: root.viewModel.snapshots.restoreSnapshot(snapshotRow.row.id)
                                        }
                                        GlassButton {
                                            objectName: "snapshotsPage.export"
                                            text: root.texts.export
                                            onClicked: root.viewModel.snapshots.exportSnapshotToDisk(snapshotRow.row.id)
                                        }
                                        GlassButton {
                                            objectName: "snapshotsPage.delete"
                                            contentItem: Symbol { name: "trash"; color: Tokens.danger; size: 11 }
                                            Basic.ToolTip.text: root.texts.deleteHelp
                                            Basic.ToolTip.visible: hovered
                                            onClicked: root.viewModel.snapshots.deleteSnapshot(snapshotRow.row.id)
                                        }
                                    }
                                    ColumnLayout {
                                        visible: snapshotRow.row.expanded
                                        Layout.fillWidth: true
                                        spacing: 2
                                        Text {
                                            text: snapshotRow.row.matches ? root.texts.matchesAll : snapshotRow.row.diffHeading
                                            textFormat: Text.PlainText
                                            color: snapshotRow.row.matches ? Tokens.success : Tokens.textMuted
                                            font.pixelSize: 11
                                            font.weight: Font.DemiBold
                                        }
                                        Repeater {
                                            model: snapshotRow.row.expanded ? snapshotRow.row.diffRows : []
                                            RowLayout {
                                                required property var modelData
                                                Layout.fillWidth: true
                                                Text { Layout.fillWidth: true; text: modelData.title; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 11; elide: Text.ElideRight }
                                                Text { text: modelData.values; textFormat: Text.PlainText; color: root.accent; font.pixelSize: 11; font.family: "DejaVu Sans Mono" }
                                            }
                                        }
                                        Text {
                                            visible: snapshotRow.row.overflowLine.length > 0
                                            text: snapshotRow.row.overflowLine
                                            textFormat: Text.PlainText
                                            color: Tokens.textMuted
                                            font.pixelSize: 11
                                        }
                                    }
                                }
                            }
                        }
                    }
                }

                GlassCard {
                    id: historyCard
                    Layout.fillWidth: true
                    ColumnLayout {
                        width: historyCard.width - 32
                        spacing: 6
                        RowLayout {
                            Layout.fillWidth: true
                            Symbol { name: "list.bullet.rectangle"; size: 14 }
                            Text { Layout.fillWidth: true; text: root.texts.historyTitle; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 14; font.weight: Font.DemiBold }
                            GlassButton {
                                objectName: "snapshotsPage.clearHistory"
                                visible: page.historyRows.count > 0
                                text: root.texts.clearHistory
                                onClicked: root.viewModel.snapshots.clearHistory()
                            }
                        }
                        Text {
                            visible: page.historyRows.count === 0
                            text: root.texts.historyEmpty
                            textFormat: Text.PlainText
                            color: Tokens.textSecondary
                            font.pixelSize: 12
                        }
                        Repeater {
                            model: page.historyRows
                            RowLayout {
                                id: historyRow
                                required property var row
                                Layout.fillWidth: true
                                spacing: 8
                                Text { Layout.preferredWidth: 68; text: historyRow.row.time; textFormat: Text.PlainText; color: Tokens.textMuted; font.pixelSize: 11; font.family: "DejaVu Sans Mono" }
                                Text { Layout.fillWidth: true; text: historyRow.row.title; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 12; font.weight: Font.Medium; elide: Text.ElideRight }
                                Text { text: historyRow.row.values; textFormat: Text.PlainText; color: root.accent; font.pixelSize: 11; font.weight: Font.DemiBold; font.family: "DejaVu Sans Mono" }
                                Rectangle {
                                    implicitWidth: sourceText.implicitWidth + 12
                                    implicitHeight: sourceText.implicitHeight + 4
                                    radius: height / 2
                                    color: Tokens.surface1
                                    Text { id: sourceText; anchors.centerIn: parent; text: historyRow.row.source; textFormat: Text.PlainText; color: Tokens.textMuted; font.pixelSize: 10; font.family: "DejaVu Sans Mono" }
                                }
                                GlassButton {
                                    visible: historyRow.row.hasUndo
                                    text: root.texts.undo
                                    font.pixelSize: 11
                                    enabled: !root.viewModel.isBusy
                                    Basic.ToolTip.text: historyRow.row.undoHelp
                                    Basic.ToolTip.visible: hovered
                                    onClicked: root.viewModel.snapshots.undoHistoryRecord(historyRow.row.id)
                                }
                            }
                        }
                    }
                }
                Item { implicitHeight: 4 }
            }
        }
    }
}
