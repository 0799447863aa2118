import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Dovrel.Pages

// The Wi-Fi QR page: the network form (kept by the view model, in memory only), the payload
// preview with the password masked, and the QR code with its save and copy actions.
Item {
    id: root

    required property QtObject viewModel
    property color accent: Tokens.accentColor(Tokens.DeepViolet)
    readonly property var texts: page.texts

    objectName: "wifiQRPage"

    WiFiQRPageModel {
        id: page
        objectName: "wifiQRPage.model"
        viewModel: root.viewModel
    }

    component Caption: Text {
        textFormat: Text.PlainText
        color: Tokens.textSecondary
        font.pixelSize: 12
        font.weight: Font.DemiBold
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PageHeader {
            Layout.fillWidth: true
            title: root.texts.title
            subtitle: root.texts.subtitle
        }

        Basic.ScrollView {
            id: scroll
            Layout.fillWidth: true
            Layout.fillHeight: true
            contentWidth: availableWidth

            RowLayout {
                width: scroll.availableWidth - 36
                x: 18
                y: 18
                spacing: 18

                GlassCard {
                    id: form
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    ColumnLayout {
                        width: form.width - 32
                        spacing: 10
                        RowLayout {
                            spacing: 8
                            Symbol { name: "wifi"; color: root.accent; size: 15 }
                            Text { text: root.texts.credentials; textFormat: Text.PlainText; color: root.accent; font.pixelSize: 14; font.weight: Font.DemiBold }
                        }
                        Caption { text: root.texts.ssidCaption }
                        GlassTextField {
                            objectName: "wifiQRPage.ssid"
                            Layout.fillWidth: true
                            placeholderText: root.texts.ssidPlaceholder
                            text: root.viewModel.wifi.wifiSSID
                            onTextEdited: root.viewModel.wifi.wifiSSID = text
                        }
                        Caption { text: root.texts.securityCaption }
                        // One segmented control across the card: the chosen segment filled with
                        // the page accent under dark text, the others quiet on a dark track, so
                        // the choice reads at a glance on the violet ground. A label too long
                        // for its share of a narrow card wraps.
                        Rectangle {
                            objectName: "wifiQRPage.security"
                            Layout.fillWidth: true
                            implicitHeight: segments.implicitHeight + 6
                            radius: 9
                            color: Qt.rgba(0, 0, 0, 0.25)
                            border.color: Tokens.borderSubtle
                            border.width: 1
                            RowLayout {
                                id: segments
                                anchors.fill: parent
                                anchors.margins: 3
                                spacing: 2
                                Repeater {
                                    model: page.securityChoices
                                    Basic.AbstractButton {
                                        id: segment
                                        required property var modelData
                                        readonly property bool chosen: root.viewModel.wifi.wifiSecurity === modelData.id
                                        objectName: "wifiQRPage.security." + modelData.id
                                        Layout.fillWidth: true
                                        Layout.fillHeight: true
                                        Layout.preferredWidth: implicitWidth
                                        leftPadding: 7
                                        rightPadding: 7
                                        topPadding: 5
                                        bottomPadding: 5
                                        hoverEnabled: true
                                        contentItem: Text {
                                            objectName: "wifiQRPage.security.label"
                                            text: segment.modelData.title
                                            textFormat: Text.PlainText
                                            wrapMode: Text.WordWrap
                                            horizontalAlignment: Text.AlignHCenter
                                            verticalAlignment: Text.AlignVCenter
                                            color: segment.chosen ? Qt.rgba(0, 0, 0, 0.88) : Tokens.textSecondary
                                            font.pointSize: 11.5 * 0.75
                                            font.weight: segment.chosen ? Font.DemiBold : Font.Medium
                                        }
                                        background: Rectangle {
                                            objectName: "wifiQRPage.security.fill"
                                            radius: 7
                                            color: segment.chosen ? root.accent
                                                 : segment.hovered ? Tokens.surface1 : "transparent"
                                        }
                                        onClicked: root.viewModel.wifi.wifiSecurity = segment.modelData.id
                                    }
                                }
                            }
                        }
                        RowLayout {
                            visible: root.viewModel.wifi.wifiSecurity !== "nopass"
                            Layout.fillWidth: true
                            Caption { Layout.fillWidth: true; text: root.texts.passwordCaption }
                            Basic.Button {
                                objectName: "wifiQRPage.showHide"
                                flat: true
                                background: Item {}
                                contentItem: RowLayout {
                                    spacing: 4
                                    Symbol { name: root.texts.showHideSymbol; color: root.accent; size: 11 }
                                    Text { text: root.texts.showHide; textFormat: Text.PlainText; color: root.accent; font.pixelSize: 11 }
                                }
                                onClicked: root.viewModel.wifi.wifiShowPassword = !root.viewModel.wifi.wifiShowPassword
                            }
                        }
                        GlassTextField {
                            objectName: "wifiQRPage.password"
                            visible: root.viewModel.wifi.wifiSecurity !== "nopass"
                            Layout.fillWidth: true
                            placeholderText: root.texts.passwordPlaceholder
                            echoMode: root.viewModel.wifi.wifiShowPassword ? TextInput.Normal : TextInput.Password
                            inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                            text: root.viewModel.wifi.wifiPassword
                            onTextEdited: root.viewModel.wifi.wifiPassword = text
                        }
                        RowLayout {
                            spacing: 8
                            ToggleSwitch {
                                objectName: "wifiQRPage.hidden"
                                tint: root.accent
                                checked: root.viewModel.wifi.wifiHidden
                                onToggled: root.viewModel.wifi.wifiHidden = checked
                            }
                            Text {
                                text: root.texts.hidden
                                textFormat: Text.PlainText
                                color: Tokens.textPrimary
                                font.pixelSize: 13
                            }
                        }
                        Divider {}
                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 8
                            Symbol { Layout.alignment: Qt.AlignTop; name: "lock.shield.fill"; color: Tokens.success; size: 14 }
                            Text { Layout.fillWidth: true; text: root.texts.privacy; textFormat: Text.PlainText; color: Tokens.textSecondary; font.pixelSize: 11; wrapMode: Text.WordWrap }
                        }
                        Text {
                            visible: page.previewText.length > 0
                            text: root.texts.payloadCaption
                            textFormat: Text.PlainText
                            color: Tokens.textMuted
                            font.pixelSize: 11
                            font.weight: Font.DemiBold
                        }
                        Rectangle {
                            visible: page.previewText.length > 0
                            Layout.fillWidth: true
                            implicitHeight: preview.implicitHeight + 16
                            radius: 8
                            color: Qt.rgba(0, 0, 0, 0.25)
                            TextEdit {
                                id: preview
                                objectName: "wifiQRPage.preview"
                                x: 8
                                y: 8
                                width: parent.width - 16
                                text: page.previewText
                                textFormat: TextEdit.PlainText
                                readOnly: true
                                selectByMouse: true
                                wrapMode: TextEdit.WrapAnywhere
                                color: Tokens.textSecondary
                                font.pixelSize: 11
                                font.family: "DejaVu Sans Mono"
                            }
                        }
                    }
                }

                GlassCard {
                    id: qrCard
                    Layout.preferredWidth: 330
                    Layout.alignment: Qt.AlignTop
                    ColumnLayout {
                        width: qrCard.width - 32
                        spacing: 12
                        Rectangle {
                            id: qrBoard
                            visible: page.qrPayload.length > 0
                            Layout.alignment: Qt.AlignHCenter
                            implicitWidth: 268
                            implicitHeight: 268
                            radius: 14
                            color: "white"
                            // Black at 28 %, blurred 12, 4 below the board.
                            SoftShadow {
                                objectName: "wifiQRPage.shadow"
                                x: -blurRadius
                                y: -blurRadius + 4
                                z: -1
                                width: qrBoard.width + 2 * blurRadius
                                height: qrBoard.height + 2 * blurRadius
                                color: Qt.rgba(0, 0, 0, 0.28)
                                cornerRadius: qrBoard.radius
                                blurRadius: 12
                            }
                            QrCodeItem {
                                objectName: "wifiQRPage.qr"
                                anchors.centerIn: parent
                                width: 240
                                height: 240
                                payload: page.qrPayload
                            }
                        }
                        Text {
                            visible: page.qrPayload.length > 0
                            Layout.alignment: Qt.AlignHCenter
                            text: root.viewModel.wifi.wifiSSID
                            textFormat: Text.PlainText
                            color: Tokens.textPrimary
                            font.pixelSize: 14
                            font.bold: true
                        }
                        Text {
                            visible: page.qrPayload.length > 0
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: root.texts.hint
                            textFormat: Text.PlainText
                            color: Tokens.textSecondary
                            font.pixelSize: 11
                            wrapMode: Text.WordWrap
                        }
                        RowLayout {
                            visible: page.qrPayload.length > 0
                            Layout.alignment: Qt.AlignHCenter
                            PrimaryButton {
                                objectName: "wifiQRPage.save"
                                text: root.texts.savePNG
                                onClicked: root.viewModel.wifi.saveWiFiQRAsPNG()
                            }
                            GlassButton {
                                objectName: "wifiQRPage.copy"
                                text: root.texts.copy
                                onClicked: page.copyPayload()
                            }
                        }
                        Rectangle {
                            visible: page.qrPayload.length === 0
                            Layout.alignment: Qt.AlignHCenter
                            implicitWidth: 268
                            implicitHeight: 268
                            radius: 14
                            color: Tokens.surface1
                            ColumnLayout {
                                anchors.centerIn: parent
                                width: parent.width - 32
                                spacing: 10
                                Symbol { Layout.alignment: Qt.AlignHCenter; name: "qrcode.viewfinder"; color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.65); size: 46 }
                                Text {
                                    objectName: "wifiQRPage.placeholder"
                                    Layout.fillWidth: true
                                    horizontalAlignment: Text.AlignHCenter
                                    text: page.placeholderText
                                    textFormat: Text.PlainText
                                    color: Tokens.textSecondary
                                    font.pixelSize: 13
                                    font.weight: Font.Medium
                                    wrapMode: Text.WordWrap
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
