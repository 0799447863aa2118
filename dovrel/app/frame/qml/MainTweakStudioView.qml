// The Studio window's root: the sidebar of pages and, beside it, the current page's tweaks with
// their live values. A plain layout over the view model until the Studio's own views replace it.
import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts

Rectangle {
    id: root
    objectName: "studio.root"
    implicitWidth: 1220
    implicitHeight: 740
    gradient: Gradient {
        GradientStop { position: 0.0; color: studioTokens.groundTop }
        GradientStop { position: 0.5; color: studioTokens.groundMiddle }
        GradientStop { position: 1.0; color: studioTokens.groundBottom }
    }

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
            color: studioTokens.surface1
            border.color: studioTokens.borderSubtle

            ColumnLayout {
                anchors.fill: parent
                anchors.topMargin: titlebarMetrics ? titlebarMetrics.sidebarTopClearance : 37
                anchors.leftMargin: 12
                anchors.rightMargin: 12
                spacing: 10

                Text {
                    objectName: "studio.brand"
                    text: "Dovrel"
                    color: studioTokens.textPrimary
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
                    model: studioSidebar.items
                    delegate: Rectangle {
                        required property var modelData
                        objectName: "studio.sidebar." + modelData.id
                        width: ListView.view.width
                        height: 30
                        radius: 6
                        color: viewModel.selectedDestination === modelData.id
                               ? studioTokens.surface2 : "transparent"

                        Text {
                            anchors.left: parent.left
                            anchors.leftMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            text: modelData.title
                            textFormat: Text.PlainText
                            color: viewModel.selectedDestination === modelData.id
                                   ? studioTokens.accent : studioTokens.textSecondary
                            font.pixelSize: 14
                        }
                        Text {
                            anchors.right: parent.right
                            anchors.rightMargin: 10
                            anchors.verticalCenter: parent.verticalCenter
                            visible: modelData.modifiedCount > 0
                            text: modelData.modifiedCount
                            color: studioTokens.textMuted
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
                    text: studioSidebar.selectedTitle
                    textFormat: Text.PlainText
                    color: studioTokens.textPrimary
                    font.pixelSize: 26
                    font.bold: true
                }
                Text {
                    objectName: "studio.modifiedCount"
                    text: viewModel.language === "tr"
                          ? viewModel.modifiedTweakCount + " aktif ayar"
                          : viewModel.modifiedTweakCount + " modified tweaks"
                    color: studioTokens.textSecondary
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
                color: studioTokens.surface2
                border.color: studioTokens.accent

                RowLayout {
                    anchors.fill: parent
                    anchors.margins: 12
                    Text {
                        Layout.fillWidth: true
                        text: (viewModel.language === "tr"
                               ? "Bir bağlantı bu profili açtı: " : "A link opened this profile: ")
                              + studioLinks.linkedProfileName
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        color: studioTokens.textPrimary
                        font.pixelSize: 14
                    }
                    Button {
                        objectName: "studio.linkedProfile.apply"
                        text: viewModel.language === "tr" ? "Uygula" : "Apply"
                        enabled: !viewModel.isBusy
                        onClicked: studioLinks.applyLinkedProfile()
                    }
                    Button {
                        objectName: "studio.linkedProfile.dismiss"
                        text: viewModel.language === "tr" ? "Kapat" : "Dismiss"
                        onClicked: studioLinks.dismissLinkedProfile()
                    }
                }
            }

            Text {
                objectName: "studio.pageNotBuilt"
                visible: !studioSidebar.selectedListsTweaks
                Layout.fillWidth: true
                text: viewModel.language === "tr" ? "Bu sayfanın görünümü henüz hazır değil."
                                                  : "This page's view is not built yet."
                color: studioTokens.textMuted
                font.pixelSize: 15
            }

            Item {
                visible: !studioSidebar.selectedListsTweaks
                Layout.fillHeight: true
            }

            Rectangle {
                visible: studioSidebar.selectedListsTweaks
                Layout.fillWidth: true
                Layout.fillHeight: true
                radius: 12
                color: studioTokens.surface1
                border.color: studioTokens.borderSubtle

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
                            color: isModified ? studioTokens.accent : "transparent"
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
                            color: studioTokens.textPrimary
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
                            color: isModified ? studioTokens.accent : studioTokens.textSecondary
                            font.pixelSize: 13
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "studio.toast"
        visible: viewModel.toastMessage !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        width: Math.min(toastText.implicitWidth + 32, root.width - 80)
        height: 40
        radius: 10
        color: viewModel.toastIsError ? studioTokens.danger : studioTokens.surface2
        Text {
            id: toastText
            anchors.centerIn: parent
            width: parent.width - 32
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            text: viewModel.toastMessage
            textFormat: Text.PlainText
            color: studioTokens.textPrimary
            font.pixelSize: 14
        }
    }
}
