import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// A tooltip in the dark design: light text on the opaque popup surface with a subtle outline.
// Every engine that imports Pelm.Design shows the attached tooltips (`ToolTip.text`) in it too,
// instead of the platform style's light box.
Basic.ToolTip {
    id: control

    objectName: "glassToolTip"
    leftPadding: 8
    rightPadding: 8
    topPadding: 5
    bottomPadding: 5
    margins: 6
    font.pixelSize: 11
    delay: 500

    contentItem: Text {
        text: control.text
        font: control.font
        wrapMode: Text.Wrap
        color: Tokens.textPrimary
        textFormat: Text.PlainText
    }

    background: Rectangle {
        objectName: "glassToolTip.background"
        radius: 6
        color: Tokens.popupSurface
        border.color: Tokens.borderSubtle
        border.width: 1
    }
}
