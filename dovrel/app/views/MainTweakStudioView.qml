// The Studio window's root: the sidebar and, beside it, the detail column with the banners and
// the selected page; the toast floats above everything. Reads the `viewModel` the frame sets.
import QtQuick
import QtQuick.Layouts
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Dovrel.Views

GroundBackground {
    id: root
    objectName: "studio.root"
    implicitWidth: 1220
    implicitHeight: 740
    palette: Tokens.DeepViolet

    readonly property QtObject vm: viewModel
    readonly property color accent: Tokens.accentColor(Tokens.DeepViolet)
    readonly property var texts: presenter.texts

    HoverHandler {
        id: pointerOver
        objectName: "studio.pointerOver"
    }

    function faded(c, a) {
        return Qt.rgba(c.r, c.g, c.b, a)
    }

    // A banner across the top of the detail column: a symbol and a title with its explanation in
    // `tint`, and the buttons given as its children on the right. Its title and explanation are
    // named after the banner. Plain anchors, not layouts: the explanation wraps, and a layout
    // would size the row by its unwrapped width.
    component WindowBanner: Rectangle {
        id: banner

        property color tint
        property string symbol
        property string title
        property string explanation
        default property alias buttons: buttonRow.data

        Layout.fillWidth: true
        implicitHeight: Math.max(bannerText.implicitHeight, buttonRow.implicitHeight) + 20
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.16)
        Symbol {
            id: bannerSymbol
            x: 18
            anchors.verticalCenter: parent.verticalCenter
            name: banner.symbol
            size: 16
            color: banner.tint
        }
        Column {
            id: bannerText
            anchors.left: bannerSymbol.right
            anchors.leftMargin: 12
            anchors.right: buttonRow.left
            anchors.rightMargin: 20
            anchors.verticalCenter: parent.verticalCenter
            spacing: 3
            Text {
                objectName: banner.objectName + ".title"
                width: parent.width
                text: banner.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Tokens.textPrimary
                font.pointSize: 12.5 * 0.75
                font.weight: Font.DemiBold
            }
            Text {
                objectName: banner.objectName + ".explanation"
                width: parent.width
                text: banner.explanation
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Tokens.textSecondary
                font.pixelSize: 11
            }
        }
        Row {
            id: buttonRow
            anchors.right: parent.right
            anchors.rightMargin: 18
            anchors.verticalCenter: parent.verticalCenter
            spacing: 12
        }
    }

    // A banner coming or going above the page (Full Disk Access, pending restarts, a linked
    // profile, unread values) moves the page's top edge. While the pointer is over the window
    // the page's scrolling areas are scrolled by as much, so the content under it stays where it
    // was and only the page's header moves. With the pointer elsewhere (a banner that comes with
    // the first reload, say) nothing is under it: the content simply moves down, so the top of
    // the list stays in view.
    function followPageTop(holder, content) {
        if (!holder.visible || !content) {
            holder.shownTop = NaN
            return
        }
        if (!isNaN(holder.shownTop) && holder.y !== holder.shownTop && pointerOver.hovered) {
            keepContentStill(content, holder.y - holder.shownTop)
        }
        holder.shownTop = holder.y
    }
    function keepContentStill(content, delta) {
        const scrollers = []
        findScrollers(content, content.height / 2, scrollers)
        for (const scroller of scrollers) {
            const top = scroller.originY - scroller.topMargin
            scroller.contentY = Math.max(top, scroller.contentY + delta)
            // Near the end of a list the new height is known only once the layout is done.
            Qt.callLater(scroller.returnToBounds)
        }
    }
    // The vertical scrolling areas that fill at least `tallest` of the page; not those inside
    // them (a strip of chips, a text).
    function findScrollers(item, tallest, found) {
        for (let index = 0; index < item.children.length; ++index) {
            const child = item.children[index]
            if (!child.visible) {
                continue
            }
            if (child instanceof Flickable) {
                if (child.height >= tallest && child.flickableDirection !== Flickable.HorizontalFlick)
                    found.push(child)
                continue
            }
            findScrollers(child, tallest, found)
        }
    }

    StudioRootPresenter {
        id: presenter
        viewModel: root.vm
    }

    // Holds the keyboard focus when the window opens, so no control shows a focus ring; the
    // scrolling keys still reach the page (below).
    Item {
        id: focusSink
        objectName: "studio.focusSink"
        focus: true
    }

    // While another window is active this window's keyboard place is the item that had it last:
    // a page opened then (by an address, say) keeps it too.
    property Item keyboardPlace: null
    readonly property Item activeKeyboardItem: Window.activeFocusItem
    onActiveKeyboardItemChanged: {
        if (activeKeyboardItem)
            keyboardPlace = activeKeyboardItem
    }

    // A page opened by any road (a dovrel:// address, a second start, the menu, the tray, a hot
    // key) takes the keyboard as a click on its sidebar row does: a field of the page left behind
    // (the catalog's search, say) must not go on taking the keys, hidden, while the scrolling keys
    // it does not want reach the page that shows. The keyboard stays where it is in the sidebar,
    // so that moving through its rows with Tab and Space keeps its place.
    Connections {
        target: root.vm.catalog
        function onSelectedDestinationChanged() {
            const place = root.Window.activeFocusItem ?? root.keyboardPlace
            for (let item = place; item; item = item.parent) {
                if (item === sidebarView)
                    return
            }
            focusSink.forceActiveFocus(Qt.OtherFocusReason)
        }
    }

    // The plain scrolling keys that no control took (the focus on the window itself, on a
    // button, in a card) scroll the page that shows: the arrows by a line, Page Up and Page Down
    // by a screen, Home and End to an end.
    Keys.onPressed: event => {
        if ((event.modifiers & ~Qt.KeypadModifier) !== Qt.NoModifier)
            return
        const content = presenter.showsCatalog ? catalogPage : page.item
        if (!content)
            return
        const scrollers = []
        findScrollers(content, content.height / 2, scrollers)
        if (scrollers.length === 0)
            return
        const scroller = scrollerForKeys(scrollers)
        const top = scroller.originY - scroller.topMargin
        const bottom = scroller.originY + scroller.contentHeight + scroller.bottomMargin
                       - scroller.height
        const target = presenter.keyScrollTarget(event.key, scroller.contentY, top, bottom,
                                                 scroller.height)
        if (isNaN(target))
            return
        event.accepted = true
        endHeld = null
        // A list knows its whole length only once it has made its last rows, and their cards
        // settle their heights after they are made: it stays at its end while they do.
        if (scroller instanceof ListView && event.key === Qt.Key_End) {
            toListEnd(scroller)
            endHeld = scroller
        } else {
            scroller.contentY = target
        }
    }
    // Of a page's scrolling areas (the Per-App page has its list and its inspector), the keys
    // move the one nearest the keyboard (its list beside a search field that has it, its
    // inspector from a chip); with none nearer than another, the widest whose content is cut
    // off, since that is where there is something to bring into view.
    function scrollerForKeys(scrollers) {
        const keyboardPath = []
        for (let item = root.Window.activeFocusItem; item; item = item.parent)
            keyboardPath.push(item)
        // How deep the scroller's nearest ancestor shared with the keyboard lies.
        const nearness = scroller => {
            for (let item = scroller; item; item = item.parent) {
                const index = keyboardPath.indexOf(item)
                if (index >= 0)
                    return keyboardPath.length - index
            }
            return 0
        }
        let nearest = []
        let deepest = -1
        for (const scroller of scrollers) {
            const depth = nearness(scroller)
            if (depth > deepest) {
                deepest = depth
                nearest = [scroller]
            } else if (depth === deepest) {
                nearest.push(scroller)
            }
        }
        if (nearest.length === 1)
            return nearest[0]
        let chosen = nearest[0]
        for (const scroller of nearest) {
            const cutOff = scroller.contentHeight > scroller.height
            const chosenCutOff = chosen.contentHeight > chosen.height
            if ((cutOff && !chosenCutOff) || (cutOff === chosenCutOff && scroller.width > chosen.width))
                chosen = scroller
        }
        return chosen
    }
    property Flickable endHeld: null
    // The list's last rows made, then its end with the margin below them.
    function toListEnd(list) {
        list.positionViewAtEnd()
        list.contentY = Math.max(list.originY - list.topMargin,
                                 list.originY + list.contentHeight + list.bottomMargin - list.height)
    }
    Connections {
        target: root.endHeld
        function onContentHeightChanged() {
            root.toListEnd(root.endHeld)
        }
        function onMovementStarted() {
            root.endHeld = null
        }
    }

    // The control the keyboard moved to shows it has the focus; a click gives none of that.
    Rectangle {
        id: focusRing
        objectName: "studio.focusRing"
        readonly property Item target: Window.activeFocusItem
        readonly property bool shows: target !== null && target.visualFocus === true
        parent: shows ? target : root
        visible: shows
        anchors.fill: parent
        anchors.margins: -3
        z: 1000
        radius: 9
        color: "transparent"
        border.width: 2
        border.color: root.accent
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        TweakSidebarView {
            id: sidebarView
            objectName: "studio.sidebar"
            Layout.preferredWidth: 248
            Layout.fillHeight: true
            viewModel: root.vm
            accent: root.accent
        }
        Rectangle {
            Layout.preferredWidth: 1
            Layout.fillHeight: true
            color: Tokens.borderSubtle
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            spacing: 0

            QuickModeBarView {
                objectName: "studio.quickModes"
                Layout.fillWidth: true
                viewModel: root.vm
            }
            Divider {}

            // Values the engine could not read: how many, why, and a reload.
            WindowBanner {
                objectName: "studio.unreadBanner"
                visible: root.vm.unreadTweakCount > 0
                tint: Tokens.warning
                symbol: "exclamationmark.triangle.fill"
                title: root.texts.unreadTitle ?? ""
                explanation: root.texts.unreadExplanation ?? ""
                GlassButton {
                    objectName: "studio.unreadBanner.reload"
                    enabled: !root.vm.isLoading
                    text: "↻ " + (root.texts.reload ?? "")
                    font.pixelSize: 12
                    onClicked: root.vm.reloadAllLiveStates(true)
                }
            }
            Divider {
                visible: root.vm.unreadTweakCount > 0
            }

            WindowBanner {
                objectName: "studio.fdaBanner"
                visible: root.vm.fullDiskAccess.fdaBlockedDomains.length > 0
                tint: root.accent
                symbol: "lock.shield.fill"
                title: root.texts.fdaTitle ?? ""
                explanation: root.texts.fdaExplanation ?? ""
                PrimaryButton {
                    objectName: "studio.fdaBanner.open"
                    text: root.texts.fullDiskAccess ?? ""
                    font.pixelSize: 12
                    onClicked: root.vm.fullDiskAccess.openFullDiskAccessSettings()
                }
                GlassButton {
                    objectName: "studio.fdaBanner.relaunch"
                    text: root.texts.relaunch ?? ""
                    font.pixelSize: 12
                    onClicked: root.vm.fullDiskAccess.relaunchAppForPermissions()
                }
                GlassButton {
                    objectName: "studio.fdaBanner.dismiss"
                    property string helpText: root.texts.dismiss ?? ""
                    height: parent.height
                    contentItem: Symbol {
                        name: "xmark"
                        size: 11
                        color: Tokens.textPrimary
                    }
                    Basic.ToolTip.visible: hovered
                    Basic.ToolTip.text: helpText
                    onClicked: root.vm.fullDiskAccess.dismissFullDiskAccessBanner()
                }
            }
            Divider {
                visible: root.vm.fullDiskAccess.fdaBlockedDomains.length > 0
            }

            // The pending-restart banner.
            Rectangle {
                objectName: "studio.restartBanner"
                visible: root.vm.catalog.pendingRestartList.length > 0
                Layout.fillWidth: true
                implicitHeight: restartRow.implicitHeight + 20
                color: root.faded(Tokens.warning, 0.16)
                RowLayout {
                    id: restartRow
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.leftMargin: 18
                    anchors.rightMargin: 18
                    spacing: 12
                    Symbol {
                        name: "arrow.triangle.2.circlepath.circle.fill"
                        size: 16
                        color: Tokens.warning
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Text {
                            objectName: "studio.restartBanner.title"
                            Layout.fillWidth: true
                            text: root.texts.restartTitle ?? ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Tokens.textPrimary
                            font.pointSize: 12.5 * 0.75
                            font.weight: Font.DemiBold
                        }
                        Text {
                            objectName: "studio.restartBanner.detail"
                            Layout.fillWidth: true
                            text: root.texts.restartDetail ?? ""
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Tokens.textSecondary
                            font.pixelSize: 11
                        }
                    }
                    GlassButton {
                        objectName: "studio.restartBanner.later"
                        text: root.texts.later ?? ""
                        font.pixelSize: 12
                        onClicked: root.vm.catalog.dismissPendingRestarts()
                    }
                    PrimaryButton {
                        objectName: "studio.restartBanner.apply"
                        enabled: !root.vm.isBusy
                        opacity: enabled ? 1 : 0.5
                        text: "↻ " + (root.texts.applyRestart ?? "")
                        font.pixelSize: 12
                        onClicked: root.vm.catalog.restartPendingServices()
                    }
                }
            }
            Divider {
                visible: root.vm.catalog.pendingRestartList.length > 0
            }

            // The page: the catalog for categories, all, favourites and modified. It stays in
            // place while the user moves among those, so its card drafts survive the move.
            TweakCatalogListView {
                id: catalogPage
                objectName: "studio.catalogPage"
                property real shownTop: NaN
                visible: presenter.showsCatalog
                Layout.fillWidth: true
                Layout.fillHeight: true
                viewModel: root.vm
                accent: root.accent
                onYChanged: root.followPageTop(catalogPage, catalogPage)
                onVisibleChanged: {
                    shownTop = NaN
                    Qt.callLater(root.followPageTop, catalogPage, catalogPage)
                }
            }
            // A dovrel://profile/<id> address only offers its profile: applying is the user's
            // click, after a look at what it would change.
            Rectangle {
                id: linkedProfile
                objectName: "studio.linkedProfile"
                readonly property var changes: root.vm.urlCommands.requestedProfileChanges
                visible: studioLinks.linkedProfileID !== ""
                         && root.vm.catalog.selectedDestination === "profiles"
                Layout.fillWidth: true
                implicitHeight: linkedColumn.implicitHeight + 20
                color: root.faded(root.accent, 0.16)
                ColumnLayout {
                    id: linkedColumn
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.topMargin: 10
                    anchors.leftMargin: 18
                    anchors.rightMargin: 18
                    spacing: 6
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        Text {
                            objectName: "studio.linkedProfile.lead"
                            Layout.fillWidth: true
                            text: studioFrame.texts.linkedProfileLead + studioLinks.linkedProfileName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Tokens.textPrimary
                            font.pixelSize: 14
                        }
                        PrimaryButton {
                            objectName: "studio.linkedProfile.apply"
                            text: studioFrame.texts.apply
                            enabled: !root.vm.isBusy
                            onClicked: studioLinks.applyLinkedProfile()
                        }
                        GlassButton {
                            objectName: "studio.linkedProfile.dismiss"
                            text: studioFrame.texts.dismiss
                            onClicked: studioLinks.dismissLinkedProfile()
                        }
                    }
                    Divider {}
                    Text {
                        objectName: "studio.linkedProfile.heading"
                        visible: (linkedProfile.changes.count ?? 0) > 0
                        text: linkedProfile.changes.heading ?? ""
                        textFormat: Text.PlainText
                        color: Tokens.textMuted
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                    }
                    Text {
                        objectName: "studio.linkedProfile.note"
                        visible: text !== ""
                        text: linkedProfile.changes.note ?? ""
                        textFormat: Text.PlainText
                        color: Tokens.textSecondary
                        font.pixelSize: 11
                    }
                    // A long list scrolls within the offer, which leaves the page below in view;
                    // in a wide window it stays narrow enough to read a row across.
                    Flickable {
                        objectName: "studio.linkedProfile.rows"
                        visible: (linkedProfile.changes.count ?? 0) > 0
                        Layout.fillWidth: true
                        Layout.maximumWidth: 760
                        Layout.preferredHeight: Math.min(linkedRows.implicitHeight, 220)
                        contentHeight: linkedRows.implicitHeight
                        boundsBehavior: Flickable.StopAtBounds
                        clip: true
                        Basic.ScrollBar.vertical: Basic.ScrollBar {
                            policy: linkedRows.implicitHeight > 220 ? Basic.ScrollBar.AlwaysOn
                                                                    : Basic.ScrollBar.AsNeeded
                        }
                        Column {
                            id: linkedRows
                            width: parent.width - 14
                            Repeater {
                                model: linkedProfile.changes.rows ?? []
                                RowLayout {
                                    id: linkedRow
                                    required property var modelData
                                    objectName: "studio.linkedProfile.row." + modelData.tweakId
                                    width: linkedRows.width
                                    spacing: 12
                                    Text {
                                        objectName: "studio.linkedProfile.row." + linkedRow.modelData.tweakId + ".title"
                                        Layout.fillWidth: true
                                        topPadding: 2
                                        bottomPadding: 2
                                        text: linkedRow.modelData.title
                                        textFormat: Text.PlainText
                                        elide: Text.ElideRight
                                        color: Tokens.textPrimary
                                        font.pixelSize: 11
                                    }
                                    Text {
                                        objectName: "studio.linkedProfile.row." + linkedRow.modelData.tweakId + ".values"
                                        text: linkedRow.modelData.values
                                        textFormat: Text.PlainText
                                        color: root.accent
                                        font.pixelSize: 11
                                        font.weight: Font.DemiBold
                                        font.family: "DejaVu Sans Mono"
                                    }
                                }
                            }
                        }
                    }
                    Text {
                        objectName: "studio.linkedProfile.overflow"
                        visible: text !== ""
                        text: linkedProfile.changes.overflowLine ?? ""
                        textFormat: Text.PlainText
                        color: Tokens.textMuted
                        font.pixelSize: 11
                        font.family: "DejaVu Sans Mono"
                    }
                }
            }
            // The page follows the selection after the frame that shows the sidebar's new
            // highlight: the highlight never waits for a page to be made.
            StudioPagePacer {
                id: pagePacer
                item: root
                requested: presenter.showsCatalog ? "" : root.vm.catalog.selectedDestination
            }
            // Every other page is made anew when it is chosen and dropped when another is, so
            // it starts from its own initial state each time. Pages load by address on first
            // show: naming them here would compile all of them when the window opens.
            Loader {
                id: page
                objectName: "studio.page"
                property real shownTop: NaN
                readonly property string destination: pagePacer.shown
                readonly property var files: ({
                    profiles: "../Pages/ProfilesPage.qml",
                    snapshots: "../Pages/SnapshotsPage.qml",
                    audit: "../Pages/AuditPage.qml",
                    perApp: "../Pages/PerAppPage.qml",
                    systemApps: "../Pages/CompanionsPage.qml",
                    wifiQR: "../Pages/WiFiQRPage.qml",
                    versionAndLogs: "VersionAndLogsPage.qml"
                })
                visible: !presenter.showsCatalog
                Layout.fillWidth: true
                Layout.fillHeight: true
                onDestinationChanged: load(destination)
                Component.onCompleted: load(destination)
                onYChanged: root.followPageTop(page, page.item)
                // A page made anew starts at its own top: what moved before it was made is not
                // its business.
                onItemChanged: {
                    shownTop = NaN
                    Qt.callLater(root.followPageTop, page, page.item)
                }

                function load(destination) {
                    const file = files[destination]
                    if (destination === "") {
                        sourceComponent = null
                    } else if (file === undefined) {
                        sourceComponent = pageNotBuilt
                    } else {
                        setSource(Qt.resolvedUrl(file), destination === "versionAndLogs"
                                  ? { viewModel: root.vm }
                                  : { viewModel: root.vm, accent: root.accent })
                    }
                }
            }
            Component {
                id: pageNotBuilt
                Text {
                    objectName: "studio.pageNotBuilt"
                    leftPadding: 24
                    topPadding: 24
                    text: studioFrame.selectedTitle
                    textFormat: Text.PlainText
                    color: Tokens.textMuted
                    font.pixelSize: 15
                }
            }
        }
    }

    // A batch of the engine (a profile of seventy values takes seconds) says how far it has come
    // on every page, where the toast that ends it will appear.
    Item {
        id: batchProgress
        objectName: "studio.batchProgress"
        readonly property bool running: root.vm.batchProgressText !== ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        // Above a toast still on screen.
        anchors.bottomMargin: toast.visible ? toast.height + 32 : 22
        width: batchCapsule.width
        height: batchCapsule.height
        opacity: running ? 1 : 0
        visible: opacity > 0
        Behavior on opacity {
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }
        // The last words stay while it fades out.
        property string shownText: ""
        readonly property string liveText: root.vm.batchProgressText
        onLiveTextChanged: if (liveText !== "") shownText = liveText

        SoftShadow {
            x: -blurRadius
            y: -blurRadius + 4
            width: batchCapsule.width + 2 * blurRadius
            height: batchCapsule.height + 2 * blurRadius
            blurRadius: 12
            cornerRadius: batchCapsule.radius
            color: Qt.rgba(0, 0, 0, 0.35)
        }
        Rectangle {
            id: batchCapsule
            width: Math.min(root.width - 80, Math.max(batchText.implicitWidth, 200) + 36)
            height: batchText.implicitHeight + 30
            radius: 16
            color: Qt.rgba(0, 0, 0, 0.84)
            border.color: Tokens.borderSubtle
            border.width: 1
            Text {
                id: batchText
                objectName: "studio.batchProgress.text"
                x: 18
                y: 10
                width: parent.width - 36
                text: batchProgress.shownText
                textFormat: Text.PlainText
                elide: Text.ElideRight
                horizontalAlignment: Text.AlignHCenter
                color: "white"
                font.pixelSize: 12
                font.weight: Font.Medium
            }
            Rectangle {
                objectName: "studio.batchProgress.track"
                x: 18
                anchors.top: batchText.bottom
                anchors.topMargin: 7
                width: parent.width - 36
                height: 4
                radius: 2
                color: Tokens.surface2
                Rectangle {
                    objectName: "studio.batchProgress.bar"
                    width: parent.width * Math.max(0, Math.min(1, root.vm.batchProgressFraction))
                    height: parent.height
                    radius: parent.radius
                    color: root.accent
                    Behavior on width {
                        NumberAnimation { duration: 120 }
                    }
                }
            }
        }
    }

    ToastBanner {
        id: toast
        objectName: "studio.toast"
        property string shownMessage: ""
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: root.vm.toastMessage !== "" ? 22 : -height
        opacity: root.vm.toastMessage !== "" ? 1 : 0
        visible: opacity > 0
        maximumWidth: root.width - 80
        // The leaving toast keeps its text while it slides out.
        message: root.vm.toastMessage !== "" ? root.vm.toastMessage : shownMessage
        isError: root.vm.toastIsError
        onMessageChanged: shownMessage = message
        Behavior on anchors.bottomMargin {
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }
        Behavior on opacity {
            NumberAnimation { duration: 200; easing.type: Easing.InOutQuad }
        }
    }
}
