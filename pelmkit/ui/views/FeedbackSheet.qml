import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Pelm.Views

// The native feedback form: the header, then either the composer (kind, contact, screenshots,
// error banner, send row) or the receipt of the last note sent. Mirrored for right-to-left
// languages: the form's own `language` decides its direction, as for any ContentLayoutDirection.
ContentLayoutDirection {
    id: root

    property string appName
    property string shortVersion
    property string buildNumber
    property int palette: 0
    property string baseURL
    property bool closable: false
    readonly property alias formState: st
    readonly property color accent: Tokens.accentColor(palette)

    signal closeRequested

    function t(en, tr) {
        return ViewText.pick(en, tr, root.language)
    }

    implicitWidth: 560
    implicitHeight: 540

    FeedbackSheetState {
        id: st
        appName: root.appName
        shortVersion: root.shortVersion
        buildNumber: root.buildNumber
        language: root.language
        baseURL: root.baseURL
    }

    GroundBackground {
        anchors.fill: parent
        palette: root.palette
    }

    Shortcut {
        sequence: StandardKey.Cancel
        enabled: root.closable
        onActivated: root.closeRequested()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Basic.ScrollBar.vertical: Basic.ScrollBar {}

        ColumnLayout {
            id: page
            x: 20
            y: 20
            width: flick.width - 40
            spacing: 16

            RowLayout {
                objectName: "feedback.header"
                Layout.fillWidth: true
                spacing: 12
                BrandMark {
                    objectName: "feedback.brandMark"
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: 28
                    Layout.alignment: Qt.AlignTop
                    appName: root.appName
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    Text {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: root.t("We continuously improve our programs by listening to you",
                                     "Sizi dinleyerek programlarımızı sürekli geliştiriyoruz")
                        color: "white"
                        font.pixelSize: 16
                        font.bold: true
                        textFormat: Text.PlainText
                    }
                    Text {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: root.t("Spotted a bug in " + root.appName + ", have a feature wish, or a new app idea? Share your email and an optional screenshot.",
                                     root.appName + " içinde bir hata mı gördünüz, özellik öneriniz ya da yeni bir program fikriniz mi var? E-postanız ve ekran görüntüsüyle bize yazın.")
                        color: Tokens.textSecondary
                        font.pixelSize: 11
                        textFormat: Text.PlainText
                    }
                }
                Symbol {
                    objectName: "feedback.close"
                    visible: root.closable
                    Layout.alignment: Qt.AlignTop
                    name: "xmark.circle.fill"
                    size: 18
                    color: Tokens.textSecondary
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.closeRequested()
                    }
                }
            }

            GlassCard {
                objectName: "feedback.receipt"
                visible: st.hasReceipt
                Layout.fillWidth: true
                padding: 20
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    RowLayout {
                        spacing: 8
                        Symbol { name: "checkmark.seal.fill"; size: 22; color: Tokens.success }
                        Text {
                            text: root.t("Thank you for sharing!", "Zaman ayırıp yazdığınız için teşekkürler!")
                            color: "white"
                            font.pixelSize: 14
                            font.bold: true
                            textFormat: Text.PlainText
                        }
                    }
                    Text {
                        objectName: "feedback.receiptMessage"
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: st.receiptMessage
                        color: Tokens.textSecondary
                        font.pixelSize: 12
                        textFormat: Text.PlainText
                    }
                    RowLayout {
                        spacing: 10
                        Rectangle {
                            implicitWidth: reference.implicitWidth + 20
                            implicitHeight: reference.implicitHeight + 10
                            radius: 8
                            color: Tokens.surface2
                            Text {
                                id: reference
                                anchors.centerIn: parent
                                text: root.t("Reference", "Takip Kodu") + ": " + st.receiptReference
                                color: Tokens.textPrimary
                                font.pixelSize: 11
                                font.bold: true
                                font.family: "monospace"
                                textFormat: Text.PlainText
                            }
                        }
                        Text {
                            visible: st.receiptAttachments >= 1
                            text: "\u{1F4F7} " + st.receiptAttachments
                            color: Tokens.textSecondary
                            font.pixelSize: 11
                            textFormat: Text.PlainText
                        }
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        Layout.topMargin: 4
                        GlassButton {
                            objectName: "feedback.sendAnother"
                            font.pixelSize: 11
                            text: root.t("Send Another Note", "Yeni Bildirim Gönder")
                            onClicked: st.sendAnother()
                        }
                        Item { Layout.fillWidth: true }
                        AccentButton {
                            objectName: "feedback.done"
                            visible: root.closable
                            accent: root.accent
                            text: root.t("Done", "Tamam")
                            onClicked: root.closeRequested()
                        }
                    }
                }
            }

            FeedbackComposer {
                objectName: "feedback.composer"
                visible: !st.hasReceipt
                Layout.fillWidth: true
                form: root
            }
        }
    }
}
