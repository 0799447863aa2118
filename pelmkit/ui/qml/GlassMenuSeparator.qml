import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// The divider between groups of rows of a GlassMenu.
Basic.MenuSeparator {
    topPadding: 3
    bottomPadding: 3

    contentItem: Rectangle {
        implicitHeight: 1
        color: Tokens.borderSubtle
    }
}
