// The lock-screen message builder inside the guided section of the lock-screen tweak: the live
// message, a draft, the `sudo defaults` command built from it and buttons that copy the set or
// the remove command and open Terminal. The commands are only copied, never run.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Dovrel.Views

ColumnLayout {
    id: builder

    required property TweakCardStateStore store
    required property string cardName
    readonly property var facts: presenter.facts
    readonly property string builderName: cardName + ".lockScreen"

    spacing: 9

    LockScreenBuilderPresenter {
        id: presenter
        store: builder.store
    }

    // A button label: a symbol before the text.
    component SymbolLabel: Row {
        property string symbol
        property string text
        property color color: Tokens.textPrimary
        property real size: 11
        property int weight: Font.Medium
        spacing: 5
        Symbol {
            anchors.verticalCenter: parent.verticalCenter
            name: parent.symbol
            size: parent.size
            color: parent.color
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: parent.text
            textFormat: Text.PlainText
            color: parent.color
            font.pointSize: parent.size * 0.75
            font.weight: parent.weight
        }
    }

    Divider {}

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Symbol {
            name: "lock.shield.fill"
            size: 11
            color: Tokens.textMuted
        }
        Text {
            text: builder.facts.currentLabel ?? ""
            textFormat: Text.PlainText
            color: Tokens.textSecondary
            font.pointSize: 11 * 0.75
            font.weight: Font.DemiBold
        }
        Spinner {
            objectName: builder.builderName + ".reading"
            visible: builder.facts.reading ?? false
            running: visible
            implicitWidth: 16
            implicitHeight: 16
        }
        Text {
            objectName: builder.builderName + ".current"
            Layout.fillWidth: true
            readonly property bool hasMessage: (builder.facts.currentMessage ?? "") !== ""
            visible: !(builder.facts.reading ?? false)
            text: hasMessage ? builder.facts.currentMessage : (builder.facts.notSet ?? "")
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
            color: hasMessage ? Tokens.success : Tokens.textMuted
            font.family: "DejaVu Sans Mono"
            font.pointSize: 11 * 0.75
            font.weight: hasMessage ? Font.Medium : Font.Normal
        }
        Item {
            Layout.fillWidth: true
            visible: builder.facts.reading ?? false
        }
        GlassButton {
            objectName: builder.builderName + ".checkLive"
            enabled: !(builder.facts.reading ?? false)
            opacity: enabled ? 1 : 0.45
            contentItem: SymbolLabel {
                symbol: "arrow.clockwise"
                text: builder.facts.checkLive ?? ""
                size: 10.5
            }
            onClicked: presenter.checkLive()
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: field.implicitHeight + 14
        radius: 8
        color: Tokens.surface2
        border.width: 1
        border.color: Tokens.borderSubtle
        Basic.TextField {
            id: field
            objectName: builder.builderName + ".draft"
            anchors.fill: parent
            anchors.leftMargin: 10
            anchors.rightMargin: 10
            anchors.topMargin: 7
            anchors.bottomMargin: 7
            padding: 0
            background: null
            text: presenter.draft
            placeholderText: builder.facts.placeholder ?? ""
            placeholderTextColor: Tokens.textMuted
            color: Tokens.textPrimary
            font.pointSize: 12 * 0.75
            onTextEdited: presenter.draft = text
        }
    }

    Rectangle {
        Layout.fillWidth: true
        implicitHeight: command.implicitHeight + 16
        radius: 7
        color: Qt.rgba(0, 0, 0, 0.32)
        TextEdit {
            id: command
            objectName: builder.builderName + ".setCommand"
            x: 8
            y: 8
            width: parent.width - 16
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.WrapAnywhere
            text: builder.facts.setCommand ?? ""
            color: Tokens.textPrimary
            font.family: "DejaVu Sans Mono"
            font.pointSize: 10.5 * 0.75
        }
    }

    Flow {
        Layout.fillWidth: true
        spacing: 8
        PrimaryButton {
            objectName: builder.builderName + ".copySet"
            contentItem: SymbolLabel {
                symbol: "doc.on.doc"
                text: builder.facts.copySet ?? ""
                color: Qt.rgba(0, 0, 0, 0.9)
                weight: Font.DemiBold
            }
            onClicked: presenter.copySetCommand()
        }
        GlassButton {
            objectName: builder.builderName + ".copyRemove"
            contentItem: SymbolLabel {
                symbol: "trash"
                text: builder.facts.copyRemove ?? ""
            }
            onClicked: presenter.copyRemoveCommand()
        }
        GlassButton {
            objectName: builder.builderName + ".openTerminal"
            contentItem: SymbolLabel {
                symbol: "terminal.fill"
                text: builder.facts.openTerminal ?? ""
            }
            onClicked: presenter.openTerminal()
        }
    }

    Text {
        objectName: builder.builderName + ".feedback"
        Layout.fillWidth: true
        visible: text !== ""
        text: builder.facts.feedback ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: (builder.facts.feedbackIsError ?? false) ? Tokens.warning : Tokens.success
        font.pointSize: 11 * 0.75
        font.weight: Font.Medium
    }
}
