/*
 * Turns the view model's per-application data into the maps and lists the QML page reads, and
 * forwards the page's actions back to the view model. Every read recomputes the filtered list and
 * the selection through PerAppOverridesUIState, so the list, the header and the cards always agree
 * on one application. Whether that application's overrides were read decides whether chips may be
 * marked and commands shown. refreshRows pushes the application rows and the four cards (language
 * first, then three switches) into row models keyed by bundle identifier and by override key.
 */
#include "dovrel/app/pages/PerAppPageModel.h"

#include "dovrel/app/viewmodels/PerAppViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/UnreadReason.h"
#include "dovrel/core/perapp/PerAppLanguageOption.h"
#include "dovrel/core/perapp/PerAppOverrideService.h"

#include <array>

namespace dovrel {

namespace {

// A command for the strip; an identifier no command may carry gives none.
QString preview(const std::function<std::string()>& make) {
    // Any std::exception from the command builder becomes an empty string, so the strip shows
    // nothing instead of the exception leaving a QML property read.
    try {
        return qText(make());
    } catch (const std::exception&) {
        return {};
    }
}

}  // namespace

// Registers, through follow, the per-app signals this page depends on: the application list, the
// selection, the stored states, loading and busy.
void PerAppPageModel::attached() {
    follow(viewModel()->perApp(), &PerAppViewModel::installedAppsChanged,
           &PerAppViewModel::selectedPerAppBundleIDChanged, &PerAppViewModel::perAppStatesChanged,
           &PerAppViewModel::isLoadingInstalledAppsChanged, &PerAppViewModel::isBusyPerAppChanged);
    // The closure reads the status at the moment the signal arrives, not the value it had when
    // attached.
    followStatus(viewModel()->perApp(), &PerAppViewModel::lastPerAppActionStatusChanged,
                 [this] { return viewModel()->perApp().lastPerAppActionStatus(); });
    // Only an empty list starts a scan; passing false here, where refreshApps passes true, keeps
    // this automatic scan without a toast. An attach after a scan that found nothing starts
    // another one.
    if (viewModel()->perApp().installedApps().empty()) {
        viewModel()->perApp().loadInstalledAppsForPerAppOverrides(false);
    }
}

// Every count falls back to 0 without a view model, so the texts can be read before one is set.
QVariantMap PerAppPageModel::texts() const {
    const auto installed = viewModel() ? viewModel()->perApp().installedApps().size() : 0;
    const auto customized =
        viewModel() ? PerAppOverridesUIState::customizedCount(viewModel()->perApp().installedApps(),
                                                              viewModel()->perApp().perAppStates())
                    : 0;
    // Example: 2 customized and 1 unread give "Customized (2, 1 unknown)"; with 0 unread the part
    // is empty and the pill reads "Customized (2)".
    const auto unread = viewModel() ? PerAppOverridesUIState::unreadCount(
                                          viewModel()->perApp().installedApps(),
                                          viewModel()->perApp().perAppStates(),
                                          viewModel()->perApp().perAppReadFailures())
                                    : 0;
    // Applications not read are not known to be uncustomized: the pill says how many there are.
    const QString unreadPart = unread == 0
                                   ? QString()
                                   : QStringLiteral(", ") + decimal(unread) + QStringLiteral(" ") +
                                         text("unknown", "bilinmiyor");
    // While a scan runs, the refresh button's label changes to the scanning text.
    const bool loading = viewModel() && viewModel()->perApp().isLoadingInstalledApps();
    // The footer names the selected application and is empty when there is none.
    const auto app = selectedApp();
    return {
        {"title", headerTitle(TweakSidebarDestination::Kind::perApp)},
        {"subtitle", text("Customize language, Vim key-repeat, App Nap & clean launch for "
                          "individual apps without changing system-wide macOS defaults.",
                          "Sistem genelini bozmadan yalnızca seçtiğiniz uygulama için dil, tuş "
                          "tekrarı, App Nap ve temiz açılış ayarlarını özelleştirin.")},
        {"refresh",
         loading ? text("Scanning…", "Taranıyor…") : text("Refresh Apps", "Uygulamaları Yenile")},
        {"loading",
         text("Scanning installed macOS applications…", "Kurulu macOS uygulamaları taranıyor…")},
        {"searchPlaceholder", text("Search apps or bundle ID…", "Uygulama veya bundle ID ara…")},
        {"allPill",
         text("All", "Tümü") + QStringLiteral(" (") + decimal(installed) + QStringLiteral(")")},
        {"customizedPill", text("Customized", "Özelleştirilen") + QStringLiteral(" (") +
                               decimal(customized) + unreadPart + QStringLiteral(")")},
        {"nothingSelected",
         text("Select an installed macOS app from the left list to inspect and customize its "
              "overrides.",
              "Özel ayarlarını görmek ve özelleştirmek için soldaki listeden bir macOS "
              "uygulaması seçin.")},
        {"launch", text("Launch App", "Uygulamayı Aç")},
        {"resetAll", text("Reset All", "Tümünü Sıfırla")},
        {"footer", app ? text("Changes take effect the next time '", "Değişiklikler '") +
                             qText(app->displayName) +
                             text("' is launched (quit with ⌘Q and reopen).",
                                  "' kapatılıp (⌘Q) yeniden açıldığında etkinleşir.")
                       : QString()},
        {"copyCommand", text("Copy command", "Komutu kopyala")},
    };
}

// Without a view model the banner is built from an empty status; otherwise the per-app busy flag
// and its message are combined with the page's status.
QVariantMap PerAppPageModel::banner() const {
    if (!viewModel()) {
        return bannerMap({});
    }
    return bannerMap(PageStatusBanner::of(
        viewModel()->perApp().isBusyPerApp(),
        stdText(text("Updating per-app preference…", "Uygulama özel ayarı güncelleniyor…")),
        bannerStatus()));
}

QString PerAppPageModel::searchQuery() const {
    return qText(state_.searchQuery);
}

// Stores the query as typed; filteredApps does the trimming and lower-casing, so the field keeps
// what the user entered. Every property shares the changed signal, so one emit refreshes them all.
void PerAppPageModel::setSearchQuery(const QString& query) {
    state_.searchQuery = stdText(query);
    emit changed();
}

void PerAppPageModel::setShowOverriddenOnly(bool only) {
    state_.showOverriddenOnly = only;
    emit changed();
}

// Recomputed on each call with no cache, so selectedApp, apps and cards each filter again against
// the current states.
std::vector<InstalledMacApp> PerAppPageModel::filtered() const {
    if (!viewModel()) {
        return {};
    }
    return state_.filteredApps(viewModel()->perApp().installedApps(),
                               viewModel()->perApp().perAppStates());
}

// Unread means a read failure is recorded for the application, or its preferences need a read that
// has not yet been made.
std::optional<DefaultsExecutorError> PerAppPageModel::unreadFailure(
    const InstalledMacApp& app) const {
    return PerAppOverridesUIState::unreadFailure(app, viewModel()->perApp().perAppStates(),
                                                 viewModel()->perApp().perAppReadFailures());
}

// The filtered list is passed, so without an explicit selection the first visible row wins.
// Example: no selection, and a search for "xc" leaves Xcode first, so Xcode is selected even when
// the installed list starts with another application.
std::optional<InstalledMacApp> PerAppPageModel::selectedApp() const {
    if (!viewModel()) {
        return std::nullopt;
    }
    return PerAppOverridesUIState::selectedApp(viewModel()->perApp().installedApps(), filtered(),
                                               viewModel()->perApp().selectedPerAppBundleID());
}

// The selection is resolved once before the loop, not once per row.
QVariantList PerAppPageModel::apps() const {
    QVariantList list;
    const auto selection = selectedApp();
    for (const auto& app : filtered()) {
        // A row is marked selected by an equal bundle identifier, and its unknown flag lets the
        // list badge applications whose count cannot be trusted.
        list.append(QVariantMap{
            {"bundleIdentifier", qText(app.bundleIdentifier)},
            {"displayName", qText(app.displayName)},
            {"overrideCount", PerAppOverridesUIState::rowOverrideCount(
                                  app.bundleIdentifier, viewModel()->perApp().perAppStates())},
            {"unknown", unreadFailure(app).has_value()},
            {"selected", selection && selection->bundleIdentifier == app.bundleIdentifier},
        });
    }
    return list;
}

// Example: a read failure with an empty stored state gives hasAnyOverride false, canReset true and
// unknown true, so the header shows no override yet still allows a reset.
QVariantMap PerAppPageModel::selected() const {
    const auto app = selectedApp();
    if (!app) {
        return {};
    }
    const auto state =
        PerAppOverridesUIState::activeState(app, viewModel()->perApp().perAppStates());
    const auto failure = unreadFailure(*app);
    return {
        {"bundleIdentifier", qText(app->bundleIdentifier)},
        {"displayName", qText(app->displayName)},
        {"activeLine", decimal(static_cast<std::size_t>(state.activeOverrideCount())) +
                           QStringLiteral(" ") + text("active", "özel ayar")},
        {"hasAnyOverride", !failure && state.hasAnyOverride()},
        // Overrides that may be there can be reset; only known absence disables the button.
        {"canReset", failure.has_value() || state.hasAnyOverride()},
        {"unknown", failure.has_value()},
        {"unknownBadge", text("overrides unknown", "özel ayarlar bilinmiyor")},
        {"unreadNotice",
         failure ? text("The overrides of '", "'") + qText(app->displayName) +
                       text("' could not be read, so none is shown: ",
                            "' özel ayarları okunamadı, bu yüzden hiçbiri gösterilmiyor: ") +
                       qText(unreadReasonText(*failure, language()))
                 : QString()},
        {"requiresFullDiskAccess", app->requiresFullDiskAccess()},
        {"sandboxNotice",
         QStringLiteral("'") + qText(app->displayName) +
             text("' stores preferences in a TCC-protected Apple container — modifying it "
                  "requires Full Disk Access.",
                  "' tercihlerini macOS TCC korumalı konteynerinde saklar — değiştirmek için Tam "
                  "Disk Erişimi gerekir.")},
    };
}

// Without a selection the page gets no cards at all.
QVariantList PerAppPageModel::cards() const {
    const auto app = selectedApp();
    if (!app) {
        return {};
    }
    const auto state =
        PerAppOverridesUIState::activeState(app, viewModel()->perApp().perAppStates());
    const auto& bundle = app->bundleIdentifier;
    // Not read: no chip is chosen and no command claims to produce what the application holds.
    const bool unknown = unreadFailure(*app).has_value();
    // The builder runs only for a read application, so no preview is computed from a state that
    // stands for unknown values.
    const auto command = [unknown](const std::function<std::string()>& make) {
        return unknown ? QString() : preview(make);
    };
    const QString unknownCommand = text("Unknown (not read)", "Bilinmiyor (okunamadı)");
    QVariantList list;

    QVariantList languageChips;
    // The stored raw code is mapped to an option, and the chip whose option matches it is
    // selected; when unread, no chip is selected.
    const auto shown = perAppLanguageOptionFromRawCode(state.languageCode);
    for (const auto option : allPerAppLanguageOptions()) {
        const auto code = appleLanguageCode(option);
        // An option with no code gets a null value; chooseLanguage turns the empty string it
        // arrives as into nullopt.
        languageChips.append(QVariantMap{{"label", text(labelEN(option), labelTR(option))},
                                         {"value", code ? QVariant(qText(*code)) : QVariant()},
                                         {"selected", !unknown && option == shown}});
    }
    list.append(QVariantMap{
        {"key", QStringLiteral("AppleLanguages")},
        {"symbol", QStringLiteral("globe")},
        {"title",
         text("App Display Language (AppleLanguages)", "Uygulama Arayüz Dili (AppleLanguages)")},
        {"description",
         text("Run just this app in another language (e.g. keep macOS in Turkish while opening "
              "Xcode, Terminal, or Figma in English).",
              "Yalnızca bu uygulamayı farklı bir dilde çalıştırın (ör. macOS Türkçe kalırken "
              "Xcode, Terminal veya Figma İngilizce açılsın).")},
        {"chips", languageChips},
        {"command", command([&] {
             // The preview is built from the stored code, so the strip shows the command that
             // would produce the current state.
             return PerAppOverrideService::languageCommandPreview(bundle, state.languageCode);
         })},
        {"unknown", unknown},
        {"unknownCommand", unknownCommand},
    });

    // Texts for the three switch cards, in the order of PerAppSwitchCard::all(); the loop pairs
    // them by index, so reordering one list requires reordering the other. chips holds the labels
    // of chips 1 and 2, and chip 0 is always labelled System Default.
    struct SwitchTexts {
        const char* symbol;
        const char* titleEN;
        const char* titleTR;
        const char* descriptionEN;
        const char* descriptionTR;
        std::array<std::pair<const char*, const char*>, 2> chips;
    };
    static const std::array<SwitchTexts, 3> switches{{
        {"keyboard",
         "Key Repeat vs Accent Menu (ApplePressAndHoldEnabled)",
         "Tuş Tekrarı / Aksan Menüsü (ApplePressAndHoldEnabled)",
         "Enable rapid key repeat (Vim/code navigation) strictly in code editors while keeping "
         "accent character popups in Notes & Mail.",
         "Kod editörlerinde (VS Code, Cursor, Xcode) basılı tutunca hızlı tuş tekrarını açarken "
         "Mail/Notlar'da aksan menüsünü koruyun.",
         {{{"Rapid Key Repeat (Vim / Code)", "Hızlı Tekrar (Vim & Kod)"},
           {"Accent Popup Menu", "Aksan Menüsü"}}}},
        {"moon.zzz.fill",
         "Per-App App Nap Control (NSAppSleepDisabled)",
         "Uygulama Bazlı App Nap Engeli (NSAppSleepDisabled)",
         "Prevent macOS from throttling background renders, DAW exports, or builds for ONLY this "
         "app—without hurting MacBook battery globally.",
         "Tüm sistemi yormadan yalnızca bu uygulamanın arka plandaki render, ses veya derleme "
         "işlerinin yavaşlatılmasını engelleyin.",
         {{{"Disable App Nap (Full Speed)", "App Nap Kapalı (Tam Güç)"},
           {"Allow App Nap", "App Nap İzinli"}}}},
        {"macwindow.badge.plus",
         "Restore Previous Windows on Relaunch (NSQuitAlwaysKeepsWindows)",
         "Yeniden Açılışta Eski Pencereleri Hatırla",
         "Force Preview, QuickTime, or TextEdit to start clean with zero old windows while letting "
         "browsers and IDEs remember open sessions.",
         "Önizleme veya QuickTime gibi uygulamaların her seferinde temiz başlamasını sağlarken "
         "tarayıcı/IDE pencerelerinizi koruyun.",
         {{{"Always Clean Start", "Her Zaman Temiz Aç"},
           {"Reopen Windows", "Pencereleri Hatırla"}}}},
    }};
    // index runs over switches, and all() returns the same three entries, so both lookups stay in
    // range.
    for (std::size_t index = 0; index < switches.size(); ++index) {
        const auto& card = PerAppSwitchCard::all()[index];
        const auto& texts = switches[index];
        // The chip comparison below is optional equality: an empty chip value matches an unset
        // stored value. With nothing stored, the chip whose value is empty is the selected one.
        const auto stored = PerAppSwitchCard::storedValue(card.key, state);
        QVariantList chips;
        for (std::size_t chip = 0; chip < 3; ++chip) {
            const auto value = card.chipValues[chip];
            chips.append(QVariantMap{
                {"label", chip == 0
                              ? text("System Default", "Sistem Varsayılanı")
                              : text(texts.chips[chip - 1].first, texts.chips[chip - 1].second)},
                {"value", value ? QVariant(*value) : QVariant()},
                {"selected", !unknown && value == stored}});
        }
        list.append(QVariantMap{
            {"key", qText(rawValue(card.key))},
            {"symbol", QString::fromLatin1(texts.symbol)},
            {"title", text(texts.titleEN, texts.titleTR)},
            {"description", text(texts.descriptionEN, texts.descriptionTR)},
            {"chips", chips},
            {"command", command([&] {
                 // The stored value, not a chip value, feeds the preview, so the strip reflects
                 // what the application currently holds.
                 return PerAppOverrideService::boolCommandPreview(bundle, card.key, stored);
             })},
            {"unknown", unknown},
            {"unknownCommand", unknownCommand},
        });
    }
    return list;
}

// A linear search over the installed list, not the filtered one; an identifier that matches
// nothing changes nothing and emits nothing.
void PerAppPageModel::selectApp(const QString& bundleIdentifier) {
    if (!viewModel()) {
        return;
    }
    auto& perApp = viewModel()->perApp();
    for (const auto& app : perApp.installedApps()) {
        if (qText(app.bundleIdentifier) == bundleIdentifier) {
            perApp.selectPerApp(app);
            return;
        }
    }
}

// true, where attached passes false, makes this user-started scan differ from the automatic first
// one.
void PerAppPageModel::refreshApps() {
    if (viewModel()) {
        viewModel()->perApp().loadInstalledAppsForPerAppOverrides(true);
    }
}

// With no application to act on, this does nothing. An empty code becomes nullopt, the
// system-default choice; any other code is sent as given.
void PerAppPageModel::chooseLanguage(const QString& code) {
    if (const auto app = selectedApp()) {
        viewModel()->perApp().setPerAppLanguage(
            code.isEmpty() ? std::nullopt : std::optional<std::string>(stdText(code)), *app);
    }
}

// A key that does not parse, or a missing selection, makes this a no-op. A null or invalid value
// becomes nullopt; any other value goes through toBool.
void PerAppPageModel::chooseSwitch(const QString& key, const QVariant& value) {
    const auto app = selectedApp();
    const auto parsedKey = perAppOverrideKeyFromRaw(stdText(key));
    if (app && parsedKey) {
        viewModel()->perApp().setPerAppBoolOverride(
            value.isNull() || !value.isValid() ? std::nullopt : std::optional<bool>(value.toBool()),
            *parsedKey, *app);
    }
}

// Acts on the same application the header shows, which may be the implicit first filtered row
// rather than an explicit choice.
void PerAppPageModel::resetAll() {
    if (const auto app = selectedApp()) {
        viewModel()->perApp().resetAllPerAppOverrides(*app);
    }
}

// As with resetAll, the application launched is the one currently resolved by selectedApp.
void PerAppPageModel::launchApp() {
    if (const auto app = selectedApp()) {
        viewModel()->perApp().launchApp(*app);
    }
}

// A toast appears only when the clipboard call reports success; a failed copy gives no feedback
// here.
void PerAppPageModel::copyCommand(const QString& command) {
    if (viewModel() && viewModel()->copyTextToClipboard(stdText(command))) {
        viewModel()->showToast(
            stdText(text("Per-app command copied.", "Uygulama özel komutu kopyalandı.")), false);
    }
}

void PerAppPageModel::dismissStatus() {
    if (viewModel()) {
        viewModel()->perApp().dismissActionStatus();
    }
}

// Replaces both row models from fresh lists; the models identify rows by bundleIdentifier and key
// respectively.
void PerAppPageModel::refreshRows() {
    appRows_->update(apps());
    cardRows_->update(cards());
}

}  // namespace dovrel
