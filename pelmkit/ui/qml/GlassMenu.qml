import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design

// A menu in the dark design: the opaque popup surface with a subtle outline, as wide as its
// widest row (never narrower than `minimumWidth`), so no row is cut. Rows are GlassMenuItems
// and GlassMenuSeparators.
Basic.Menu {
    id: menu

    property real minimumWidth: 160
    // The widest row's own width; rows made later (an Instantiator's) count as they arrive.
    readonly property real widestRow: {
        let widest = 0
        for (let index = 0; index < menu.count; ++index) {
            const row = menu.itemAt(index)
            if (row)
                widest = Math.max(widest, row.implicitWidth)
        }
        return widest
    }

    topPadding: 4
    bottomPadding: 4
    leftPadding: 4
    rightPadding: 4
    implicitWidth: Math.max(minimumWidth, widestRow + leftPadding + rightPadding)
    delegate: GlassMenuItem {}

    background: Rectangle {
        objectName: "glassMenu.background"
        radius: 8
        color: Tokens.popupSurface
        border.color: Tokens.borderSubtle
        border.width: 1
    }
}
