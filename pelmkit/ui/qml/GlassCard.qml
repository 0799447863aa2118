import QtQuick
import Pelm.Design

// A translucent rounded card around its content: the content inset by `padding`, over a fill
// of surface1 with a 1-point borderSubtle outline inside the edge. No shadow, no clipping; the
// card is as large as the padded content unless given a size.
Item {
    id: card

    property real padding: 16
    property real cornerRadius: 14
    default property alias content: holder.data

    implicitWidth: holder.implicitWidth + 2 * padding
    implicitHeight: holder.implicitHeight + 2 * padding

    Rectangle {
        objectName: "glassCard.background"
        anchors.fill: parent
        radius: card.cornerRadius
        color: Tokens.surface1
        border.color: Tokens.borderSubtle
        border.width: 1
    }

    Item {
        id: holder
        x: card.padding
        y: card.padding
        width: card.width - 2 * card.padding
        height: card.height - 2 * card.padding
        implicitWidth: childrenRect.width
        implicitHeight: childrenRect.height
    }
}
