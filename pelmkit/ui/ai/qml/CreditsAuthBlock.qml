import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Pelm.AI

// The ways to connect the credits account: a browser sign-in, a device code and a pasted
// connection code. Connected, it folds into one "Switch Account" disclosure. It shows no error:
// the views that embed it show the store's last error.
ColumnLayout {
    id: block

    required property CreditsAccount account
    property color accentColor: Tokens.accentCyan
    property string language: ""
    // Kept for the embedding views; the layout is the same either way.
    property bool compact: false

    property bool showOtherOptions: false
    property bool showManualToken: false
    property string manualTokenInput: ""
    property bool showReconnectOptions: false
    property bool copiedCode: false

    readonly property var view: account.auth(lang.code, {
        "showOtherOptions": showOtherOptions,
        "showManualToken": showManualToken,
        "showReconnectOptions": showReconnectOptions,
        "copiedCode": copiedCode,
        "manualTokenInput": manualTokenInput
    }, account.revision)

    function saveManualToken() {
        const typed = block.manualTokenInput
        block.account.saveManualToken(typed, function (saved) {
            if (saved) {
                block.manualTokenInput = ""
                block.showManualToken = false
                block.showOtherOptions = false
                block.showReconnectOptions = false
            }
        })
    }

    spacing: 8

    ViewLanguage {
        id: lang
        override: block.language
    }

    DisclosureButton {
        objectName: "auth.switchAccount"
        visible: block.view.showsSwitchAccount
        open: block.showReconnectOptions
        text: lang.t("Switch Account", "Hesap Değiştir", lang.revision)
        onClicked: block.showReconnectOptions = !block.showReconnectOptions
    }

    ColumnLayout {
        objectName: "auth.buttons"
        Layout.fillWidth: true
        visible: block.view.showsAuthButtons
        spacing: 8

        PrimaryButton {
            objectName: "auth.browser"
            enabled: block.view.browserButtonEnabled
            opacity: enabled ? 1 : 0.55
            leftPadding: 32
            text: lang.t("Sign In via Browser ↗", "Tarayıcı Üzerinden Giriş Yap ↗", lang.revision)
            onClicked: block.account.startOneClickSignIn()

            Symbol {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: !block.view.browserShowsSpinner
                name: "safari"
                size: 13
                color: Qt.rgba(0, 0, 0, 0.9)
            }
            MiniSpinner {
                objectName: "auth.browserSpinner"
                color: Qt.rgba(0, 0, 0, 0.9)
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                visible: block.view.browserShowsSpinner
            }
        }

        RowLayout {
            objectName: "auth.progress"
            Layout.fillWidth: true
            visible: block.view.showsProgressRow
            spacing: 8

            MiniSpinner {
                small: true
            }
            Text {
                objectName: "auth.progressText"
                Layout.fillWidth: true
                text: block.view.progressText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: Tokens.textSecondary
            }
            GlassButton {
                objectName: "auth.openBrowser"
                visible: block.view.openBrowserAddress.length > 0
                text: lang.t("Open Browser ↗", "Tarayıcıda Aç ↗", lang.revision)
                onClicked: block.account.openAddress(block.view.openBrowserAddress)
            }
            GlassButton {
                objectName: "auth.cancel"
                text: lang.t("Cancel", "İptal", lang.revision)
                onClicked: block.account.cancelPendingSignIn()
            }
        }

        RowLayout {
            objectName: "auth.device"
            visible: block.view.showsDeviceRow
            spacing: 8

            Rectangle {
                implicitWidth: userCode.implicitWidth + 20
                implicitHeight: userCode.implicitHeight + 10
                radius: 8
                color: Tokens.surface2

                Text {
                    id: userCode
                    objectName: "auth.userCode"
                    anchors.centerIn: parent
                    text: block.view.userCode
                    textFormat: Text.PlainText
                    font.family: "DejaVu Sans Mono"
                    font.pixelSize: 14
                    font.bold: true
                    color: block.accentColor
                }
            }
            GlassButton {
                objectName: "auth.copy"
                text: block.view.copyLabel
                onClicked: {
                    block.account.copyText(block.view.userCode)
                    block.copiedCode = true
                }
            }
            GlassButton {
                objectName: "auth.openVerification"
                visible: block.view.verificationAddress.length > 0
                text: lang.t("Open ↗", "Aç ↗", lang.revision)
                onClicked: block.account.openAddress(block.view.verificationAddress)
            }
        }

        DisclosureButton {
            objectName: "auth.otherOptions"
            open: block.showOtherOptions
            chevronSize: 9.5
            chevronColor: Tokens.textMuted
            text: lang.t("Other sign-in options (Device Code, Connection Code)",
                         "Diğer giriş yöntemleri (Cihaz Kodu, Bağlantı Kodu)", lang.revision)
            onClicked: block.showOtherOptions = !block.showOtherOptions
        }

        FlowLayout {
            Layout.fillWidth: true
            visible: block.showOtherOptions
            spacing: 7
            lineSpacing: 7

            GlassButton {
                objectName: "auth.deviceCode"
                enabled: block.view.deviceCodeEnabled
                opacity: enabled ? 1 : 0.55
                symbol: "qrcode"
                text: lang.t("Device Code", "Cihaz Koduyla Bağlan", lang.revision)
                onClicked: block.account.startDeviceSignIn()
            }
            GlassButton {
                objectName: "auth.connectionCode"
                active: block.showManualToken
                symbol: "key.fill"
                text: lang.t("Connection Code", "Bağlantı Kodu Gir", lang.revision)
                onClicked: block.showManualToken = !block.showManualToken
            }
        }

        RowLayout {
            objectName: "auth.manualRow"
            Layout.fillWidth: true
            visible: block.showOtherOptions && block.showManualToken
            spacing: 6

            GlassTextField {
                objectName: "auth.tokenField"
                Layout.fillWidth: true
                cornerRadius: 8
                horizontalPadding: 8
                verticalPadding: 6
                font.pixelSize: 13
                placeholderWraps: true
                echoMode: TextInput.Password
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                  | Qt.ImhNoAutoUppercase
                placeholderText: block.view.tokenPlaceholder
                text: block.manualTokenInput
                onTextEdited: block.manualTokenInput = text
            }
            PrimaryButton {
                objectName: "auth.save"
                enabled: block.view.saveEnabled
                opacity: enabled ? 1 : 0.55
                text: lang.t("Save", "Kaydet", lang.revision)
                onClicked: block.saveManualToken()
            }
        }
    }
}
