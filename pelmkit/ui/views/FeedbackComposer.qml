import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Pelm.Views

// The feedback form's working area: the kind grid, the contact fields, the screenshot strip,
// the error banner and the send row, all over the form's state.
ColumnLayout {
    id: composer

    property var form
    readonly property var st: form.formState

    function t(en, tr) {
        return form.t(en, tr)
    }

    spacing: 14

    GlassCard {
        Layout.fillWidth: true
        padding: 14
        ColumnLayout {
            width: parent.width
            spacing: 10
            Text {
                text: composer.t("What is this about?", "Konu türü")
                color: Tokens.textSecondary
                font.pixelSize: 11
                font.weight: Font.DemiBold
                textFormat: Text.PlainText
            }
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                rowSpacing: 8
                columnSpacing: 8
                Repeater {
                    model: [
                        { kind: "bug", symbol: "ladybug.fill", en: "Bug Report", tr: "Hata Bildirimi" },
                        { kind: "feature", symbol: "sparkles", en: "Feature & Improvement", tr: "Özellik & İyileştirme" },
                        { kind: "new_app", symbol: "lightbulb.fill", en: "New App Idea", tr: "Yeni Program Fikri" },
                        { kind: "general", symbol: "bubble.left.and.bubble.right.fill", en: "General Feedback", tr: "Genel Görüş" }
                    ]
                    delegate: Rectangle {
                        id: cell
                        required property var modelData
                        readonly property bool selected: composer.st.kind === modelData.kind
                        objectName: "feedback.kind." + modelData.kind
                        Layout.fillWidth: true
                        implicitHeight: cellRow.implicitHeight + 16
                        radius: 10
                        color: selected ? Tokens.surface3 : Tokens.surface1
                        border.width: 1
                        border.color: selected ? Qt.rgba(composer.form.accent.r, composer.form.accent.g,
                                                         composer.form.accent.b, 0.85)
                                               : Tokens.borderSubtle
                        RowLayout {
                            id: cellRow
                            x: 10
                            width: parent.width - 20
                            anchors.verticalCenter: parent.verticalCenter
                            spacing: 8
                            Symbol {
                                name: cell.modelData.symbol
                                size: 13
                                color: cell.selected ? composer.form.accent : Tokens.textSecondary
                            }
                            Text {
                                Layout.fillWidth: true
                                text: composer.t(cell.modelData.en, cell.modelData.tr)
                                color: "white"
                                font.pixelSize: 11
                                font.weight: cell.selected ? Font.DemiBold : Font.Medium
                                elide: Text.ElideRight
                                textFormat: Text.PlainText
                            }
                        }
                        MouseArea {
                            anchors.fill: parent
                            onClicked: composer.st.kind = cell.modelData.kind
                        }
                    }
                }
            }
        }
    }

    GlassCard {
        Layout.fillWidth: true
        padding: 14
        ColumnLayout {
            width: parent.width
            spacing: 12
            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    FieldLabel { text: composer.t("Your Email *", "E-posta Adresiniz *") }
                    GlassTextField {
                        objectName: "feedback.email"
                        Layout.fillWidth: true
                        placeholderText: composer.t("you@example.com", "siz@ornek.com.tr")
                        text: composer.st.email
                        onTextEdited: composer.st.email = text
                    }
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4
                    FieldLabel { text: composer.t("Name (optional)", "Adınız (opsiyonel)") }
                    GlassTextField {
                        objectName: "feedback.name"
                        Layout.fillWidth: true
                        placeholderText: composer.t("Optional", "Opsiyonel")
                        text: composer.st.senderName
                        onTextEdited: composer.st.senderName = text
                    }
                }
            }
            FieldLabel { text: composer.t("Short Title *", "Kısa Başlık *") }
            GlassTextField {
                objectName: "feedback.subject"
                Layout.fillWidth: true
                Layout.topMargin: -8
                placeholderText: composer.t("Summarize in one line…", "Konuyu tek cümlede özetleyin…")
                text: composer.st.subject
                onTextEdited: composer.st.subject = text
            }
            FieldLabel { text: composer.t("Details *", "Detaylar / Fikriniz *") }
            Basic.TextArea {
                objectName: "feedback.message"
                Layout.fillWidth: true
                Layout.topMargin: -8
                Layout.minimumHeight: 105
                padding: 6
                wrapMode: TextEdit.Wrap
                font.pixelSize: 13
                color: Tokens.textPrimary
                textFormat: TextEdit.PlainText
                text: composer.st.message
                onTextChanged: if (text !== composer.st.message) composer.st.message = text
                background: Rectangle {
                    radius: 8
                    color: Tokens.surface1
                    border.color: Tokens.borderSubtle
                    border.width: 1
                }
            }
        }
    }

    GlassCard {
        Layout.fillWidth: true
        padding: 14
        ColumnLayout {
            width: parent.width
            spacing: 10
            RowLayout {
                Layout.fillWidth: true
                Symbol { name: "photo.on.rectangle.angled"; size: 12; color: "white" }
                Text {
                    Layout.fillWidth: true
                    text: composer.t("Screenshots (optional, up to 5)", "Ekran Görüntüleri (opsiyonel, en fazla 5)")
                    color: "white"
                    font.pixelSize: 11
                    font.weight: Font.DemiBold
                    elide: Text.ElideRight
                    textFormat: Text.PlainText
                }
                GlassButton {
                    objectName: "feedback.paste"
                    font.pixelSize: 11
                    text: composer.t("Paste Clipboard", "Panodan Yapıştır")
                    onClicked: composer.st.pasteFromClipboard()
                }
                GlassButton {
                    objectName: "feedback.choose"
                    font.pixelSize: 11
                    text: composer.t("Choose Image…", "Görsel Seç…")
                    onClicked: composer.st.pickScreenshotsFromDisk()
                }
            }
            Text {
                objectName: "feedback.hint"
                visible: composer.st.statusHint.length > 0
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: composer.st.statusHint
                color: Tokens.textSecondary
                font.pixelSize: 10
                textFormat: Text.PlainText
            }
            Flickable {
                objectName: "feedback.strip"
                visible: composer.st.screenshots.length > 0
                Layout.fillWidth: true
                implicitHeight: strip.implicitHeight
                contentWidth: strip.implicitWidth
                clip: true
                Row {
                    id: strip
                    spacing: 10
                    Repeater {
                        model: composer.st.screenshots
                        delegate: Rectangle {
                            required property var modelData
                            width: 124
                            implicitHeight: thumbColumn.implicitHeight + 12
                            height: implicitHeight
                            radius: 10
                            color: Tokens.surface1
                            Column {
                                id: thumbColumn
                                x: 6
                                y: 6
                                width: 112
                                spacing: 4
                                ScreenshotThumbnail {
                                    width: 112
                                    height: decoded ? 68 : 0
                                    imageData: modelData.data
                                }
                                Item {
                                    width: 112
                                    height: sizeText.implicitHeight
                                    Text {
                                        id: sizeText
                                        text: modelData.size
                                        color: Tokens.textMuted
                                        font.pixelSize: 10
                                        font.family: "monospace"
                                        textFormat: Text.PlainText
                                    }
                                    Symbol {
                                        anchors.right: parent.right
                                        name: "xmark.circle.fill"
                                        size: 11
                                        color: Tokens.danger
                                        MouseArea {
                                            anchors.fill: parent
                                            onClicked: composer.st.removeScreenshot(modelData.id)
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Rectangle {
        objectName: "feedback.error"
        visible: composer.st.errorMessage.length > 0
        Layout.fillWidth: true
        implicitHeight: errorRow.implicitHeight + 20
        radius: 10
        color: Qt.rgba(Tokens.danger.r, Tokens.danger.g, Tokens.danger.b, 0.22)
        RowLayout {
            id: errorRow
            x: 10
            width: parent.width - 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8
            Symbol { name: "exclamationmark.triangle.fill"; size: 13; color: Tokens.warning }
            Text {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: composer.st.errorMessage
                color: "white"
                font.pixelSize: 11
                textFormat: Text.PlainText
            }
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 10
        GlassButton {
            objectName: "feedback.openInBrowser"
            font.pixelSize: 11
            text: composer.t("Open in Browser", "Tarayıcıda Aç")
            onClicked: composer.st.openInBrowser()
        }
        Item { Layout.fillWidth: true }
        Text {
            text: composer.form.appName + " v" + composer.form.shortVersion
            color: Tokens.textMuted
            font.pixelSize: 10
            font.family: "monospace"
            textFormat: Text.PlainText
        }
        AccentButton {
            objectName: "feedback.send"
            accent: composer.form.accent
            enabled: !composer.st.isSubmitting
            busy: composer.st.isSubmitting
            text: composer.st.isSubmitting ? composer.t("Sending…", "Gönderiliyor…")
                                           : composer.t("Send Feedback", "Geri Bildirimi Gönder")
            onClicked: composer.st.submitFeedback()
        }
    }
}
