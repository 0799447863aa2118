import QtQuick
import QtQuick.Layouts
import Pelm.Design
import Pelm.AI

// The credits account of the settings card: the balance and the account's buttons once signed
// in, the sign-in choices before; the app's spending caps and the last error below.
GlassCard {
    id: card

    required property AISettingsCardModel settings
    property color accentColor: Tokens.accentCyan
    property string language: ""

    readonly property int revision: settings.revision + lang.revision
    readonly property CreditsAccount account: settings.account
    readonly property var sections: settings.sections(revision)
    readonly property var wallet: account.wallet(lang.code, account.revision)

    objectName: "card.credits"
    padding: 16
    cornerRadius: 14

    ViewLanguage {
        id: lang
        override: card.language
    }

    ColumnLayout {
        width: parent.width
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Rectangle {
                implicitWidth: 9
                implicitHeight: 9
                radius: 4.5
                color: card.wallet.healthColor
            }
            Text {
                Layout.fillWidth: true
                text: lang.t("1. Fennimor Account (Easiest Way)",
                             "1. Fennimor Hesabı (En Kolay Yol)", lang.revision)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 14
                font.bold: true
                color: Tokens.textPrimary
            }
            GlassButton {
                objectName: "card.credits.refresh"
                visible: card.account.isSignedIn
                enabled: !card.account.isRefreshing
                leftPadding: 28
                text: lang.t("Refresh", "Yenile", lang.revision)
                onClicked: card.account.refresh()

                Symbol {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !card.account.isRefreshing
                    name: "arrow.clockwise"
                    size: 12
                    color: Tokens.textPrimary
                }
                MiniSpinner {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.account.isRefreshing
                }
            }
            Rectangle {
                objectName: "card.credits.notConnected"
                visible: !card.account.isSignedIn
                implicitWidth: notConnected.implicitWidth + 18
                implicitHeight: notConnected.implicitHeight + 6
                radius: height / 2
                color: Tokens.surface2

                Text {
                    id: notConnected
                    anchors.centerIn: parent
                    text: lang.t("Not connected", "Bağlı değil", lang.revision)
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: Font.Medium
                    color: Tokens.textSecondary
                }
            }
        }

        RowLayout {
            objectName: "card.credits.balanceRow"
            Layout.fillWidth: true
            visible: card.wallet.showsAccount
            spacing: 12

            // The balance and the address give way to the buttons: a long address is cut
            // in the middle as the wallet cuts it, a balance of many digits shrinks and then
            // is cut, and the buttons wrap down to one a line before anything leaves the card.
            ColumnLayout {
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                spacing: 3

                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Text {
                        objectName: "card.credits.balance"
                        Layout.alignment: Qt.AlignBaseline
                        Layout.fillWidth: true
                        Layout.minimumWidth: Math.min(implicitWidth, 120)
                        Layout.maximumWidth: implicitWidth
                        text: card.wallet.balanceText
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 13
                        elide: Text.ElideRight
                        font.pixelSize: 21
                        font.bold: true
                        color: Tokens.textPrimary
                    }
                    Text {
                        objectName: "card.credits.dollars"
                        Layout.alignment: Qt.AlignBaseline
                        Layout.fillWidth: true
                        Layout.minimumWidth: Math.min(implicitWidth, 56)
                        Layout.preferredWidth: Math.min(implicitWidth, 96)
                        Layout.maximumWidth: implicitWidth
                        text: card.wallet.dollarText
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: Tokens.textSecondary
                    }
                }
                Text {
                    objectName: "card.credits.email"
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    visible: card.wallet.email.length > 0
                    text: card.wallet.email
                    textFormat: Text.PlainText
                    maximumLineCount: 1
                    elide: Text.ElideMiddle
                    font.pixelSize: 12
                    color: Tokens.textSecondary
                }
            }
            FlowLayout {
                id: accountButtons
                // Two buttons a line in both languages, the rest of the row for the account.
                Layout.preferredWidth: 220
                Layout.minimumWidth: Math.max(topUpButton.implicitWidth,
                                              spendingButton.implicitWidth,
                                              signOutButton.implicitWidth)
                spacing: 6
                lineSpacing: 6

                PrimaryButton {
                    id: topUpButton
                    objectName: "card.credits.topUp"
                    text: lang.t("Top Up ↗", "Kredi Yükle ↗", lang.revision)
                    onClicked: card.account.openTopUpPage(lang.code)
                }
                GlassButton {
                    id: spendingButton
                    objectName: "card.credits.spending"
                    text: lang.t("Spending ↗", "Harcama Özeti ↗", lang.revision)
                    onClicked: card.account.openBudgetsPage(lang.code)
                }
                GlassButton {
                    id: signOutButton
                    objectName: "card.credits.signOut"
                    text: lang.t("Sign Out", "Çıkış", lang.revision)
                    onClicked: card.account.signOut()
                }
            }
        }
        Divider {
            visible: card.wallet.showsAccount && card.wallet.showsBudgetSummary
        }
        AppBudgetSummaryBlock {
            Layout.fillWidth: true
            visible: card.wallet.showsAccount && card.wallet.showsBudgetSummary
            account: card.account
            language: lang.code
        }
        DisclosureButton {
            objectName: "card.showBudgetEditor"
            visible: card.wallet.showsAccount
            open: card.sections.showBudgetEditor === true
            text: lang.t("Spending limits & low-balance alerts",
                         "Harcama limiti ve düşük bakiye uyarısı", lang.revision)
            spacing: 5
            chevronColor: Tokens.textMuted
            fontSize: 12
            wrapMode: Text.NoWrap
            onClicked: card.settings.toggleSection("showBudgetEditor")
        }
        Loader {
            Layout.fillWidth: true
            active: card.wallet.showsAccount && card.sections.showBudgetEditor
            visible: active
            sourceComponent: AppBudgetEditorBlock {
                account: card.account
                language: lang.code
            }
        }
        Text {
            objectName: "card.credits.pitch"
            Layout.fillWidth: true
            visible: !card.wallet.showsAccount
            text: lang.t("Use all AI models right away with one account — no API keys or technical setup needed.",
                         "API anahtarı veya teknik kurulum gerekmeden tek hesapla tüm AI modellerini hemen kullanın.",
                         lang.revision)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.textSecondary
        }
        CreditsAuthBlock {
            Layout.fillWidth: true
            visible: !card.wallet.showsAccount
            account: card.account
            accentColor: card.accentColor
            language: lang.code
        }
        Rectangle {
            objectName: "card.credits.error"
            Layout.fillWidth: true
            visible: card.wallet.errorText.length > 0
            implicitHeight: errorRow.implicitHeight + 18
            radius: 8
            color: Qt.rgba(Tokens.danger.r, Tokens.danger.g, Tokens.danger.b, 0.16)

            RowLayout {
                id: errorRow
                anchors.fill: parent
                anchors.margins: 9
                spacing: 6

                Symbol {
                    objectName: "card.credits.errorSymbol"
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 1
                    name: "exclamationmark.triangle.fill"
                    size: 11
                    color: Tokens.warning
                }
                Text {
                    objectName: "card.credits.errorText"
                    Layout.fillWidth: true
                    text: card.wallet.errorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 12
                    color: Tokens.textPrimary
                }
            }
        }
    }
}
