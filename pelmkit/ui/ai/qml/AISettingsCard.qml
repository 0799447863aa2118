import QtQuick
import QtQuick.Controls.Basic as Basic
import QtQuick.Layouts
import Pelm.Design
import Pelm.AI

// The one-stop AI settings of a host: the credits account, quick model picks, the model
// browser, the provider tiles with the own key, and the advanced settings. Every choice goes to
// the host through the card's model; the card stores no key and no configuration.
ColumnLayout {
    id: card

    required property AISettingsCardModel settings
    property color accentColor: Tokens.accentCyan
    property string language: ""

    readonly property CreditsAccount account: settings.account
    readonly property int revision: settings.revision + lang.revision
    readonly property var sections: settings.sections(revision)
    readonly property var wallet: account.wallet(lang.code, account.revision)
    readonly property var picks: settings.quickPicks(lang.code, revision)
    readonly property var browser: settings.browser(lang.code, revision)
    readonly property var providers: settings.providers(lang.code, revision)
    readonly property var advanced: settings.advanced(lang.code, revision)

    function tint(color) {
        return color === undefined ? card.accentColor : color
    }

    spacing: 12
    onVisibleChanged: if (visible) settings.cameOnScreen()
    Component.onCompleted: if (visible) settings.cameOnScreen()

    ViewLanguage {
        id: lang
        override: card.language
    }

    component Chip: Rectangle {
        property string text
        property color tint

        implicitWidth: chipText.implicitWidth + 12
        implicitHeight: chipText.implicitHeight + 4
        radius: height / 2
        color: Qt.rgba(tint.r, tint.g, tint.b, 0.14)

        Text {
            id: chipText
            anchors.centerIn: parent
            text: parent.text
            textFormat: Text.PlainText
            font.pixelSize: 10
            font.weight: Font.Medium
            color: parent.tint
        }
    }

    component DisclosureCard: GlassCard {
        id: frame

        property string title
        property string flag
        readonly property bool expanded: card.sections[flag] === true
        default property alias body: holder.data

        Layout.fillWidth: true
        padding: 12
        cornerRadius: 14

        ColumnLayout {
            width: parent.width
            spacing: frame.expanded ? 12 : 0

            Basic.Button {
                objectName: "card." + frame.flag
                Layout.fillWidth: true
                padding: 0
                background: Item {}
                onClicked: card.settings.toggleSection(frame.flag)
                contentItem: RowLayout {
                    spacing: 7

                    Symbol {
                        Layout.preferredWidth: 12
                        name: "chevron.down"
                        rotation: frame.expanded ? 0 : -90
                        size: 11
                        font.weight: Font.DemiBold
                        color: Tokens.textSecondary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: frame.title
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                        color: frame.expanded ? Tokens.textPrimary : Tokens.textSecondary
                    }
                }
            }
            ColumnLayout {
                id: holder
                Layout.fillWidth: true
                visible: frame.expanded
                spacing: 10
            }
        }
    }

    // 1. The credits account.
    GlassCard {
        objectName: "card.credits"
        Layout.fillWidth: true
        padding: 16
        cornerRadius: 14

        ColumnLayout {
            width: parent.width
            spacing: 12

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Rectangle {
                    implicitWidth: 9
                    implicitHeight: 9
                    radius: 4.5
                    color: card.wallet.healthColor
                }
                Text {
                    Layout.fillWidth: true
                    text: lang.t("1. Fennimor Account (Easiest Way)",
                                 "1. Fennimor Hesabı (En Kolay Yol)", lang.revision)
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 14
                    font.bold: true
                    color: Tokens.textPrimary
                }
                GlassButton {
                    objectName: "card.credits.refresh"
                    visible: card.account.isSignedIn
                    enabled: !card.account.isRefreshing
                    leftPadding: 28
                    text: lang.t("Refresh", "Yenile", lang.revision)
                    onClicked: card.account.refresh()

                    Symbol {
                        anchors.left: parent.left
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        visible: !card.account.isRefreshing
                        name: "arrow.clockwise"
                        size: 12
                        color: Tokens.textPrimary
                    }
                    MiniSpinner {
                        anchors.left: parent.left
                        anchors.leftMargin: 10
                        anchors.verticalCenter: parent.verticalCenter
                        visible: card.account.isRefreshing
                    }
                }
                Rectangle {
                    objectName: "card.credits.notConnected"
                    visible: !card.account.isSignedIn
                    implicitWidth: notConnected.implicitWidth + 18
                    implicitHeight: notConnected.implicitHeight + 6
                    radius: height / 2
                    color: Tokens.surface2

                    Text {
                        id: notConnected
                        anchors.centerIn: parent
                        text: lang.t("Not connected", "Bağlı değil", lang.revision)
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: Tokens.textSecondary
                    }
                }
            }

            RowLayout {
                objectName: "card.credits.balanceRow"
                Layout.fillWidth: true
                visible: card.wallet.showsAccount
                spacing: 12

                // The balance and the address give way to the buttons: a long address is cut
                // in the middle as the wallet cuts it, a balance of many digits shrinks and then
                // is cut, and the buttons wrap down to one a line before anything leaves the card.
                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.minimumWidth: 0
                    spacing: 3

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        Text {
                            objectName: "card.credits.balance"
                            Layout.alignment: Qt.AlignBaseline
                            Layout.fillWidth: true
                            Layout.minimumWidth: Math.min(implicitWidth, 120)
                            Layout.maximumWidth: implicitWidth
                            text: card.wallet.balanceText
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            fontSizeMode: Text.HorizontalFit
                            minimumPixelSize: 13
                            elide: Text.ElideRight
                            font.pixelSize: 21
                            font.bold: true
                            color: Tokens.textPrimary
                        }
                        Text {
                            objectName: "card.credits.dollars"
                            Layout.alignment: Qt.AlignBaseline
                            Layout.fillWidth: true
                            Layout.minimumWidth: Math.min(implicitWidth, 56)
                            Layout.preferredWidth: Math.min(implicitWidth, 96)
                            Layout.maximumWidth: implicitWidth
                            text: card.wallet.dollarText
                            textFormat: Text.PlainText
                            maximumLineCount: 1
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            color: Tokens.textSecondary
                        }
                    }
                    Text {
                        objectName: "card.credits.email"
                        Layout.fillWidth: true
                        Layout.minimumWidth: 0
                        visible: card.wallet.email.length > 0
                        text: card.wallet.email
                        textFormat: Text.PlainText
                        maximumLineCount: 1
                        elide: Text.ElideMiddle
                        font.pixelSize: 12
                        color: Tokens.textSecondary
                    }
                }
                FlowLayout {
                    id: accountButtons
                    // Two buttons a line in both languages, the rest of the row for the account.
                    Layout.preferredWidth: 220
                    Layout.minimumWidth: Math.max(topUpButton.implicitWidth,
                                                  spendingButton.implicitWidth,
                                                  signOutButton.implicitWidth)
                    spacing: 6
                    lineSpacing: 6

                    PrimaryButton {
                        id: topUpButton
                        objectName: "card.credits.topUp"
                        text: lang.t("Top Up ↗", "Kredi Yükle ↗", lang.revision)
                        onClicked: card.account.openTopUpPage(lang.code)
                    }
                    GlassButton {
                        id: spendingButton
                        objectName: "card.credits.spending"
                        text: lang.t("Spending ↗", "Harcama Özeti ↗", lang.revision)
                        onClicked: card.account.openBudgetsPage(lang.code)
                    }
                    GlassButton {
                        id: signOutButton
                        objectName: "card.credits.signOut"
                        text: lang.t("Sign Out", "Çıkış", lang.revision)
                        onClicked: card.account.signOut()
                    }
                }
            }
            Rectangle {
                Layout.fillWidth: true
                visible: card.wallet.showsAccount && card.wallet.showsBudgetSummary
                implicitHeight: 1
                color: Tokens.borderSubtle
            }
            AppBudgetSummaryBlock {
                Layout.fillWidth: true
                visible: card.wallet.showsAccount && card.wallet.showsBudgetSummary
                account: card.account
                language: lang.code
            }
            Basic.Button {
                objectName: "card.showBudgetEditor"
                Layout.fillWidth: true
                visible: card.wallet.showsAccount
                padding: 0
                background: Item {}
                onClicked: card.settings.toggleSection("showBudgetEditor")
                contentItem: RowLayout {
                    spacing: 5

                    Symbol {
                        name: "chevron.down"
                        rotation: card.sections.showBudgetEditor ? 0 : -90
                        size: 10
                        font.weight: Font.DemiBold
                        color: Tokens.textMuted
                    }
                    Text {
                        Layout.fillWidth: true
                        text: lang.t("Spending limits & low-balance alerts",
                                     "Harcama limiti ve düşük bakiye uyarısı", lang.revision)
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        font.weight: Font.Medium
                        color: Tokens.textSecondary
                    }
                }
            }
            Loader {
                Layout.fillWidth: true
                active: card.wallet.showsAccount && card.sections.showBudgetEditor
                visible: active
                sourceComponent: AppBudgetEditorBlock {
                    account: card.account
                    language: lang.code
                }
            }
            Text {
                objectName: "card.credits.pitch"
                Layout.fillWidth: true
                visible: !card.wallet.showsAccount
                text: lang.t("Use all AI models right away with one account — no API keys or technical setup needed.",
                             "API anahtarı veya teknik kurulum gerekmeden tek hesapla tüm AI modellerini hemen kullanın.",
                             lang.revision)
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Tokens.textSecondary
            }
            CreditsAuthBlock {
                Layout.fillWidth: true
                visible: !card.wallet.showsAccount
                account: card.account
                accentColor: card.accentColor
                language: lang.code
            }
            Rectangle {
                objectName: "card.credits.error"
                Layout.fillWidth: true
                visible: card.wallet.errorText.length > 0
                implicitHeight: errorRow.implicitHeight + 18
                radius: 8
                color: Qt.rgba(Tokens.danger.r, Tokens.danger.g, Tokens.danger.b, 0.16)

                RowLayout {
                    id: errorRow
                    anchors.fill: parent
                    anchors.margins: 9
                    spacing: 6

                    Symbol {
                        objectName: "card.credits.errorSymbol"
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 1
                        name: "exclamationmark.triangle.fill"
                        size: 11
                        color: Tokens.warning
                    }
                    Text {
                        objectName: "card.credits.errorText"
                        Layout.fillWidth: true
                        text: card.wallet.errorText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: Tokens.textPrimary
                    }
                }
            }
        }
    }

    // 2. Quick picks.
    GlassCard {
        objectName: "card.quickPicks"
        Layout.fillWidth: true
        padding: 16
        cornerRadius: 14

        ColumnLayout {
            width: parent.width
            spacing: 11

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Text {
                        Layout.fillWidth: true
                        text: card.picks.title
                        textFormat: Text.PlainText
                        font.pixelSize: 14
                        font.bold: true
                        color: Tokens.textPrimary
                    }
                    Text {
                        Layout.fillWidth: true
                        text: card.picks.subtitle
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 12
                        color: Tokens.textSecondary
                    }
                }
                Rectangle {
                    Layout.alignment: Qt.AlignTop
                    Layout.maximumWidth: card.width / 2
                    implicitWidth: activeText.implicitWidth + 18
                    implicitHeight: activeText.implicitHeight + 8
                    radius: height / 2
                    color: Qt.rgba(card.accentColor.r, card.accentColor.g, card.accentColor.b, 0.14)
                    border.width: 1
                    border.color: Qt.rgba(card.accentColor.r, card.accentColor.g,
                                          card.accentColor.b, 0.35)

                    Text {
                        id: activeText
                        objectName: "card.activeModel"
                        anchors.fill: parent
                        anchors.leftMargin: 9
                        anchors.rightMargin: 9
                        verticalAlignment: Text.AlignVCenter
                        text: card.picks.activeText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        font.weight: Font.DemiBold
                        color: card.accentColor
                    }
                }
            }

            GridLayout {
                Layout.fillWidth: true
                columns: 2
                columnSpacing: 8
                rowSpacing: 8

                Repeater {
                    model: card.picks.tiles

                    Basic.Button {
                        id: tile
                        required property var modelData

                        objectName: "card.pick." + modelData.key
                        Layout.fillWidth: true
                        Layout.preferredWidth: 10
                        Layout.minimumHeight: 84
                        padding: 11
                        onClicked: card.settings.pickRow(modelData.rowId)
                        background: Rectangle {
                            radius: 11
                            color: tile.modelData.selected
                                   ? Qt.rgba(card.accentColor.r, card.accentColor.g,
                                             card.accentColor.b, 0.16)
                                   : Tokens.surface1
                            border.width: 1
                            border.color: tile.modelData.selected
                                          ? Qt.rgba(card.accentColor.r, card.accentColor.g,
                                                    card.accentColor.b, 0.8)
                                          : Tokens.borderSubtle
                        }
                        contentItem: ColumnLayout {
                            spacing: 5

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 6

                                Text {
                                    Layout.fillWidth: true
                                    text: tile.modelData.title
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                    color: Tokens.textPrimary
                                }
                                Chip {
                                    objectName: "card.pick.badge"
                                    text: tile.modelData.badge
                                    tint: card.tint(tile.modelData.badgeColor)
                                }
                            }
                            Text {
                                Layout.fillWidth: true
                                text: tile.modelData.description
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 2
                                elide: Text.ElideRight
                                font.pixelSize: 11
                                color: Tokens.textSecondary
                            }
                            Item {
                                Layout.fillHeight: true
                            }
                            Text {
                                Layout.fillWidth: true
                                text: tile.modelData.modelName
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                                font.pixelSize: 11
                                font.weight: Font.Medium
                                color: Tokens.textMuted
                            }
                        }
                    }
                }
            }
        }
    }

    // 3. The model browser.
    DisclosureCard {
        title: card.browser.title
        flag: "showAllModels"

        RowLayout {
            Layout.fillWidth: true
            spacing: 6

            Symbol {
                name: "magnifyingglass"
                size: 12
                color: Tokens.textMuted
            }
            GlassTextField {
                objectName: "card.search"
                Layout.fillWidth: true
                font.pixelSize: 12
                placeholderText: card.browser.placeholder
                text: card.settings.searchQuery
                onTextEdited: card.settings.setSearchQuery(text)
            }
            Basic.Button {
                objectName: "card.search.clear"
                visible: card.settings.searchQuery.length > 0
                padding: 2
                background: Item {}
                onClicked: card.settings.setSearchQuery("")
                contentItem: Symbol {
                    name: "xmark.circle.fill"
                    size: 12
                    color: Tokens.textMuted
                }
            }
        }
        FlowLayout {
            Layout.fillWidth: true
            spacing: 6
            lineSpacing: 6

            Repeater {
                model: card.browser.chips

                Basic.Button {
                    required property var modelData

                    objectName: "card.chip." + modelData.key
                    leftPadding: 10
                    rightPadding: 10
                    topPadding: 4.5
                    bottomPadding: 4.5
                    onClicked: card.settings.setSelectedCategory(modelData.key)
                    background: Rectangle {
                        radius: height / 2
                        color: parent.modelData.chosen ? card.accentColor : Tokens.surface2
                        border.width: parent.modelData.chosen ? 0 : 1
                        border.color: Tokens.borderSubtle
                    }
                    contentItem: Text {
                        text: parent.modelData.title
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: parent.modelData.chosen ? Font.DemiBold : Font.Medium
                        color: parent.modelData.chosen ? Qt.rgba(0, 0, 0, 0.9)
                                                       : Tokens.textPrimary
                    }
                }
            }
        }
        ListView {
            objectName: "card.modelList"
            Layout.fillWidth: true
            visible: card.browser.rows.length > 0
            implicitHeight: Math.min(260, Math.max(160, contentHeight))
            clip: true
            spacing: 6
            model: card.browser.rows
            Basic.ScrollBar.vertical: Basic.ScrollBar {
                policy: Basic.ScrollBar.AlwaysOn
            }

            delegate: Basic.Button {
                id: modelRow
                required property var modelData

                objectName: "card.model." + modelData.id
                width: ListView.view.width - 10
                leftPadding: 10
                rightPadding: 10
                topPadding: 8
                bottomPadding: 8
                onClicked: card.settings.pickRow(modelData.id)
                background: Rectangle {
                    radius: 9
                    color: modelRow.modelData.selected ? Tokens.surface3 : Tokens.surface1
                    border.width: 1
                    border.color: modelRow.modelData.selected
                                  ? Qt.rgba(card.accentColor.r, card.accentColor.g,
                                            card.accentColor.b, 0.8)
                                  : Tokens.borderSubtle
                }
                contentItem: ColumnLayout {
                    spacing: 5

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 6

                        Text {
                            text: modelRow.modelData.displayName
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            Layout.maximumWidth: modelRow.availableWidth * 0.55
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: Tokens.textPrimary
                        }
                        Repeater {
                            model: modelRow.modelData.nameBadges

                            Chip {
                                required property var modelData
                                text: modelData.text
                                tint: card.tint(modelData.tint)
                            }
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                        Text {
                            text: modelRow.modelData.vendor
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            font.weight: Font.Medium
                            color: Tokens.textMuted
                        }
                        Symbol {
                            visible: modelRow.modelData.selected
                            name: "checkmark.circle.fill"
                            size: 13
                            color: card.accentColor
                        }
                    }
                    Text {
                        Layout.fillWidth: true
                        visible: modelRow.modelData.summary.length > 0
                        text: modelRow.modelData.summary
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        maximumLineCount: 2
                        elide: Text.ElideRight
                        font.pixelSize: 11
                        color: Tokens.textSecondary
                    }
                    Flow {
                        Layout.fillWidth: true
                        spacing: 5

                        Repeater {
                            model: modelRow.modelData.badges

                            Chip {
                                required property var modelData
                                text: modelData.text
                                tint: card.tint(modelData.tint)
                            }
                        }
                    }
                }
            }
        }
        Text {
            objectName: "card.modelList.empty"
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            visible: card.browser.rows.length === 0
            text: card.browser.emptyText
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Tokens.textMuted
        }
    }

    // 4. Own key and provider tiles.
    DisclosureCard {
        title: card.providers.title
        flag: "showOwnKeySection"

        RowLayout {
            Layout.fillWidth: true

            Text {
                Layout.fillWidth: true
                text: card.providers.description
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Tokens.textSecondary
            }
            GlassButton {
                objectName: "card.connectIlvane"
                visible: card.providers.showsIlvane
                symbol: "bolt.fill"
                text: lang.t("Connect Ilvane", "Ilvane Bağla", lang.revision)
                onClicked: card.settings.connectIlvane()
            }
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Repeater {
                model: card.providers.tiles

                Basic.Button {
                    id: providerTile
                    required property var modelData

                    objectName: "card.provider." + modelData.provider
                    Layout.fillWidth: true
                    Layout.preferredWidth: 10
                    padding: 10
                    onClicked: card.settings.selectProvider(modelData.provider)
                    background: Rectangle {
                        radius: 10
                        color: providerTile.modelData.selected ? Tokens.surface3 : Tokens.surface1
                        border.width: 1
                        border.color: providerTile.modelData.selected
                                      ? Qt.rgba(card.accentColor.r, card.accentColor.g,
                                                card.accentColor.b, 0.85)
                                      : Tokens.borderSubtle
                    }
                    contentItem: ColumnLayout {
                        spacing: 4

                        RowLayout {
                            Layout.fillWidth: true
                            spacing: 6

                            Symbol {
                                name: Symbols.has(providerTile.modelData.icon)
                                      ? providerTile.modelData.icon : "display"
                                size: 12
                                color: providerTile.modelData.selected ? card.accentColor
                                                                       : Tokens.textSecondary
                            }
                            Item {
                                Layout.fillWidth: true
                            }
                            Symbol {
                                visible: providerTile.modelData.selected
                                name: "checkmark.circle.fill"
                                size: 12
                                color: card.accentColor
                            }
                        }
                        Text {
                            Layout.fillWidth: true
                            text: providerTile.modelData.title
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            color: Tokens.textPrimary
                        }
                        Text {
                            Layout.fillWidth: true
                            text: providerTile.modelData.subtitle
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 11
                            color: Tokens.textSecondary
                        }
                    }
                }
            }
        }
        ColumnLayout {
            objectName: "card.keyBlock"
            Layout.fillWidth: true
            visible: card.providers.block === "apiKey"
            spacing: 6

            RowLayout {
                Layout.fillWidth: true

                Text {
                    Layout.fillWidth: true
                    text: lang.t("API Key (macOS Keychain)", "API Anahtarı (macOS Keychain)",
                                 lang.revision)
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                    color: Tokens.textSecondary
                }
                RowLayout {
                    visible: card.providers.showsSavedBadge
                    spacing: 4

                    Symbol {
                        objectName: "card.key.savedSymbol"
                        name: "checkmark.shield.fill"
                        size: 11
                        color: Tokens.success
                    }
                    Text {
                        objectName: "card.key.saved"
                        text: lang.t("Saved securely", "Güvenle kayıtlı", lang.revision)
                        textFormat: Text.PlainText
                        font.pixelSize: 11
                        font.weight: Font.Medium
                        color: Tokens.success
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                GlassTextField {
                    objectName: "card.key.field"
                    Layout.fillWidth: true
                    cornerRadius: 9
                    placeholderWraps: true
                    echoMode: TextInput.Password
                    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText
                                      | Qt.ImhNoAutoUppercase
                    placeholderText: card.providers.keyPlaceholder
                    text: card.providers.apiKeyInput
                    onTextEdited: card.settings.setAPIKeyInput(text)
                }
                PrimaryButton {
                    objectName: "card.key.save"
                    enabled: card.providers.saveEnabled
                    opacity: enabled ? 1 : 0.55
                    text: lang.t("Save Key", "Kaydet", lang.revision)
                    onClicked: card.settings.saveAPIKey(lang.code)
                }
                GlassButton {
                    objectName: "card.key.clear"
                    visible: card.providers.showsClear
                    text: lang.t("Clear", "Temizle", lang.revision)
                    onClicked: card.settings.clearAPIKey(lang.code)
                }
            }
            Text {
                objectName: "card.key.feedback"
                Layout.fillWidth: true
                visible: text.length > 0
                text: card.providers.feedback
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 11
                color: card.providers.feedbackIsError ? Tokens.danger : Tokens.success
            }
        }
        RowLayout {
            objectName: "card.creditsHint"
            Layout.fillWidth: true
            visible: card.providers.block === "creditsHint"
            spacing: 6

            Symbol {
                name: Symbols.has(card.providers.hintIcon) ? card.providers.hintIcon
                                                           : "info.circle.fill"
                size: 12
                color: card.providers.hintUsesAccent ? card.accentColor : Tokens.success
            }
            Text {
                Layout.fillWidth: true
                text: card.providers.hintText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 12
                color: Tokens.textSecondary
            }
        }
    }

    // 5. Advanced settings.
    DisclosureCard {
        title: card.advanced.title
        flag: "showAdvancedSettings"

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Text {
                objectName: "card.catalogLine"
                Layout.fillWidth: true
                text: card.advanced.catalogLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                color: Tokens.textSecondary
            }
            GlassButton {
                objectName: "card.updateModels"
                enabled: !card.settings.isSyncing
                leftPadding: 28
                text: lang.t("Update Model List", "Model Listesini Güncelle", lang.revision)
                onClicked: card.settings.updateModelList()

                Symbol {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    visible: !card.settings.isSyncing
                    name: "arrow.triangle.2.circlepath"
                    size: 12
                    color: Tokens.textPrimary
                }
                MiniSpinner {
                    anchors.left: parent.left
                    anchors.leftMargin: 10
                    anchors.verticalCenter: parent.verticalCenter
                    visible: card.settings.isSyncing
                }
            }
        }
        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Tokens.borderSubtle
        }
        Text {
            text: lang.t("Manual Endpoint & Model Override", "Manuel Uç Nokta & Model Ayarı",
                         lang.revision)
            textFormat: Text.PlainText
            font.pixelSize: 11
            font.weight: Font.DemiBold
            color: Tokens.textSecondary
        }
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 10
            rowSpacing: 8

            Text {
                Layout.preferredWidth: 92
                text: lang.t("Endpoint", "Uç Nokta", lang.revision)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Tokens.textSecondary
            }
            GlassTextField {
                objectName: "card.endpoint"
                Layout.fillWidth: true
                cornerRadius: 8
                horizontalPadding: 9
                verticalPadding: 6
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 12
                placeholderText: card.advanced.endpointPlaceholder
                text: card.settings.endpointURL
                onTextEdited: card.settings.setEndpointURL(text)
            }
            Text {
                Layout.preferredWidth: 92
                text: lang.t("Model ID", "Model Kimliği", lang.revision)
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.Medium
                color: Tokens.textSecondary
            }
            GlassTextField {
                objectName: "card.model"
                Layout.fillWidth: true
                cornerRadius: 8
                horizontalPadding: 9
                verticalPadding: 6
                font.family: "DejaVu Sans Mono"
                font.pixelSize: 12
                placeholderText: card.advanced.modelPlaceholder
                text: card.settings.model
                onTextEdited: card.settings.setModel(text)
            }
        }
    }
}
