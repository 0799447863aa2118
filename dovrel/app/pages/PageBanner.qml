import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Dovrel.Pages

// A page's status line: busy in the page accent with a spinner, a check-marked success in the
// success tone, any other text as a plain notice. Only a status text can be dismissed.
// Given `over`, the scroll view beneath it, it floats over the page's content (on an opaque
// ground, with a shadow) instead of lying in its flow, so that its coming and going moves nothing
// under the pointer; while it shows, that view may scroll up past its top by the banner's room,
// so what the banner covers can still be brought out.
Rectangle {
    id: banner

    // A map of "kind", "text", "symbol" and "dismissible" from the page model.
    property var model: ({})
    property color accent: Tokens.accentViolet
    property Item over: null
    readonly property bool floating: over !== null
    readonly property color tone: model.kind === "busy" ? accent
                                : model.kind === "success" ? Tokens.success : Tokens.textSecondary
    signal dismissed()

    visible: model.kind !== undefined && model.kind !== "hidden"
    implicitHeight: visible ? row.implicitHeight + 18 : 0
    radius: 10
    color: Qt.rgba(tone.r, tone.g, tone.b, 0.14)
    border.color: Qt.rgba(tone.r, tone.g, tone.b, 0.35)
    border.width: 1

    // Under the tinted fill of a floating banner: a shadow and an opaque ground, so the content
    // beneath neither shows through nor merges with it.
    SoftShadow {
        visible: banner.floating
        z: -2
        x: -blurRadius
        y: -blurRadius + 3
        width: banner.width + 2 * blurRadius
        height: banner.height + 2 * blurRadius
        blurRadius: 10
        cornerRadius: banner.radius
        color: Qt.rgba(0, 0, 0, 0.35)
    }
    Rectangle {
        visible: banner.floating
        z: -1
        anchors.fill: parent
        radius: banner.radius
        color: Tokens.popupSurface
    }

    Binding {
        target: banner.over ? banner.over.contentItem : null
        property: "topMargin"
        value: banner.visible ? banner.y + banner.height + 8 : 0
        when: banner.floating
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 13
        anchors.rightMargin: 13
        spacing: 10

        Spinner {
            objectName: "pageBanner.spinner"
            visible: banner.model.kind === "busy"
            running: visible
            Layout.preferredWidth: 16
            Layout.preferredHeight: 16
        }
        Symbol {
            visible: banner.model.kind !== "busy"
            name: banner.model.symbol || ""
            color: banner.tone
            size: 13
        }
        Text {
            objectName: "pageBanner.text"
            Layout.fillWidth: true
            text: banner.model.text || ""
            textFormat: Text.PlainText
            color: Tokens.textPrimary
            font.pixelSize: 12
            font.weight: Font.Medium
            wrapMode: Text.WordWrap
        }
        Basic.Button {
            objectName: "pageBanner.dismiss"
            visible: banner.model.dismissible === true
            flat: true
            background: Item {}
            contentItem: Symbol { name: "xmark"; color: Tokens.textMuted; size: 10 }
            onClicked: banner.dismissed()
        }
    }
}
