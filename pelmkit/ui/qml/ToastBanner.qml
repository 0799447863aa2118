import QtQuick
import Pelm.Design

// A dark floating capsule with one confirmation or error message. It knows nothing of timing,
// placement or dismissal. The message wraps once the banner would pass `maximumWidth`.
Item {
    id: toast

    property string message
    property bool isError: false
    property real maximumWidth: Infinity

    implicitWidth: capsule.implicitWidth
    implicitHeight: capsule.implicitHeight

    SoftShadow {
        objectName: "toast.shadow"
        x: -blurRadius
        y: -blurRadius + 4
        width: capsule.width + 2 * blurRadius
        height: capsule.height + 2 * blurRadius
        blurRadius: 12
        cornerRadius: capsule.radius
        color: Qt.rgba(0, 0, 0, 0.35)
    }

    Rectangle {
        id: capsule
        objectName: "toast.capsule"
        width: toast.width
        height: toast.height
        implicitWidth: content.implicitWidth + 32
        implicitHeight: content.implicitHeight + 20
        radius: height / 2
        color: Qt.rgba(0, 0, 0, 0.84)
        border.color: Tokens.borderSubtle
        border.width: 1

        Row {
            id: content
            x: 16
            y: 10
            spacing: 8

            Symbol {
                id: icon
                objectName: "toast.icon"
                anchors.verticalCenter: parent.verticalCenter
                name: toast.isError ? "exclamationmark.triangle.fill" : "checkmark.circle.fill"
                color: toast.isError ? Tokens.warning : Tokens.success
                size: 15
            }

            Text {
                objectName: "toast.message"
                anchors.verticalCenter: parent.verticalCenter
                width: Math.min(implicitWidth, toast.maximumWidth - 32 - icon.width - content.spacing)
                text: toast.message
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Medium
            }
        }
    }
}
