import QtQuick
import Pelm.Design

// The passive version capsule: "v1.4.2", or "v1.4.2 (57)" with the build shown.
Rectangle {
    property string shortVersion
    property string buildNumber
    property bool showBuild: false

    implicitWidth: label.implicitWidth + 14
    implicitHeight: label.implicitHeight + 5
    radius: height / 2
    color: Tokens.surface2
    border.color: Tokens.borderSubtle
    border.width: 1

    Text {
        id: label
        objectName: "versionBadge.text"
        anchors.centerIn: parent
        text: "v" + shortVersion + (showBuild ? " (" + buildNumber + ")" : "")
        color: Tokens.textSecondary
        font.pixelSize: 10
        font.weight: Font.DemiBold
        font.family: "monospace"
        textFormat: Text.PlainText
    }
}
