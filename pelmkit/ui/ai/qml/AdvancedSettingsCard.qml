import QtQuick
import QtQuick.Layouts
import Pelm.Design
import Pelm.AI

// The advanced part of the settings card, folded until the user opens it: the model list's age
// with its update button, and the manual endpoint and model.
AISectionCard {
    id: card

    readonly property var advanced: settings.advanced(card.lang.code, revision)

    title: card.advanced.title
    flag: "showAdvancedSettings"

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        Text {
            objectName: "card.catalogLine"
            Layout.fillWidth: true
            text: card.advanced.catalogLine
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            color: Tokens.textSecondary
        }
        GlassButton {
            objectName: "card.updateModels"
            enabled: !card.settings.isSyncing
            leftPadding: 28
            text: card.lang.t("Update Model List", "Model Listesini Güncelle", card.lang.revision)
            onClicked: card.settings.updateModelList()

            Symbol {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                visible: !card.settings.isSyncing
                name: "arrow.triangle.2.circlepath"
                size: 12
                color: Tokens.textPrimary
            }
            MiniSpinner {
                anchors.left: parent.left
                anchors.leftMargin: 10
                anchors.verticalCenter: parent.verticalCenter
                visible: card.settings.isSyncing
            }
        }
    }
    Divider {}
    Text {
        text: card.lang.t("Manual Endpoint & Model Override", "Manuel Uç Nokta & Model Ayarı",
                          card.lang.revision)
        textFormat: Text.PlainText
        font.pixelSize: 11
        font.weight: Font.DemiBold
        color: Tokens.textSecondary
    }
    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: 10
        rowSpacing: 8

        Text {
            Layout.preferredWidth: 92
            text: card.lang.t("Endpoint", "Uç Nokta", card.lang.revision)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Tokens.textSecondary
        }
        GlassTextField {
            objectName: "card.endpoint"
            Layout.fillWidth: true
            cornerRadius: 8
            horizontalPadding: 9
            verticalPadding: 6
            font.family: "DejaVu Sans Mono"
            font.pixelSize: 12
            placeholderText: card.advanced.endpointPlaceholder
            text: card.settings.endpointURL
            onTextEdited: card.settings.setEndpointURL(text)
        }
        Text {
            Layout.preferredWidth: 92
            text: card.lang.t("Model ID", "Model Kimliği", card.lang.revision)
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            font.weight: Font.Medium
            color: Tokens.textSecondary
        }
        GlassTextField {
            objectName: "card.model"
            Layout.fillWidth: true
            cornerRadius: 8
            horizontalPadding: 9
            verticalPadding: 6
            font.family: "DejaVu Sans Mono"
            font.pixelSize: 12
            placeholderText: card.advanced.modelPlaceholder
            text: card.settings.model
            onTextEdited: card.settings.setModel(text)
        }
    }
}
