// The Studio window's root: the sidebar and, beside it, the detail column with the banners and
// the selected page; the toast floats above everything. Reads the `viewModel` the frame sets.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Dovrel.Views

GroundBackground {
    id: root
    objectName: "studio.root"
    implicitWidth: 1220
    implicitHeight: 740
    palette: Tokens.DeepViolet

    readonly property QtObject vm: viewModel
    readonly property color accent: Tokens.accentColor(Tokens.DeepViolet)
    readonly property var texts: presenter.texts

    function faded(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    StudioRootPresenter {
        id: presenter
        viewModel: root.vm
    }

    // Holds the keyboard focus when the window opens, so no control shows a focus ring.
    Item {
        objectName: "studio.focusSink"
        focus: true
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        TweakSidebarView {
            objectName: "studio.sidebar"
            Layout.preferredWidth: 248
            Layout.fillHeight: true
            viewModel: root.vm
            accent: root.accent
        }
        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: Tokens.borderSubtle
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            QuickModeBarView {
                objectName: "studio.quickModes"
                Layout.fillWidth: true
                viewModel: root.vm
            }
            Divider {}

            // Values the engine could not read: how many, why, and a reload. Built as the Full
            // Disk Access banner below.
            Rectangle {
                objectName: "studio.unreadBanner"
                visible: root.vm.unreadTweakCount > 0
                Layout.fillWidth: true
                implicitHeight: Math.max(unreadText.implicitHeight, unreadButtons.implicitHeight) + 20
                color: root.faded(Tokens.warning, 0.16)
                Symbol {
                    id: unreadSymbol
                    x: 18
                    anchors.verticalCenter: parent.verticalCenter
                    name: "exclamationmark.triangle.fill"
                    size: 16
                    color: Tokens.warning
                }
                Column {
                    id: unreadText
                    anchors.left: unreadSymbol.right
                    anchors.leftMargin: 12
                    anchors.right: unreadButtons.left
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    Text {
                        objectName: "studio.unreadBanner.title"
                        width: parent.width
                        text: root.texts.unreadTitle ?? ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Tokens.textPrimary
                        font.pointSize: 12.5 * 0.75
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "studio.unreadBanner.explanation"
                        width: parent.width
                        text: root.texts.unreadExplanation ?? ""
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: Tokens.textSecondary
                        font.pixelSize: 11
                    }
                }
                Row {
                    id: unreadButtons
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    GlassButton {
                        objectName: "studio.unreadBanner.reload"
                        enabled: !root.vm.isLoading
                        text: "↻ " + (root.texts.reload ?? "")
                        font.pixelSize: 12
                        onClicked: root.vm.reloadAllLiveStates(true)
                    }
                }
            }
            Divider {
                visible: root.vm.unreadTweakCount > 0
            }

            // The Full Disk Access banner. Plain anchors, not layouts: the explanation wraps,
            // and a layout would size the row by its unwrapped width.
            Rectangle {
                objectName: "studio.fdaBanner"
                visible: root.vm.fullDiskAccess.fdaBlockedDomains.length > 0
                Layout.fillWidth: true
                implicitHeight: Math.max(fdaText.implicitHeight, fdaButtons.implicitHeight) + 20
                color: root.faded(root.accent, 0.16)
                Symbol {
                    id: fdaSymbol
                    x: 18
                    anchors.verticalCenter: parent.verticalCenter
                    name: "lock.shield.fill"
                    size: 16
                    color: root.accent
                }
                Column {
                    id: fdaText
                    anchors.left: fdaSymbol.right
                    anchors.leftMargin: 12
                    anchors.right: fdaButtons.left
                    anchors.rightMargin: 20
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 3
                    Text {
                        objectName: "studio.fdaBanner.title"
                        width: parent.width
                        text: root.texts.fdaTitle ?? ""
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Tokens.textPrimary
                        font.pointSize: 12.5 * 0.75
                        font.weight: Font.DemiBold
                    }
                    Text {
                        width: parent.width
                        text: root.texts.fdaExplanation ?? ""
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: Tokens.textSecondary
                        font.pixelSize: 11
                    }
                }
                Row {
                    id: fdaButtons
                    anchors.right: parent.right
                    anchors.rightMargin: 18
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 12
                    PrimaryButton {
                        objectName: "studio.fdaBanner.open"
                        text: root.texts.fullDiskAccess ?? ""
                        font.pixelSize: 12
                        onClicked: root.vm.fullDiskAccess.openFullDiskAccessSettings()
                    }
                    GlassButton {
                        objectName: "studio.fdaBanner.relaunch"
                        text: root.texts.relaunch ?? ""
                        font.pixelSize: 12
                        onClicked: root.vm.fullDiskAccess.relaunchAppForPermissions()
                    }
                    GlassButton {
                        objectName: "studio.fdaBanner.dismiss"
                        property string helpText: root.texts.dismiss ?? ""
                        height: parent.height
                        contentItem: Symbol {
                            name: "xmark"
                            size: 11
                            color: Tokens.textPrimary
                        }
                        Basic.ToolTip.visible: hovered
                        Basic.ToolTip.text: helpText
                        onClicked: root.vm.fullDiskAccess.dismissFullDiskAccessBanner()
                    }
                }
            }
            Divider {
                visible: root.vm.fullDiskAccess.fdaBlockedDomains.length > 0
            }

            // The pending-restart banner.
            Rectangle {
                objectName: "studio.restartBanner"
                visible: root.vm.catalog.pendingRestartList.length > 0
                Layout.fillWidth: true
                implicitHeight: restartRow.implicitHeight + 20
                color: root.faded(Tokens.warning, 0.16)
                RowLayout {
                    id: restartRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 18
                    anchors.rightMargin: 18
                    spacing: 12
                    Symbol {
                        name: "arrow.triangle.2.circlepath.circle.fill"
                        size: 16
                        color: Tokens.warning
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "studio.restartBanner.title"
                            Layout.fillWidth: true
                            text: root.texts.restartTitle ?? ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Tokens.textPrimary
                            font.pointSize: 12.5 * 0.75
                            font.weight: Font.DemiBold
                        }
                        Text {
                            objectName: "studio.restartBanner.detail"
                            Layout.fillWidth: true
                            text: root.texts.restartDetail ?? ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Tokens.textSecondary
                            font.pixelSize: 11
                        }
                    }
                    GlassButton {
                        objectName: "studio.restartBanner.later"
                        text: root.texts.later ?? ""
                        font.pixelSize: 12
                        onClicked: root.vm.catalog.dismissPendingRestarts()
                    }
                    PrimaryButton {
                        objectName: "studio.restartBanner.apply"
                        enabled: !root.vm.isBusy
                        opacity: enabled ? 1 : 0.5
                        text: "↻ " + (root.texts.applyRestart ?? "")
                        font.pixelSize: 12
                        onClicked: root.vm.catalog.restartPendingServices()
                    }
                }
            }
            Divider {
                visible: root.vm.catalog.pendingRestartList.length > 0
            }

            // The page: the catalog for categories, all, favourites and modified. It stays in
            // place while the user moves among those, so its card drafts survive the move.
            TweakCatalogListView {
                objectName: "studio.catalogPage"
                visible: presenter.showsCatalog
                Layout.fillWidth: true
                Layout.fillHeight: true
                viewModel: root.vm
                accent: root.accent
            }
            // A dovrel://profile/<id> address only offers its profile: applying is the user's click.
            Rectangle {
                objectName: "studio.linkedProfile"
                visible: studioLinks.linkedProfileID !== ""
                         && root.vm.catalog.selectedDestination === "profiles"
                Layout.fillWidth: true
                implicitHeight: 56
                color: root.faded(root.accent, 0.16)
                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: 18
                    anchors.rightMargin: 18
                    spacing: 12
                    Text {
                        Layout.fillWidth: true
                        text: studioFrame.texts.linkedProfileLead + studioLinks.linkedProfileName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: Tokens.textPrimary
                        font.pixelSize: 14
                    }
                    PrimaryButton {
                        objectName: "studio.linkedProfile.apply"
                        text: studioFrame.texts.apply
                        enabled: !root.vm.isBusy
                        onClicked: studioLinks.applyLinkedProfile()
                    }
                    GlassButton {
                        objectName: "studio.linkedProfile.dismiss"
                        text: studioFrame.texts.dismiss
                        onClicked: studioLinks.dismissLinkedProfile()
                    }
                }
            }
            // Every other page is made anew when it is chosen and dropped when another is, so
            // it starts from its own initial state each time. Pages load by address on first
            // show: naming them here would compile all of them when the window opens.
            Loader {
                id: page
                objectName: "studio.page"
                readonly property string destination: visible ? root.vm.catalog.selectedDestination : ""
                readonly property var files: ({
                    profiles: "../Pages/ProfilesPage.qml",
                    snapshots: "../Pages/SnapshotsPage.qml",
                    audit: "../Pages/AuditPage.qml",
                    perApp: "../Pages/PerAppPage.qml",
                    systemApps: "../Pages/CompanionsPage.qml",
                    wifiQR: "../Pages/WiFiQRPage.qml",
                    versionAndLogs: "VersionAndLogsPage.qml"
                })
                visible: !presenter.showsCatalog
                Layout.fillWidth: true
                Layout.fillHeight: true
                onDestinationChanged: show(destination)
                Component.onCompleted: show(destination)

                function show(destination) {
                    const file = files[destination]
                    if (destination === "") {
                        sourceComponent = null
                    } else if (file === undefined) {
                        sourceComponent = pageNotBuilt
                    } else {
                        setSource(Qt.resolvedUrl(file), destination === "versionAndLogs"
                                  ? { viewModel: root.vm }
                                  : { viewModel: root.vm, accent: root.accent })
                    }
                }
            }
            Component {
                id: pageNotBuilt
                Text {
                    objectName: "studio.pageNotBuilt"
                    leftPadding: 24
                    topPadding: 24
                    text: studioFrame.selectedTitle
                    textFormat: Text.PlainText
                    color: Tokens.textMuted
                    font.pixelSize: 15
                }
            }
        }
    }

    ToastBanner {
        id: toast
        objectName: "studio.toast"
        property string shownMessage: ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.vm.toastMessage !== "" ? 22 : -height
        opacity: root.vm.toastMessage !== "" ? 1 : 0
        visible: opacity > 0
        maximumWidth: root.width - 80
        // The leaving toast keeps its text while it slides out.
        message: root.vm.toastMessage !== "" ? root.vm.toastMessage : shownMessage
        isError: root.vm.toastIsError
        onMessageChanged: shownMessage = message
        Behavior on anchors.bottomMargin {
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }
        Behavior on opacity {
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }
    }
}
