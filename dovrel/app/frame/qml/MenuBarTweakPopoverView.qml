// The menu-bar item's popover: the count of modified tweaks, the services waiting for a
// restart, and the way into the Studio.
import QtQuick
import QtQuick.Layouts
import Pelm.Design

Rectangle {
    id: popover
    objectName: "popover.root"
    signal openStudioRequested()

    width: 316
    height: column.implicitHeight + 32
    radius: 12
    color: Tokens.groundStops(Tokens.DeepViolet)[1]
    border.color: Tokens.borderSubtle

    ColumnLayout {
        id: column
        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        Text {
            text: "Dovrel"
            color: Tokens.textPrimary
            font.pixelSize: 18
            font.bold: true
        }
        Text {
            objectName: "popover.modifiedCount"
            text: studioFrame.texts.modifiedCount
            color: Tokens.textSecondary
            font.pixelSize: 14
        }
        Repeater {
            model: viewModel.pendingRestartList
            delegate: Text {
                required property var modelData
                text: studioFrame.texts.restartPendingLead + modelData.name
                textFormat: Text.PlainText
                color: Tokens.warning
                font.pixelSize: 13
            }
        }
        RowLayout {
            Layout.fillWidth: true
            PrimaryButton {
                objectName: "popover.openStudio"
                Layout.fillWidth: true
                text: studioFrame.texts.openStudio
                onClicked: popover.openStudioRequested()
            }
            GlassButton {
                objectName: "popover.reload"
                text: studioFrame.texts.reload
                onClicked: viewModel.reloadAllLiveStates(true)
            }
        }
    }
}
