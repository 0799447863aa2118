import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Dovrel.Pages

// The audit page: the score, the four pillars as filters, the selection and the findings.
Item {
    id: root

    required property QtObject viewModel
    property color accent: Tokens.accentColor(Tokens.DeepViolet)
    readonly property var texts: page.texts
    readonly property var hero: page.hero
    readonly property color gradeColor: hero.gradeTone === "success" ? Tokens.success
                                      : hero.gradeTone === "warning" ? Tokens.warning
                                      : Tokens.accentColor(Tokens.paletteFromName(hero.gradeTone || "deepCoral"))

    objectName: "auditPage"

    AuditPageModel {
        id: page
        objectName: "auditPage.model"
        viewModel: root.viewModel
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        PageHeader {
            Layout.fillWidth: true
            title: root.texts.title
            subtitle: root.texts.subtitle
            GlassButton {
                objectName: "auditPage.run"
                text: root.texts.run
                symbol: "arrow.clockwise"
                busy: root.viewModel.audit.isRunningAudit
                font.pixelSize: 12
                font.weight: Font.DemiBold
                enabled: page.runEnabled
                onClicked: page.runAudit()
            }
        }

        // The status banner floats over the top of the scrolling content rather than standing
        // in it: coming and going, it moves no finding under the pointer.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Basic.ScrollView {
                id: scroll
                objectName: "auditPage.scroll"
                anchors.fill: parent
                contentWidth: availableWidth
                Basic.ScrollBar.vertical.policy: Basic.ScrollBar.AlwaysOn

                ColumnLayout {
                    width: scroll.availableWidth - 36
                    x: 18
                    spacing: 16

                    Item { implicitHeight: 2 }

                    GlassCard {
                        id: heroCard
                        Layout.fillWidth: true
                        RowLayout {
                            width: heroCard.width - 32
                            spacing: 18
                            Canvas {
                                id: ring
                                objectName: "auditPage.ring"
                                // The arc eases out to a new score over 0.35 s; the number in the
                                // middle changes at once.
                                property real progress: root.hero.progress || 0
                                Behavior on progress {
                                    NumberAnimation { duration: 350; easing.type: Easing.OutQuad }
                                }
                                implicitWidth: 88
                                implicitHeight: 88
                                onProgressChanged: requestPaint()
                                onPaint: {
                                    const context = getContext("2d")
                                    context.reset()
                                    context.lineWidth = 9
                                    context.lineCap = "round"
                                    context.strokeStyle = Tokens.surface2
                                    context.beginPath()
                                    context.arc(44, 44, 39.5, 0, 2 * Math.PI)
                                    context.stroke()
                                    if (progress <= 0)
                                        return
                                    context.strokeStyle = root.gradeColor
                                    context.beginPath()
                                    context.arc(44, 44, 39.5, -Math.PI / 2, -Math.PI / 2 + 2 * Math.PI * progress)
                                    context.stroke()
                                }
                                Connections {
                                    target: root
                                    function onGradeColorChanged() { ring.requestPaint() }
                                }
                                Column {
                                    anchors.centerIn: parent
                                    spacing: 1
                                    Text {
                                        objectName: "auditPage.score"
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: String(root.hero.score)
                                        textFormat: Text.PlainText
                                        color: Tokens.textPrimary
                                        font.pixelSize: 26
                                        font.bold: true
                                    }
                                    Text {
                                        anchors.horizontalCenter: parent.horizontalCenter
                                        text: "/ 100"
                                        textFormat: Text.PlainText
                                        color: Tokens.textMuted
                                        font.pixelSize: 10
                                        font.weight: Font.DemiBold
                                        font.family: "DejaVu Sans Mono"
                                    }
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 6
                                RowLayout {
                                    spacing: 8
                                    Rectangle {
                                        visible: root.hero.hasScore !== false
                                        implicitWidth: gradeText.implicitWidth + 16
                                        implicitHeight: gradeText.implicitHeight + 6
                                        radius: height / 2
                                        color: Qt.rgba(root.gradeColor.r, root.gradeColor.g, root.gradeColor.b, 0.18)
                                        Text {
                                            id: gradeText
                                            objectName: "auditPage.grade"
                                            anchors.centerIn: parent
                                            text: root.texts.grade + " " + root.hero.grade
                                            textFormat: Text.PlainText
                                            color: root.gradeColor
                                            font.pixelSize: 11
                                            font.bold: true
                                            font.family: "DejaVu Sans Mono"
                                        }
                                    }
                                    Text { objectName: "auditPage.verdict"; text: root.hero.verdict; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 16; font.bold: true }
                                }
                                Flow {
                                    Layout.fillWidth: true
                                    spacing: 6
                                    ChoiceChip { text: root.hero.passedChip; tint: Tokens.success; selected: true }
                                    ChoiceChip { objectName: "auditPage.unread"; visible: (root.hero.unreadChip ?? "") !== ""; text: root.hero.unreadChip ?? ""; tint: Tokens.warning; selected: true }
                                    ChoiceChip { objectName: "auditPage.suggestions"; visible: root.hero.hasScore !== false; text: root.hero.suggestionChip; tint: Tokens.warning; selected: true }
                                    ChoiceChip { objectName: "auditPage.highChip"; visible: root.hero.showsHighChip === true; text: root.hero.highChip; tint: Tokens.danger; selected: true }
                                }
                                RowLayout {
                                    visible: root.hero.hasSuggestions === true
                                    spacing: 6
                                    PrimaryButton {
                                        objectName: "auditPage.apply"
                                        text: root.hero.applyLabel
                                        enabled: root.hero.applyEnabled === true
                                        onClicked: page.applyTapped()
                                    }
                                    GlassButton {
                                        objectName: "auditPage.highImpact"
                                        visible: root.hero.showsHighImpactOnly === true
                                        text: root.hero.highImpactLabel
                                        onClicked: page.selectHighImpact()
                                    }
                                    GlassButton {
                                        objectName: "auditPage.third"
                                        text: root.hero.thirdLabel
                                        onClicked: page.thirdButtonTapped()
                                    }
                                }
                            }
                        }
                    }

                    // The four pillars in four, two or one equal columns: never three above one
                    // left alone, and never a column too narrow for a pillar's title beside its
                    // symbol and score.
                    GridLayout {
                        id: pillarGrid
                        objectName: "auditPage.pillars"
                        readonly property real cardWidth: {
                            let widest = 220
                            for (let index = 0; index < pillarCards.count; ++index) {
                                const card = pillarCards.itemAt(index)
                                if (card)
                                    widest = Math.max(widest, card.neededWidth)
                            }
                            return widest
                        }
                        Layout.fillWidth: true
                        columns: width >= 4 * cardWidth + 3 * columnSpacing ? 4
                               : width >= 2 * cardWidth + columnSpacing ? 2 : 1
                        columnSpacing: 12
                        rowSpacing: 12
                        Repeater {
                            id: pillarCards
                            model: page.pillarRows
                            GlassCard {
                                id: pillarCard
                                required property var row
                                readonly property color tone: Tokens.accentColor(Tokens.paletteFromName(row.palette))
                                readonly property real neededWidth: Math.ceil(pillarHeader.implicitWidth) + 2 * padding
                                objectName: "auditPage.pillar." + row.id
                                // Equal columns: the same preferred width for every card.
                                Layout.preferredWidth: 220
                                Layout.fillWidth: true
                                Layout.alignment: Qt.AlignTop
                                padding: 14
                                ColumnLayout {
                                    width: pillarCard.width - 28
                                    spacing: 4
                                    RowLayout {
                                        id: pillarHeader
                                        Layout.fillWidth: true
                                        Symbol { name: pillarCard.row.symbol; color: pillarCard.tone; size: 15 }
                                        Text { objectName: "auditPage.pillar.title"; Layout.fillWidth: true; text: pillarCard.row.title; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 13; font.weight: Font.DemiBold; elide: Text.ElideRight }
                                        Text { text: pillarCard.row.score; textFormat: Text.PlainText; color: pillarCard.row.perfect ? Tokens.success : pillarCard.tone; font.pixelSize: 13; font.bold: true }
                                    }
                                    Text { Layout.fillWidth: true; text: pillarCard.row.subtitle; textFormat: Text.PlainText; color: Tokens.textSecondary; font.pixelSize: 11; wrapMode: Text.WordWrap }
                                    Rectangle {
                                        Layout.fillWidth: true
                                        implicitHeight: 4
                                        radius: 2
                                        color: Tokens.surface2
                                        Rectangle { width: parent.width * pillarCard.row.progress; height: 4; radius: 2; color: pillarCard.row.perfect ? Tokens.success : pillarCard.tone }
                                    }
                                }
                                Rectangle {
                                    anchors.fill: parent
                                    radius: 14
                                    color: "transparent"
                                    border.color: pillarCard.tone
                                    border.width: 1.5
                                    visible: pillarCard.row.selected
                                }
                                MouseArea { anchors.fill: parent; onClicked: page.tapPillar(pillarCard.row.id) }
                            }
                        }
                    }

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6
                        Text { Layout.fillWidth: true; text: root.texts.findingsTitle; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 15; font.bold: true }
                        Repeater {
                            model: page.filterChips
                            ChoiceChip {
                                required property var modelData
                                objectName: "auditPage.filter." + modelData.mode
                                text: modelData.title
                                selected: modelData.selected
                                tint: root.accent
                                onClicked: page.setFilter(modelData.mode)
                            }
                        }
                    }

                    GlassCard {
                        id: emptyFindings
                        visible: page.findingRows.count === 0
                        Layout.fillWidth: true
                        ColumnLayout {
                            width: emptyFindings.width - 32
                            Text { objectName: "auditPage.emptyTitle"; text: root.texts.emptyTitle; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 13; font.bold: true }
                            Text { text: root.texts.switchHint; textFormat: Text.PlainText; color: Tokens.textSecondary; font.pixelSize: 12 }
                        }
                    }

                    Repeater {
                        model: page.findingRows
                        GlassCard {
                            id: findingCard
                            required property var row
                            objectName: "auditPage.finding." + row.id
                            Layout.fillWidth: true
                            padding: 12
                            RowLayout {
                                width: findingCard.width - 24
                                spacing: 10
                                Symbol {
                                    objectName: "auditPage.finding.check"
                                    visible: !findingCard.row.passed
                                    name: findingCard.row.selected ? "checkmark.square.fill" : "square"
                                    color: findingCard.row.selected ? root.accent : Tokens.textMuted
                                    size: 16
                                    MouseArea { anchors.fill: parent; onClicked: page.toggleSelection(findingCard.row.id) }
                                }
                                Symbol { visible: findingCard.row.passed; name: "checkmark.seal.fill"; color: Tokens.success; size: 16 }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 3
                                    RowLayout {
                                        spacing: 6
                                        Text { text: findingCard.row.title; textFormat: Text.PlainText; color: Tokens.textPrimary; font.pixelSize: 13; font.weight: Font.DemiBold }
                                        ChoiceChip { text: findingCard.row.impact; selected: true; tint: findingCard.row.impactLevel === 3 ? Tokens.danger : findingCard.row.impactLevel === 2 ? Tokens.warning : Tokens.textMuted }
                                        ChoiceChip { text: findingCard.row.pillar; selected: false }
                                    }
                                    Text { Layout.fillWidth: true; text: findingCard.row.reason; textFormat: Text.PlainText; color: Tokens.textSecondary; font.pixelSize: 11; wrapMode: Text.WordWrap }
                                    Text { Layout.fillWidth: true; text: findingCard.row.values; textFormat: Text.PlainText; color: Tokens.textMuted; font.pixelSize: 11; font.family: "DejaVu Sans Mono"; wrapMode: Text.WordWrap }
                                }
                                PrimaryButton {
                                    objectName: "auditPage.finding.fix"
                                    visible: !findingCard.row.passed
                                    text: root.texts.fix
                                    enabled: !root.viewModel.isBusy
                                    onClicked: page.fix(findingCard.row.id)
                                }
                                GlassButton {
                                    objectName: "auditPage.finding.inspect"
                                    contentItem: Symbol { name: "slider.horizontal.3"; size: 11 }
                                    Basic.ToolTip.text: root.texts.inspect
                                    Basic.ToolTip.visible: hovered
                                    onClicked: page.inspect(findingCard.row.id)
                                }
                            }
                        }
                    }
                    Item { implicitHeight: 4 }
                }
            }

            PageBanner {
                objectName: "auditPage.banner"
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.topMargin: 10
                anchors.leftMargin: 18
                anchors.rightMargin: 18 + scroll.width - scroll.availableWidth
                over: scroll
                model: page.banner
                accent: root.accent
                onDismissed: page.dismissStatus()
            }
        }
    }
}
