import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Pelm.Views

// The one-click entry to the feedback web page: a compact speech-bubble capsule or a labelled
// glass pill. Both open the same page with the same values.
Item {
    id: root

    property string appName
    property string shortVersion
    property string buildNumber
    property string kind: "feature"
    property string language: "en"
    property bool labeledPill: false
    property string baseURL

    readonly property string tooltipText: ViewText.pick(
        "Listening to you \u2014 Report a bug or share an idea",
        "Sizi dinliyoruz \u2014 Hata bildir veya fikir paylaş", language)

    implicitWidth: labeledPill ? pill.implicitWidth : capsule.implicitWidth
    implicitHeight: labeledPill ? pill.implicitHeight : capsule.implicitHeight

    FeedbackLauncher {
        id: launcher
        appName: root.appName
        shortVersion: root.shortVersion
        buildNumber: root.buildNumber
        kind: root.kind
        language: root.language
        baseURL: root.baseURL
    }

    Rectangle {
        id: capsule
        objectName: "feedbackButton.compact"
        visible: !root.labeledPill
        implicitWidth: icon.implicitWidth + 13
        implicitHeight: icon.implicitHeight + 6
        radius: height / 2
        color: Tokens.surface2
        border.color: Tokens.borderSubtle
        border.width: 1
        Accessible.role: Accessible.Button
        Accessible.name: root.tooltipText
        Accessible.onPressAction: launcher.open()

        Symbol {
            id: icon
            anchors.centerIn: parent
            name: "bubble.left.and.exclamationmark.bubble.right"
            size: 10
            color: Tokens.textSecondary
        }
        MouseArea {
            id: capsuleArea
            anchors.fill: parent
            hoverEnabled: true
            onClicked: launcher.open()
        }
        Basic.ToolTip.visible: capsuleArea.containsMouse
        Basic.ToolTip.text: root.tooltipText
    }

    GlassButton {
        id: pill
        objectName: "feedbackButton.pill"
        visible: root.labeledPill
        symbol: "bubble.left.and.exclamationmark.bubble.right"
        font.pixelSize: 11
        font.weight: Font.Medium
        text: ViewText.pick("Send Feedback & Ideas", "Geri Bildirim & Fikir Gönder", root.language)
        focusPolicy: Qt.NoFocus
        onClicked: launcher.open()
        Basic.ToolTip.visible: hovered
        Basic.ToolTip.text: root.tooltipText
    }
}
