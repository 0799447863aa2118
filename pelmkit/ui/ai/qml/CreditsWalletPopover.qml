import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Pelm.AI

// The credits wallet: the account's health and balance, this application's spending and caps,
// the portal's pages, refresh and sign-out, the sign-in choices and the last error. Everything
// shown comes from the account store; every action is one of its operations.
Rectangle {
    id: wallet

    required property CreditsAccount account
    property color accentColor: Tokens.accentCyan
    property string language: ""

    readonly property var view: account.wallet(lang.code, account.revision)

    implicitWidth: 352
    implicitHeight: content.implicitHeight + 28
    width: implicitWidth
    height: implicitHeight
    color: Qt.rgba(18 / 255, 21 / 255, 40 / 255, 0.97)

    onVisibleChanged: if (visible) account.refreshIfStale(300)
    Component.onCompleted: if (visible) account.refreshIfStale(300)

    ViewLanguage {
        id: lang
        override: wallet.language
    }

    ColumnLayout {
        id: content
        x: 14
        y: 14
        width: wallet.width - 28
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Rectangle {
                objectName: "wallet.healthDot"
                implicitWidth: 8
                implicitHeight: 8
                radius: 4
                color: wallet.view.healthColor
            }
            Text {
                Layout.fillWidth: true
                text: lang.t("Fennimor Credits", "Fennimor Kredisi", lang.revision)
                textFormat: Text.PlainText
                font.pixelSize: 14
                font.bold: true
                color: Tokens.textPrimary
            }
            Basic.Button {
                id: refreshControl
                objectName: "wallet.refreshControl"
                enabled: !wallet.account.isRefreshing
                padding: 2
                background: Item {}
                onClicked: wallet.account.refresh()
                contentItem: Item {
                    implicitWidth: 14
                    implicitHeight: 14

                    Symbol {
                        anchors.centerIn: parent
                        visible: !wallet.account.isRefreshing
                        name: "arrow.clockwise"
                        size: 12
                        font.weight: Font.DemiBold
                        color: Tokens.textSecondary
                    }
                    MiniSpinner {
                        anchors.centerIn: parent
                        visible: wallet.account.isRefreshing
                    }
                }
                HoverHandler {
                    id: refreshHover
                }
                Basic.ToolTip.visible: refreshHover.hovered
                Basic.ToolTip.text: lang.t("Refresh", "Yenile", lang.revision)
            }
        }

        // Signed in with a profile.
        Rectangle {
            objectName: "wallet.balanceCard"
            Layout.fillWidth: true
            visible: wallet.view.showsAccount
            implicitHeight: balanceColumn.implicitHeight + 20
            radius: 10
            color: Tokens.surface1
            border.color: Tokens.borderSubtle
            border.width: 1

            ColumnLayout {
                id: balanceColumn
                anchors.fill: parent
                anchors.margins: 10
                spacing: 4

                // A balance of many digits shrinks, then is cut, rather than push the card wide.
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8

                    Text {
                        objectName: "wallet.balance"
                        Layout.alignment: Qt.AlignBaseline
                        Layout.fillWidth: true
                        Layout.minimumWidth: Math.min(implicitWidth, 120)
                        Layout.maximumWidth: implicitWidth
                        text: wallet.view.balanceText
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        fontSizeMode: Text.HorizontalFit
                        minimumPixelSize: 13
                        elide: Text.ElideRight
                        font.pixelSize: 22
                        font.bold: true
                        color: Tokens.textPrimary
                    }
                    Text {
                        objectName: "wallet.dollars"
                        Layout.alignment: Qt.AlignBaseline
                        Layout.fillWidth: true
                        Layout.minimumWidth: Math.min(implicitWidth, 56)
                        Layout.preferredWidth: Math.min(implicitWidth, 96)
                        Layout.maximumWidth: implicitWidth
                        text: wallet.view.dollarText
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: Tokens.textSecondary
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 6

                    Text {
                        objectName: "wallet.email"
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        Layout.maximumWidth: implicitWidth
                        visible: wallet.view.email.length > 0
                        text: wallet.view.email
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideMiddle
                        font.pixelSize: 12
                        color: Tokens.textSecondary
                    }
                    Text {
                        objectName: "wallet.held"
                        Layout.fillWidth: true
                        Layout.minimumWidth: Math.min(implicitWidth, 80)
                        Layout.maximumWidth: implicitWidth
                        visible: wallet.view.heldText.length > 0
                        text: wallet.view.heldText
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: Tokens.textMuted
                    }
                }
            }
        }

        AppBudgetSummaryBlock {
            Layout.fillWidth: true
            visible: wallet.view.showsAccount
            account: wallet.account
            language: lang.code
        }
        Divider {
            visible: wallet.view.showsAccount
        }
        AppBudgetEditorBlock {
            Layout.fillWidth: true
            visible: wallet.view.showsAccount
            account: wallet.account
            language: lang.code
        }
        Divider {
            visible: wallet.view.showsAccount
        }

        // Signed out, or signed in before the profile arrived.
        Text {
            objectName: "wallet.introduction"
            Layout.fillWidth: true
            visible: !wallet.view.showsAccount
            text: wallet.view.introduction
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Tokens.textSecondary
        }

        // Signed in, the actions come before the sign-in block; signed out, after it.
        FlowLayout {
            Layout.fillWidth: true
            visible: wallet.view.showsAccount
            spacing: 7
            lineSpacing: 7

            PrimaryButton {
                objectName: "wallet.topUp"
                text: lang.t("Top Up ↗", "Kredi Yükle ↗", lang.revision)
                onClicked: wallet.account.openTopUpPage(lang.code)
            }
            GlassButton {
                objectName: "wallet.portal"
                text: lang.t("Manage in Portal ↗", "Portalda Yönet ↗", lang.revision)
                onClicked: wallet.account.openBudgetsPage(lang.code)
            }
            GlassButton {
                objectName: "wallet.refresh"
                enabled: !wallet.account.isRefreshing
                text: lang.t("Refresh", "Yenile", lang.revision)
                onClicked: wallet.account.refresh()
            }
            GlassButton {
                objectName: "wallet.signOut"
                text: lang.t("Sign Out", "Çıkış", lang.revision)
                onClicked: wallet.account.signOut()
            }
        }

        CreditsAuthBlock {
            objectName: "wallet.auth"
            Layout.fillWidth: true
            account: wallet.account
            accentColor: wallet.accentColor
            language: lang.code
            compact: true
        }

        Divider {
            visible: !wallet.view.showsAccount
        }
        FlowLayout {
            Layout.fillWidth: true
            visible: !wallet.view.showsAccount
            spacing: 7
            lineSpacing: 7

            GlassButton {
                objectName: "wallet.signedOutTopUp"
                text: lang.t("Top Up ↗", "Kredi Yükle ↗", lang.revision)
                onClicked: wallet.account.openTopUpPage(lang.code)
            }
            GlassButton {
                objectName: "wallet.signedOutPortal"
                text: lang.t("Manage in Portal ↗", "Portalda Yönet ↗", lang.revision)
                onClicked: wallet.account.openBudgetsPage(lang.code)
            }
        }

        Rectangle {
            objectName: "wallet.error"
            Layout.fillWidth: true
            visible: wallet.view.errorText.length > 0
            implicitHeight: errorRow.implicitHeight + 16
            radius: 8
            color: Qt.rgba(Tokens.danger.r, Tokens.danger.g, Tokens.danger.b, 0.16)

            RowLayout {
                id: errorRow
                anchors.fill: parent
                anchors.margins: 8
                spacing: 6

                Symbol {
                    Layout.alignment: Qt.AlignTop
                    Layout.topMargin: 1
                    name: "exclamationmark.triangle.fill"
                    size: 11
                    color: Tokens.warning
                }
                Text {
                    Layout.fillWidth: true
                    text: wallet.view.errorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 11
                    color: Tokens.textPrimary
                }
            }
        }
    }
}
