import QtQuick
import QtQuick.Layouts
import Pelm.Design

// A glass card that folds to its title: the header opens and closes it, the content shows only
// while `expanded`. The card keeps no state of its own: a click asks the owner
// (`toggleRequested`), who keeps whether it is open.
GlassCard {
    id: frame

    property string title
    property bool expanded: false
    property string headerObjectName
    default property alias body: holder.data

    signal toggleRequested()

    Layout.fillWidth: true
    padding: 12
    cornerRadius: 14

    ColumnLayout {
        width: parent.width
        spacing: frame.expanded ? 12 : 0

        DisclosureButton {
            objectName: frame.headerObjectName
            open: frame.expanded
            text: frame.title
            spacing: 7
            chevronWidth: 12
            chevronSize: 11
            fontSize: 12
            fontWeight: Font.DemiBold
            textColor: frame.expanded ? Tokens.textPrimary : Tokens.textSecondary
            onClicked: frame.toggleRequested()
        }
        ColumnLayout {
            id: holder
            objectName: "disclosureCard.body"
            Layout.fillWidth: true
            visible: frame.expanded
            spacing: 10
        }
    }
}
