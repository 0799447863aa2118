import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Templates as T
import Pelm.Design
import Pelm.Views

// The version badge that opens the version-and-logs page in a sheet, optionally followed by
// the compact feedback button. The page is built anew each time the sheet opens.
Row {
    id: root

    property string appName
    property string shortVersion
    property string buildNumber
    property string language: "en"
    property int palette: 0
    property bool showBuild: false
    property bool showFeedbackButton: true
    readonly property alias badgeState: badgeState

    spacing: 5

    VersionBadgeState {
        id: badgeState
        shortVersion: root.shortVersion
        buildNumber: root.buildNumber
        showBuild: root.showBuild
        language: root.language
    }

    VersionBadge {
        id: badge
        objectName: "versionBadgeButton.badge"
        anchors.verticalCenter: parent.verticalCenter
        shortVersion: root.shortVersion
        buildNumber: root.buildNumber
        showBuild: root.showBuild
        Accessible.role: Accessible.Button
        Accessible.name: badgeState.tooltip
        Accessible.onPressAction: badgeState.present()
        MouseArea {
            id: badgeArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: badgeState.present()
        }
        Basic.ToolTip.visible: badgeArea.containsMouse
        Basic.ToolTip.text: badgeState.tooltip
    }

    FeedbackButton {
        anchors.verticalCenter: parent.verticalCenter
        visible: root.showFeedbackButton
        appName: root.appName
        shortVersion: root.shortVersion
        buildNumber: root.buildNumber
        language: root.language
    }

    Basic.Popup {
        id: sheet
        objectName: "versionBadgeButton.sheet"
        // Centred over the window, measured by the window itself: in a QQuickWidget neither
        // the window's content item nor its overlay is sure to carry the window's size.
        parent: T.Overlay.overlay
        modal: true
        visible: badgeState.isPresented
        onClosed: badgeState.dismiss()
        width: Math.max(720, root.Window.width * 0.8)
        height: Math.max(560, root.Window.height * 0.8)
        x: (root.Window.width - width) / 2
        y: (root.Window.height - height) / 2
        padding: 0
        background: Item {}
        contentItem: Loader {
            active: sheet.visible
            sourceComponent: VersionAndLogsView {
                appName: root.appName
                shortVersion: root.shortVersion
                buildNumber: root.buildNumber
                language: root.language
                palette: root.palette
                closable: true
                onCloseRequested: badgeState.dismiss()
            }
        }
    }
}
