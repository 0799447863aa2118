// The Studio window's root: the sidebar of pages and, beside it, the current page's tweaks with
// their live values. A plain layout over the view model until the Studio's own views replace it.
import QtQuick
import QtQuick.Layouts
import Pelm.Design

GroundBackground {
    id: root
    objectName: "studio.root"
    implicitWidth: 1220
    implicitHeight: 740
    palette: Tokens.DeepViolet

    readonly property color accent: Tokens.accentColor(Tokens.DeepViolet)

    // Holds the keyboard focus when the window opens, so no control shows a focus ring; Tab
    // moves on into the content.
    Item {
        id: focusSink
        objectName: "studio.focusSink"
        focus: true
        Keys.onTabPressed: sidebarList.forceActiveFocus()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            objectName: "studio.sidebar"
            Layout.preferredWidth: 250
            Layout.fillHeight: true
            color: Tokens.surface1
            border.color: Tokens.borderSubtle

            ColumnLayout {
                anchors.fill: parent
                anchors.topMargin: titlebarMetrics ? titlebarMetrics.sidebarTopClearance : 37
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 10

                Text {
                    objectName: "studio.brand"
                    text: "Dovrel"
                    color: Tokens.textPrimary
                    font.pixelSize: 22
                    font.bold: true
                }

                ListView {
                    id: sidebarList
                    objectName: "studio.sidebarList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 2
                    model: studioFrame.items
                    delegate: Rectangle {
                        required property var modelData
                        objectName: "studio.sidebar." + modelData.id
                        width: ListView.view.width
                        height: 30
                        radius: 6
                        color: viewModel.selectedDestination === modelData.id
                               ? Tokens.surface2 : "transparent"

                        Text {
                            anchors.left: parent.left
                            anchors.leftMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.title
                            textFormat: Text.PlainText
                            color: viewModel.selectedDestination === modelData.id
                                   ? root.accent : Tokens.textSecondary
                            font.pixelSize: 14
                        }
                        Text {
                            anchors.right: parent.right
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            visible: modelData.modifiedCount > 0
                            text: modelData.modifiedCount
                            color: Tokens.textMuted
                            font.pixelSize: 12
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: viewModel.selectedDestination = modelData.id
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.margins: 24
            spacing: 14

            RowLayout {
                Layout.fillWidth: true
                Text {
                    objectName: "studio.pageTitle"
                    Layout.fillWidth: true
                    text: studioFrame.selectedTitle
                    textFormat: Text.PlainText
                    color: Tokens.textPrimary
                    font.pixelSize: 26
                    font.bold: true
                }
                Text {
                    objectName: "studio.modifiedCount"
                    text: studioFrame.texts.modifiedCount
                    color: Tokens.textSecondary
                    font.pixelSize: 14
                }
            }

            Rectangle {
                objectName: "studio.linkedProfile"
                visible: studioLinks.linkedProfileID !== ""
                         && viewModel.selectedDestination === "profiles"
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                radius: 10
                color: Tokens.surface2
                border.color: root.accent

                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 12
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
                        enabled: !viewModel.isBusy
                        onClicked: studioLinks.applyLinkedProfile()
                    }
                    GlassButton {
                        objectName: "studio.linkedProfile.dismiss"
                        text: studioFrame.texts.dismiss
                        onClicked: studioLinks.dismissLinkedProfile()
                    }
                }
            }

            Text {
                objectName: "studio.pageNotBuilt"
                visible: !studioFrame.selectedListsTweaks
                Layout.fillWidth: true
                text: studioFrame.texts.pageNotBuilt
                color: Tokens.textMuted
                font.pixelSize: 15
            }

            Item {
                visible: !studioFrame.selectedListsTweaks
                Layout.fillHeight: true
            }

            Rectangle {
                visible: studioFrame.selectedListsTweaks
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: 12
                color: Tokens.surface1
                border.color: Tokens.borderSubtle

                ListView {
                    id: tweakList
                    objectName: "studio.tweakList"
                    anchors.fill: parent
                    anchors.margins: 8
                    clip: true
                    model: viewModel.filteredTweaks
                    delegate: Item {
                        required property string tweakId
                        required property string title
                        required property string value
                        required property bool isModified
                        objectName: "tweak." + tweakId
                        width: ListView.view.width
                        height: 34

                        Rectangle {
                            anchors.left: parent.left
                            anchors.leftMargin: 8
                            anchors.verticalCenter: parent.verticalCenter
                            width: 6
                            height: 6
                            radius: 3
                            color: isModified ? root.accent : "transparent"
                        }
                        Text {
                            anchors.left: parent.left
                            anchors.leftMargin: 22
                            anchors.right: valueText.left
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            text: title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Tokens.textPrimary
                            font.pixelSize: 14
                        }
                        Text {
                            id: valueText
                            objectName: "tweak." + tweakId + ".value"
                            anchors.right: parent.right
                            anchors.rightMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: Math.min(implicitWidth, 360)
                            horizontalAlignment: Text.AlignRight
                            text: value
                            textFormat: Text.PlainText
                            elide: Text.ElideLeft
                            color: isModified ? root.accent : Tokens.textSecondary
                            font.pixelSize: 13
                        }
                    }
                }
            }
        }
    }

    ToastBanner {
        objectName: "studio.toast"
        visible: viewModel.toastMessage !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        maximumWidth: root.width - 80
        message: viewModel.toastMessage
        isError: viewModel.toastIsError
    }
}
