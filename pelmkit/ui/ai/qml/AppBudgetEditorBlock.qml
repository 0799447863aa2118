import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Pelm.AI

// Sets or removes the application's daily and monthly spending caps: a header that opens and
// closes the panel, two fields, a message line, "Save Caps" and "Clear".
ColumnLayout {
    id: block

    required property CreditsAccount account
    property string language: ""

    spacing: 8

    ViewLanguage {
        id: lang
        override: block.language
    }

    BudgetEditorState {
        id: editor
        account: block.account
        language: lang.code
    }

    component CapColumn: ColumnLayout {
        id: column

        property string caption
        property string fieldName
        property string value
        signal edited(string text)

        Layout.fillWidth: true
        spacing: 3

        Text {
            text: column.caption
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.Medium
            color: Tokens.textSecondary
        }
        GlassTextField {
            objectName: column.fieldName
            Layout.fillWidth: true
            cornerRadius: 8
            horizontalPadding: 8
            verticalPadding: 5
            font.pixelSize: 13
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            placeholderText: lang.t("Unlimited", "Limitsiz", lang.revision)
            text: column.value
            onTextEdited: column.edited(text)
        }
    }

    DisclosureButton {
        objectName: "budgetEditor.header"
        open: editor.isExpanded
        text: lang.t("App Spending Caps", "Uygulama Harcama Limitleri", lang.revision)
        fontSize: 12
        fontWeight: Font.DemiBold
        textColor: Tokens.textPrimary
        wrapMode: Text.NoWrap
        elide: Text.ElideRight
        onClicked: editor.toggle()

        Text {
            objectName: "budgetEditor.headerAction"
            text: editor.isExpanded ? lang.t("Hide", "Gizle", lang.revision)
                                    : lang.t("Edit", "Düzenle", lang.revision)
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.Medium
            color: Tokens.textSecondary
        }
    }

    Rectangle {
        objectName: "budgetEditor.panel"
        Layout.fillWidth: true
        visible: editor.isExpanded
        implicitHeight: panel.implicitHeight + 20
        radius: 10
        color: Tokens.surface1
        border.color: Tokens.borderSubtle
        border.width: 1

        ColumnLayout {
            id: panel
            anchors.fill: parent
            anchors.margins: 10
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                CapColumn {
                    caption: lang.t("Daily Cap (cr)", "Günlük Limit (kr)", lang.revision)
                    fieldName: "budgetEditor.daily"
                    value: editor.dailyLimitText
                    onEdited: text => editor.dailyLimitText = text
                }
                CapColumn {
                    caption: lang.t("Monthly Cap (cr)", "Aylık Limit (kr)", lang.revision)
                    fieldName: "budgetEditor.monthly"
                    value: editor.monthlyLimitText
                    onEdited: text => editor.monthlyLimitText = text
                }
            }

            Text {
                objectName: "budgetEditor.message"
                Layout.fillWidth: true
                visible: text.length > 0
                text: editor.validationError.length > 0 ? editor.validationError
                                                        : editor.savedNotice
                color: editor.validationError.length > 0 ? Tokens.danger : Tokens.success
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
            }

            RowLayout {
                spacing: 8

                PrimaryButton {
                    objectName: "budgetEditor.save"
                    enabled: !editor.isSaving
                    opacity: enabled ? 1 : 0.55
                    leftPadding: editor.isSaving ? 30 : 14
                    text: lang.t("Save Caps", "Limitleri Kaydet", lang.revision)
                    onClicked: editor.saveCaps()

                    MiniSpinner {
                        color: Qt.rgba(0, 0, 0, 0.9)
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        visible: editor.isSaving
                    }
                }
                GlassButton {
                    objectName: "budgetEditor.clear"
                    visible: editor.showsClear
                    enabled: !editor.isSaving
                    text: lang.t("Clear", "Kaldır", lang.revision)
                    onClicked: editor.clear()
                }
            }
        }
    }
}
