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
            text: viewModel.language === "tr"
                  ? viewModel.modifiedTweakCount + " aktif ayar"
                  : viewModel.modifiedTweakCount + " modified tweaks"
            color: Tokens.textSecondary
            font.pixelSize: 14
        }
        Repeater {
            model: viewModel.pendingRestartList
            delegate: Text {
                required property var modelData
                text: (viewModel.language === "tr" ? "Yeniden başlatma bekliyor: "
                                                   : "Restart pending: ") + modelData.name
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
                text: viewModel.language === "tr" ? "Stüdyoyu Aç" : "Open Studio"
                onClicked: popover.openStudioRequested()
            }
            GlassButton {
                objectName: "popover.reload"
                text: viewModel.language === "tr" ? "Yenile" : "Reload"
                onClicked: viewModel.reloadAllLiveStates(true)
            }
        }
    }
}
