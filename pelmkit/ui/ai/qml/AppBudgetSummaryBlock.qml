import QtQuick
import QtQuick.Layouts
import Pelm.Design
import Pelm.AI

// The application's spending today and this month against its caps, and the gateway's budget
// warnings. Read only.
ColumnLayout {
    id: block

    required property CreditsAccount account
    property string language: ""

    readonly property var view: account.budgetSummary(lang.code, account.revision)

    spacing: 8

    ViewLanguage {
        id: lang
        override: block.language
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 6

        Symbol {
            name: "gauge.with.dots.needle.33percent"
            size: 11
            font.weight: Font.DemiBold
            color: Tokens.textSecondary
        }
        Text {
            objectName: "budgetSummary.title"
            Layout.fillWidth: true
            text: block.view.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            font.weight: Font.DemiBold
            color: Tokens.textPrimary
        }
        Rectangle {
            objectName: "budgetSummary.badge"
            visible: block.view.badgeText.length > 0
            implicitWidth: badgeText.implicitWidth + 12
            implicitHeight: badgeText.implicitHeight + 4
            radius: height / 2
            color: Qt.rgba(block.view.badgeColor.r, block.view.badgeColor.g,
                           block.view.badgeColor.b, 0.16)

            Text {
                id: badgeText
                anchors.centerIn: parent
                text: block.view.badgeText
                textFormat: Text.PlainText
                font.pixelSize: 10
                font.weight: Font.DemiBold
                color: block.view.badgeColor
            }
        }
    }

    Repeater {
        model: block.view.rows

        ColumnLayout {
            required property var modelData
            required property int index

            objectName: "budgetSummary.row" + index
            Layout.fillWidth: true
            spacing: 4

            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                Text {
                    text: modelData.label
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    color: Tokens.textSecondary
                }
                Item {
                    Layout.fillWidth: true
                }
                Text {
                    objectName: "budgetSummary.amount"
                    text: modelData.amountText
                    textFormat: Text.PlainText
                    font.pixelSize: 11
                    font.weight: modelData.hasCap ? Font.Medium : Font.Normal
                    color: modelData.hasCap ? Tokens.textPrimary : Tokens.textSecondary
                }
            }
            CompactProgressBar {
                objectName: "budgetSummary.bar"
                Layout.fillWidth: true
                visible: modelData.hasCap
                ratio: modelData.ratio
                tint: modelData.barColor
            }
        }
    }

    Text {
        objectName: "budgetSummary.noBudget"
        Layout.fillWidth: true
        visible: block.view.noBudgetText.length > 0
        text: block.view.noBudgetText
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 11
        color: Tokens.textMuted
    }

    ColumnLayout {
        Layout.fillWidth: true
        visible: block.view.warnings.length > 0
        spacing: 5

        Repeater {
            model: block.view.warnings

            Rectangle {
                required property var modelData

                objectName: "budgetSummary.warning"
                Layout.fillWidth: true
                implicitHeight: warningRow.implicitHeight + 12
                radius: 8
                color: Qt.rgba(modelData.tone.r, modelData.tone.g, modelData.tone.b, 0.14)
                border.width: 1
                border.color: Qt.rgba(modelData.tone.r, modelData.tone.g, modelData.tone.b, 0.32)

                RowLayout {
                    id: warningRow
                    anchors.fill: parent
                    anchors.leftMargin: 8
                    anchors.rightMargin: 8
                    anchors.topMargin: 6
                    anchors.bottomMargin: 6
                    spacing: 6

                    Symbol {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 1
                        name: modelData.symbol
                        size: 11
                        color: modelData.tone
                    }
                    Text {
                        Layout.fillWidth: true
                        text: modelData.message
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 11
                        color: Tokens.textPrimary
                    }
                }
            }
        }
    }
}
