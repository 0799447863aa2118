import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Pelm.Views

// The memory sibling's offload progress: the header with status, step badge, title, bytes,
// percentage and a Cancel or close button; the bar; the detail line; and in the full layout
// the four step pills. `cancelable` and `dismissable` say whether the host handles
// `cancelRequested` and `dismissRequested`.
Rectangle {
    id: root

    property var record: ({})
    property string language: "en"
    property bool compact: false
    property bool cancelable: false
    property bool dismissable: false
    readonly property alias bannerState: st

    signal cancelRequested
    signal dismissRequested

    implicitWidth: 560
    implicitHeight: column.implicitHeight + 2 * (compact ? 8 : 10)
    radius: compact ? 10 : 11
    color: Qt.rgba(st.accent.r, st.accent.g, st.accent.b, 0.12)
    border.color: Qt.rgba(st.accent.r, st.accent.g, st.accent.b, 0.4)
    border.width: 1

    OffloadProgressState {
        id: st
        record: root.record
        language: root.language
    }

    ColumnLayout {
        id: column
        x: root.compact ? 10 : 14
        y: root.compact ? 8 : 10
        width: root.width - 2 * x
        spacing: root.compact ? 6 : 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Spinner {
                objectName: "offload.spinner"
                visible: st.isRunning
                running: st.isRunning
                color: st.accent
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
            }
            Symbol {
                visible: !st.isRunning
                name: "checkmark.seal.fill"
                size: root.compact ? 12 : 14
                color: Tokens.success
            }
            Rectangle {
                implicitWidth: badge.implicitWidth + 12
                implicitHeight: badge.implicitHeight + 4
                radius: height / 2
                color: Qt.rgba(st.accent.r, st.accent.g, st.accent.b, 0.24)
                Text {
                    id: badge
                    objectName: "offload.badge"
                    anchors.centerIn: parent
                    text: st.badgeText
                    color: st.accent
                    font.pixelSize: root.compact ? 9 : 9.5
                    font.bold: true
                    font.family: "monospace"
                    textFormat: Text.PlainText
                }
            }
            Text {
                Layout.fillWidth: true
                Layout.minimumWidth: 4
                text: st.title
                elide: Text.ElideRight
                color: Tokens.textPrimary
                font.pixelSize: root.compact ? 11 : 12.5
                font.weight: Font.DemiBold
                textFormat: Text.PlainText
            }
            Text {
                visible: st.byteText.length > 0
                text: st.byteText
                color: Tokens.textSecondary
                font.pixelSize: root.compact ? 9.5 : 10.5
                font.weight: Font.DemiBold
                font.family: "monospace"
                textFormat: Text.PlainText
            }
            Text {
                objectName: "offload.percent"
                text: st.percentText
                color: st.accent
                font.pixelSize: root.compact ? 10.5 : 11.5
                font.bold: true
                font.family: "monospace"
                textFormat: Text.PlainText
            }
            GlassButton {
                objectName: "offload.cancel"
                visible: st.isRunning && root.cancelable
                font.pixelSize: root.compact ? 9.5 : 10.5
                text: ViewText.pick("Cancel", "İptal", root.language)
                onClicked: root.cancelRequested()
            }
            Symbol {
                objectName: "offload.dismiss"
                visible: !st.isRunning && root.dismissable
                name: "xmark"
                size: 9.5
                color: Tokens.textMuted
                MouseArea {
                    anchors.fill: parent
                    onClicked: root.dismissRequested()
                }
            }
        }

        Item {
            Layout.fillWidth: true
            implicitHeight: root.compact ? 5 : 7
            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Qt.rgba(1, 1, 1, 0.1)
            }
            Rectangle {
                objectName: "offload.fill"
                height: parent.height
                width: st.fillFraction > 0 ? Math.max(6, st.fillFraction * parent.width) : 0
                radius: height / 2
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    GradientStop { position: 0; color: Qt.rgba(st.accent.r, st.accent.g, st.accent.b, 0.75) }
                    GradientStop { position: 1; color: st.accent }
                }
            }
        }

        Text {
            visible: st.detail.length > 0
            Layout.fillWidth: true
            text: st.detail
            elide: Text.ElideRight
            wrapMode: Text.Wrap
            maximumLineCount: root.compact ? 2 : 1
            color: Tokens.textSecondary
            font.pixelSize: root.compact ? 9.5 : 10.5
            font.family: "monospace"
            textFormat: Text.PlainText
        }

        GridLayout {
            visible: !root.compact
            Layout.fillWidth: true
            columns: Math.max(1, Math.floor((width + 6) / (135 + 6)))
            rowSpacing: 6
            columnSpacing: 6
            Repeater {
                model: st.pills
                delegate: Rectangle {
                    required property var modelData
                    Layout.fillWidth: true
                    implicitHeight: pillRow.implicitHeight + 6
                    radius: height / 2
                    color: Qt.rgba(modelData.color.r, modelData.color.g, modelData.color.b, modelData.fillOpacity)
                    Row {
                        id: pillRow
                        anchors.centerIn: parent
                        spacing: 4
                        Symbol {
                            name: modelData.symbol
                            size: 9.5
                            color: modelData.color
                        }
                        Text {
                            text: modelData.title
                            color: modelData.color
                            font.pixelSize: 10
                            font.weight: modelData.bold ? Font.DemiBold : Font.Normal
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
        }
    }
}
