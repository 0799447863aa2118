import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Pelm.AI

// A capsule for a window's header: the wallet's health as a dot, the balance (or the word for
// credits) and a warning triangle when something needs attention. A click opens the wallet
// below it.
Basic.Button {
    id: pill

    required property CreditsAccount account
    property color accentColor: Tokens.accentCyan
    property string language: ""
    property bool isPopoverPresented: false

    readonly property var view: account.pill(lang.code, account.revision)

    leftPadding: 9
    rightPadding: 9
    topPadding: 4.5
    bottomPadding: 4.5
    onClicked: isPopoverPresented = !isPopoverPresented
    onIsPopoverPresentedChanged: isPopoverPresented ? popover.open() : popover.close()
    onVisibleChanged: if (visible) account.refreshIfStale(300)
    Component.onCompleted: if (visible) account.refreshIfStale(300)

    ViewLanguage {
        id: lang
        override: pill.language
    }

    HoverHandler {
        id: hover
    }
    Basic.ToolTip.visible: hover.hovered && !pill.isPopoverPresented
    Basic.ToolTip.text: pill.view.tooltip

    contentItem: Row {
        spacing: 5

        Rectangle {
            objectName: "pill.dot"
            anchors.verticalCenter: parent.verticalCenter
            width: 7
            height: 7
            radius: 3.5
            color: pill.view.dotColor
        }
        Text {
            objectName: "pill.label"
            anchors.verticalCenter: parent.verticalCenter
            text: pill.view.label
            textFormat: Text.PlainText
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Tokens.textPrimary
        }
        Symbol {
            objectName: "pill.triangle"
            anchors.verticalCenter: parent.verticalCenter
            visible: pill.view.showsWarningTriangle
            name: "exclamationmark.triangle.fill"
            size: 10
            font.weight: Font.DemiBold
            color: pill.view.triangleColor
        }
    }

    background: Rectangle {
        radius: height / 2
        color: Tokens.surface2
        border.width: 1
        border.color: pill.view.borderColor
    }

    Basic.Popup {
        id: popover
        objectName: "pill.popover"
        y: pill.height + 6
        padding: 0
        closePolicy: Basic.Popup.CloseOnEscape | Basic.Popup.CloseOnPressOutsideParent
        onClosed: pill.isPopoverPresented = false
        background: Item {}

        contentItem: CreditsWalletPopover {
            objectName: "pill.wallet"
            account: pill.account
            accentColor: pill.accentColor
            language: lang.code
        }
    }
}
