import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Pelm.Views

// The kit's page about the application's own version: the version card, the release history
// and the newest entries of the application log with refresh, copy, folder and clear. With
// `closable` the page draws its header row with a close button and its own ground.
Item {
    id: root

    property string appName
    property string shortVersion
    property string buildNumber
    property string language: "en"
    property int palette: 0
    property bool closable: false
    property var fallbackReleases: []
    readonly property alias viewState: st
    readonly property color accent: Tokens.accentColor(palette)

    signal closeRequested

    function t(en, tr) {
        return ViewText.pick(en, tr, root.language)
    }

    implicitWidth: 720
    implicitHeight: 560

    VersionLogsViewState {
        id: st
        appName: root.appName
        language: root.language
        fallbackReleases: root.fallbackReleases
    }
    Component.onCompleted: st.reloadAll()

    GroundBackground {
        anchors.fill: parent
        visible: root.closable
        palette: root.palette
    }

    Shortcut {
        sequence: StandardKey.Cancel
        enabled: root.closable
        onActivated: root.closeRequested()
    }

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: page.implicitHeight + 36
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        Basic.ScrollBar.vertical: Basic.ScrollBar {
            policy: Basic.ScrollBar.AsNeeded
        }

        ColumnLayout {
            id: page
            x: 18
            y: 18
            width: flick.width - 36
            spacing: 16

            RowLayout {
                objectName: "versionLogs.header"
                visible: root.closable
                spacing: 10
                BrandMark {
                    objectName: "versionLogs.brandMark"
                    Layout.preferredWidth: 24
                    Layout.preferredHeight: 24
                    appName: root.appName
                }
                Text {
                    text: root.appName + " \u00B7 " + root.t("Version & Logs", "Sürüm & Loglar")
                    color: "white"
                    font.pixelSize: 16
                    font.bold: true
                    textFormat: Text.PlainText
                }
                Item { Layout.fillWidth: true }
                Symbol {
                    objectName: "versionLogs.close"
                    name: "xmark.circle.fill"
                    size: 18
                    color: Tokens.textSecondary
                    MouseArea {
                        anchors.fill: parent
                        onClicked: root.closeRequested()
                    }
                }
            }

            GlassCard {
                objectName: "versionLogs.versionCard"
                Layout.fillWidth: true
                padding: 16
                ColumnLayout {
                    width: parent.width
                    spacing: 10
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 10
                        Symbol { name: "tag.fill"; size: 14; color: root.accent }
                        Text {
                            text: root.t("Version & Release Info", "Sürüm Bilgileri")
                            color: root.accent
                            font.pixelSize: 14
                            font.bold: true
                            textFormat: Text.PlainText
                        }
                        Item { Layout.fillWidth: true }
                        VersionBadge {
                            shortVersion: root.shortVersion
                            buildNumber: root.buildNumber
                            showBuild: true
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        wrapMode: Text.Wrap
                        text: root.t("Application version details, full release changelog from initial release to latest, and runtime logs.",
                                     "Uygulama sürüm bilgileri, ilk sürümden son sürüme kadar tüm değişiklik geçmişi ve çalışma logları.")
                        color: Tokens.textSecondary
                        font.pixelSize: 11
                        textFormat: Text.PlainText
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 12
                        InfoChip { title: root.t("Version", "Sürüm"); value: "v" + root.shortVersion }
                        InfoChip { title: "Build"; value: "#" + root.buildNumber }
                        Item { Layout.fillWidth: true }
                        FeedbackButton {
                            appName: root.appName
                            shortVersion: root.shortVersion
                            buildNumber: root.buildNumber
                            language: root.language
                            labeledPill: true
                        }
                        Text {
                            text: st.logFileName
                            color: Tokens.textMuted
                            font.pixelSize: 10
                            font.family: "monospace"
                            textFormat: Text.PlainText
                        }
                    }
                }
            }

            GlassCard {
                objectName: "versionLogs.releaseCard"
                Layout.fillWidth: true
                padding: 16
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    RowLayout {
                        spacing: 6
                        Symbol { name: "clock.arrow.circlepath"; size: 14 }
                        Text {
                            text: root.t("Release History (CHANGELOG)", "Sürüm Geçmişi (Değişiklik Logu)")
                            color: Tokens.textPrimary
                            font.pixelSize: 14
                            font.bold: true
                            textFormat: Text.PlainText
                        }
                    }
                    Text {
                        objectName: "versionLogs.noReleases"
                        visible: st.releases.length === 0
                        text: root.t("No release log records found for this build.",
                                     "Bu derleme için sürüm geçmişi kaydı bulunamadı.")
                        color: Tokens.textSecondary
                        font.pixelSize: 11
                        textFormat: Text.PlainText
                    }
                    // Rows by position: two records of one step may share their identity.
                    Repeater {
                        model: st.releases
                        delegate: Rectangle {
                            required property var modelData
                            Layout.fillWidth: true
                            implicitHeight: releaseColumn.implicitHeight + 20
                            radius: 10
                            color: Tokens.surface1
                            ColumnLayout {
                                id: releaseColumn
                                x: 10
                                y: 10
                                width: parent.width - 20
                                spacing: 5
                                RowLayout {
                                    Layout.fillWidth: true
                                    spacing: 8
                                    Text {
                                        text: modelData.version
                                        color: root.accent
                                        font.pixelSize: 12
                                        font.bold: true
                                        font.family: "monospace"
                                        textFormat: Text.PlainText
                                    }
                                    Text {
                                        text: modelData.build
                                        color: Tokens.textSecondary
                                        font.pixelSize: 10
                                        font.family: "monospace"
                                        textFormat: Text.PlainText
                                    }
                                    Item { Layout.fillWidth: true }
                                    Text {
                                        text: modelData.date
                                        color: Tokens.textMuted
                                        font.pixelSize: 10
                                        font.family: "monospace"
                                        textFormat: Text.PlainText
                                    }
                                }
                                Text {
                                    Layout.fillWidth: true
                                    visible: modelData.summary.length > 0
                                    text: modelData.summary
                                    wrapMode: Text.Wrap
                                    color: Tokens.textPrimary
                                    font.pixelSize: 11
                                    font.weight: Font.Medium
                                    textFormat: Text.PlainText
                                }
                                Repeater {
                                    model: modelData.details
                                    delegate: Text {
                                        required property string modelData
                                        Layout.fillWidth: true
                                        text: "\u2022 " + modelData
                                        wrapMode: Text.Wrap
                                        color: Tokens.textSecondary
                                        font.pixelSize: 10
                                        textFormat: Text.PlainText
                                    }
                                }
                            }
                        }
                    }
                }
            }

            GlassCard {
                objectName: "versionLogs.logCard"
                Layout.fillWidth: true
                padding: 16
                ColumnLayout {
                    width: parent.width
                    spacing: 12
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Symbol { name: "doc.text.magnifyingglass"; size: 14 }
                        // Takes the free space; in a window too narrow for the whole toolbar
                        // (its minimum, in Turkish) the title wraps, and the buttons stay whole.
                        Text {
                            objectName: "versionLogs.logTitle"
                            Layout.fillWidth: true
                            Layout.minimumWidth: 80
                            text: root.t("Rotating Runtime Logs", "Uygulama Çalışma Logları")
                            color: Tokens.textPrimary
                            font.pixelSize: 14
                            font.bold: true
                            wrapMode: Text.WordWrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                            textFormat: Text.PlainText
                        }
                        Row {
                            objectName: "versionLogs.levelFilter"
                            spacing: 2
                            Repeater {
                                model: [root.t("All", "Tümü"), "INFO+", "WARN+", "ERROR"]
                                delegate: GlassButton {
                                    required property string modelData
                                    required property int index
                                    objectName: "versionLogs.level." + index
                                    // Four segments and their gaps: 230 points, as one picker.
                                    width: 56
                                    leftPadding: 4
                                    rightPadding: 4
                                    font.pixelSize: 11
                                    text: modelData
                                    active: st.selectedMinLevel === index
                                    focusPolicy: Qt.NoFocus
                                    onClicked: st.selectedMinLevel = index
                                }
                            }
                        }
                        GlassButton {
                            objectName: "versionLogs.refresh"
                            text: Symbols.glyph("arrow.clockwise")
                            font.family: Symbols.fontFamily
                            font.pixelSize: 12
                            onClicked: st.refresh()
                            Basic.ToolTip.visible: hovered
                            Basic.ToolTip.text: root.t("Refresh logs", "Logları yenile")
                        }
                        GlassButton {
                            objectName: "versionLogs.copy"
                            leftPadding: 8
                            rightPadding: 8
                            symbol: "doc.on.doc"
                            font.pixelSize: 11
                            text: st.copiedToast ? root.t("Copied", "Kopyalandı") : root.t("Copy", "Kopyala")
                            onClicked: st.copyLogs()
                        }
                        GlassButton {
                            objectName: "versionLogs.folder"
                            leftPadding: 8
                            rightPadding: 8
                            symbol: "folder"
                            font.pixelSize: 11
                            text: root.t("Folder", "Klasör")
                            onClicked: st.revealLogFolder()
                        }
                        GlassButton {
                            objectName: "versionLogs.clear"
                            leftPadding: 8
                            rightPadding: 8
                            symbol: "trash"
                            font.pixelSize: 11
                            text: root.t("Clear", "Temizle")
                            onClicked: st.clearLogs()
                        }
                    }
                    Text {
                        objectName: "versionLogs.noEntries"
                        visible: st.entries.length === 0
                        topPadding: 8
                        bottomPadding: 8
                        text: root.t("No runtime log entries match the filter yet.",
                                     "Filtreye uyan çalışma logu henüz yok.")
                        color: Tokens.textSecondary
                        font.pixelSize: 11
                        textFormat: Text.PlainText
                    }
                    Repeater {
                        model: st.entries
                        delegate: Rectangle {
                            required property var modelData
                            Layout.fillWidth: true
                            implicitHeight: logRow.implicitHeight + 6
                            radius: 6
                            color: Qt.rgba(Tokens.surface1.r, Tokens.surface1.g, Tokens.surface1.b,
                                           Tokens.surface1.a * 0.65)
                            RowLayout {
                                id: logRow
                                x: 6
                                y: 3
                                width: parent.width - 12
                                spacing: 8
                                Text {
                                    Layout.preferredWidth: 66
                                    Layout.alignment: Qt.AlignTop
                                    text: modelData.time
                                    color: Tokens.textMuted
                                    font.pixelSize: 10
                                    font.family: "monospace"
                                    textFormat: Text.PlainText
                                }
                                Text {
                                    Layout.preferredWidth: 42
                                    Layout.alignment: Qt.AlignTop
                                    text: modelData.level
                                    color: [Tokens.textMuted, Tokens.success, Tokens.warning, Tokens.danger][modelData.levelIndex]
                                    font.pointSize: 7.2
                                    font.bold: true
                                    font.family: "monospace"
                                    textFormat: Text.PlainText
                                }
                                Text {
                                    Layout.preferredWidth: 82
                                    Layout.alignment: Qt.AlignTop
                                    text: modelData.category
                                    elide: Text.ElideRight
                                    color: Qt.rgba(root.accent.r, root.accent.g, root.accent.b, 0.9)
                                    font.pixelSize: 10
                                    font.family: "monospace"
                                    textFormat: Text.PlainText
                                }
                                TextEdit {
                                    Layout.fillWidth: true
                                    Layout.alignment: Qt.AlignTop
                                    readOnly: true
                                    selectByMouse: true
                                    wrapMode: TextEdit.Wrap
                                    text: modelData.message
                                    color: Tokens.textPrimary
                                    font.pixelSize: 11
                                    textFormat: TextEdit.PlainText
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
