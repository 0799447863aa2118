/*
 * Turns the profiles and catalog view models into the maps and lists the QML profiles page reads,
 * and sends its actions back. Cards for quick modes, workflows and custom profiles are built by
 * one card routine that shows a loading mark instead of counts and diffs until live values are
 * read. The creator and edit forms keep their fields in state_; plain text setters emit
 * formChanged, while changes that affect cards or counts go through update, which emits both
 * signals. refreshRows pushes the three card lists into their row models.
 */
#include "dovrel/app/pages/ProfilesPageModel.h"

#include "dovrel/app/pages/PageSymbol.h"
#include "dovrel/app/pages/ProfileCardFacts.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/LiveValuesLoading.h"
#include "dovrel/app/viewmodels/ProfilePendingChanges.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"

#include <array>
#include <string>

namespace dovrel {

namespace {

// The icons the creator and editor offer, in the order symbolChoices returns them.
constexpr std::array<const char*, 8> kSymbolChoices{
    "star.fill",     "laptopcomputer",  "headphones",          "paintbrush.pointed.fill",
    "terminal.fill", "moon.stars.fill", "gamecontroller.fill", "briefcase.fill"};

}  // namespace

// The cards' match and pending changes and the creator's counts follow the live values, the
// favourites and the container setting.
void ProfilesPageModel::attached() {
    // The custom list changes the grid and the section title's count.
    follow(viewModel()->profiles(), &ProfilesViewModel::customProfilesChanged);
    followStatus(viewModel()->profiles(), &ProfilesViewModel::lastProfileActionStatusChanged,
                 [this] { return viewModel()->profiles().lastProfileActionStatus(); });
    // Live values change match, diffs and candidate counts; favourites change the favourite
    // source's count; the container setting changes what modes include.
    follow(viewModel()->catalog(), &CatalogViewModel::liveValuesChanged,
           &CatalogViewModel::favoriteTweakIDsChanged,
           &CatalogViewModel::includeProtectedAppsInModesChanged);
    // The global busy flag drives the banner.
    follow(*viewModel(), &TweakStudioViewModel::isBusyChanged);
}

// Emits both signals, so bindings on either the form fields or the cards and texts re-read.
void ProfilesPageModel::update() {
    emit changed();
    emit formChanged();
}

// customCount is 0 without a view model, and valuesRead is false, so the zero warning shows the
// loading text.
QVariantMap ProfilesPageModel::texts() const {
    const auto customCount = viewModel() ? viewModel()->profiles().customProfiles().size() : 0;
    const bool valuesRead = viewModel() && viewModel()->catalog().liveValuesLoaded();
    return {
        {"title", headerTitle(TweakSidebarDestination::Kind::profiles)},
        {"subtitle",
         text("Apply dozens of verified macOS defaults in one click. Your original values are "
              "captured first for instant rollback.",
              "Onlarca doğrulanmış macOS ayarını tek tıkla uygulayın. Orijinal değerleriniz geri "
              "alabilmek için otomatik saklanır.")},
        {"protectedSwitch", text("Include Sandboxed Apple Apps (FDA)",
                                 "Korumalı Apple Uygulamalarını Dahil Et (FDA)")},
        {"protectedHelp",
         text("When OFF (recommended), Quick Modes apply 100% of core macOS tweaks without needing "
              "Full Disk Access. Enable if you also want modes to configure Safari, Mail, "
              "TextEdit & QuickTime.",
              "Kapalıyken (önerilen) Hızlı Modlar Tam Disk Erişimi istemeden tüm temel macOS "
              "ayarlarını %100 uygular. Safari, Mail, TextEdit ve QuickTime'ı da modlara dahil "
              "etmek isterseniz açın.")},
        {"quickTitle", text("Quick System Modes", "Hızlı Sistem Modları")},
        {"quickSubtitle",
         text("Switch your Mac smoothly across 4 levels: Default, Recommended, Pro Performance, "
              "and Ultra Producer Mode.",
              "Mac'inizi 4 kademe arasında tek tıkla geçirin: Default, Önerilen, Pro Performans ve "
              "Ultra Yapımcı Modu.")},
        {"customTitle", text("My Custom Profiles (", "Özel Profillerim (") + decimal(customCount) +
                            QStringLiteral(")")},
        {"customSubtitle",
         text("Save your own modified settings, starred favorites, or full live config as a "
              "reusable 1-click profile (Studio, Menu Bar & CLI).",
              "Değiştirdiğiniz ayarları, favorilerinizi veya mevcut canlı konfigürasyonunuzu tek "
              "tıkla uygulanabilir özel profile dönüştürün (Stüdyo, Menü Çubuğu & CLI).")},
        {"workflowTitle", text("Specialized Workflow Profiles", "Uzmanlık Profilleri")},
        {"workflowSubtitle",
         text("Targeted macOS bundles for coding, minimalist focus, and screen recording.",
              "Yazılım geliştirme, minimal odak ve ekran kaydı için özel macOS paketleri.")},
        {"importJSON", text("Import JSON", "JSON İçe Aktar")},
        {"builderToggle", state_.isCreatorExpanded
                              ? text("Hide Builder", "Formu Gizle")
                              : text("New Custom Profile", "Yeni Özel Profil")},
        {"builderSymbol",
         QString::fromLatin1(state_.isCreatorExpanded ? "chevron.up"
                                                      : "person.crop.circle.badge.plus")},
        {"emptyTitle", text("No custom profiles saved yet", "Henüz kayıtlı özel profiliniz yok")},
        {"emptyBody",
         text("Capture your current Mac tweaks or favorites (e.g. 'Office 4K Desk', 'Battery "
              "Travel', 'Night Coding') and switch anytime.",
              "Mevcut Mac ayarlarınızı veya favorilerinizi (örn. 'Ofis 4K Masa', 'Gece Kodlama', "
              "'Seyahat Pil') kaydedip tek tıkla geri çağırın.")},
        {"createProfile", text("Create Profile", "Profil Oluştur")},
        {"tipTitle", text("URL Scheme & CLI Automation", "URL Şeması & CLI Otomasyonu")},
        {"tipBody", QStringLiteral("dovrel://profile?id=ultra-producer  ·  dovrel apply-profile "
                                   "<profile-id> --restart")},
        {"copyURL", text("Copy URL", "URL Kopyala")},
        {"creatorTitle", text("Create Custom User Profile", "Yeni Özel Kullanıcı Profili Oluştur")},
        {"namePlaceholder", text("Profile name (e.g. Office 4K, Travel Mode)",
                                 "Profil adı (örn. Ofis 4K, Gece Kodlama)")},
        {"descriptionPlaceholder",
         text("Optional short description", "İsteğe bağlı kısa açıklama")},
        {"icon", text("Icon", "Simge")},
        {"includeFrom", text("Include Tweaks From", "Hangi Ayarlar Kaydedilsin?")},
        // Until the live values are read no source has a tweak to capture, and none is said to
        // have none.
        {"zeroWarning",
         !valuesRead
             ? text(LiveValuesLoading::textEN, LiveValuesLoading::textTR)
             : text("This source currently has 0 tweaks — switch to 'All Live Core' or modify/star "
                    "a few tweaks first.",
                    "Bu kaynakta şu an 0 ayar var — 'Tüm Canlı Ayarlar' seçin veya önce birkaç "
                    "ayarı değiştirip/favorileyin.")},
        {"saveCreator", text("Save Custom Profile (", "Özel Profili Kaydet (") +
                            candidateCountText(state_.selectedSource) + QStringLiteral(")")},
        {"cancel", text("Cancel", "İptal")},
        {"editTitle", text("Edit Custom Profile", "Özel Profili Düzenle")},
        {"editNamePlaceholder", text("Profile name", "Profil adı")},
        {"editDescriptionPlaceholder", text("Description", "Açıklama")},
        {"updateTweaks", text("Update Tweaks:", "Ayarları Güncelle:")},
        {"saveChanges", text("Save Changes", "Değişiklikleri Kaydet")},
        {"currentMatch", text("Current Match", "Mevcut Uyum")},
        {"active", text("Active", "Aktif")},
        {"hideDiff", text("Hide Diff", "Farkı Gizle")},
        {"syncHelp", text("Sync profile values from current live Mac settings",
                          "Profil ayarlarını mevcut canlı Mac değerleriyle güncelle")},
        {"editHelp",
         text("Edit name, icon, or tweak source", "Ad, simge veya ayar kaynağını düzenle")},
        {"copyScriptHelp", text("Copy Bash script", "Bash betiğini kopyala")},
        {"shareHelp", text("Share JSON, apply .sh, or rollback.sh",
                           "JSON paylaş, .sh veya rollback.sh dışa aktar")},
        {"deleteHelp", text("Delete custom profile", "Özel profili sil")},
    };
}

// Uses the view model's global busy flag, not a profiles-only one, with the apply message.
QVariantMap ProfilesPageModel::banner() const {
    if (!viewModel()) {
        return bannerMap({});
    }
    return bannerMap(PageStatusBanner::of(
        viewModel()->isBusy(),
        stdText(text("Applying profile changes and refreshing macOS defaults…",
                     "Profil ayarları uygulanıyor ve macOS tercihleri yenileniyor…")),
        bannerStatus()));
}

// Only quick modes are featured; workflows and custom profiles pass false.
QVariantList ProfilesPageModel::quickModes() const {
    return viewModel() ? cards(viewModel()->profiles().quickModeProfiles(), true) : QVariantList();
}

QVariantList ProfilesPageModel::workflows() const {
    return viewModel() ? cards(viewModel()->profiles().workflowProfiles(), false) : QVariantList();
}

QVariantList ProfilesPageModel::customProfiles() const {
    return viewModel() ? cards(viewModel()->profiles().customProfiles(), false) : QVariantList();
}

// One card per profile, in the order the view model returns them.
QVariantList ProfilesPageModel::cards(const std::vector<TweakProfile>& profiles,
                                      bool featured) const {
    QVariantList list;
    for (const auto& profile : profiles) {
        list.append(card(profile, featured));
    }
    return list;
}

// Assumes a view model; every caller checks for one first.
QVariantMap ProfilesPageModel::card(const TweakProfile& profile, bool featured) const {
    // Until the live values are read no profile matches anything, and no count says otherwise.
    const auto progress = viewModel()->profiles().profileMatchProgress(profile);
    // Unread values give the zero progress, so match(0, 0) yields inactive with fraction 0 and
    // "Apply & Refresh".
    const ProfileMatchProgress known = progress.value_or(ProfileMatchProgress{});
    const auto match = ProfileCardFacts::match(known.matched, known.total);
    // Nor what applying it would change: every value it would replace is still unread.
    auto pending =
        ProfilePendingChanges::of(viewModel()->profiles().profileDiff(profile), language());
    // Without progress, the diff heading becomes the loading text and its rows and overflow line
    // are dropped.
    if (!progress) {
        pending.heading = stdText(text(LiveValuesLoading::textEN, LiveValuesLoading::textTR));
        pending.rows.clear();
        pending.overflowLine.clear();
    }
    QVariantList rows;
    for (const auto& row : pending.rows) {
        rows.append(QVariantMap{{"id", qText(row.tweakId)},
                                {"title", qText(row.title)},
                                {"values", qText(row.values)}});
    }
    const bool custom = profile.tier == TweakProfileTier::custom;
    QVariantList shareGroups;
    for (const auto& group : ProfileCardFacts::shareGroups(profile.tier)) {
        QVariantList share;
        for (const auto item : group) {
            struct Entry {
                const char* id;
                const char* en;
                const char* tr;
            };
            // Indexed by the ShareItem value, so the order must follow the enum: exportJSON, the
            // fifth enumerator, takes the fifth entry. Each id is the item string that share()
            // compares against.
            static const Entry entries[] = {
                {"copyApply", "Copy Apply Script (.sh)", "Uygulama Betiğini Kopyala (.sh)"},
                {"exportApply", "Export Apply Script (.sh)", "Uygulama Betiğini Kaydet (.sh)"},
                {"copyRollback", "Copy Rollback Script (rollback.sh)",
                 "Geri Alma Betiğini Kopyala (rollback.sh)"},
                {"exportRollback", "Export Rollback Script (rollback.sh)",
                 "Geri Alma Betiğini Kaydet (rollback.sh)"},
                {"exportJSON", "Export Portable JSON (.json)",
                 "Taşınabilir JSON Dışa Aktar (.json)"},
                {"copyURL", "Copy dovrel:// URL", "dovrel:// URL Kopyala"},
            };
            const auto& entry = entries[static_cast<int>(item)];
            share.append(QVariantMap{{"id", QString::fromLatin1(entry.id)},
                                     {"title", text(entry.en, entry.tr)},
                                     {"symbol", qText(ProfileCardFacts::shareSymbol(item))}});
        }
        shareGroups.append(QVariant(share));
    }
    // diffCount keeps the pending count even before values are read, while previewLabel shows the
    // loading mark then.
    const auto n = pending.count;
    return {
        {"id", qText(profile.id)},
        {"name", text(profile.nameEN, profile.nameTR)},
        {"badge", ProfileCardFacts::showsBadge(profile) ? text(*profile.badgeEN, *profile.badgeTR)
                                                        : QString()},
        {"description", text(profile.descriptionEN, profile.descriptionTR)},
        {"symbol", qText(pageSymbolName(profile.symbolName))},
        {"tone", qText(ProfileCardFacts::toneName(ProfileCardFacts::tone(profile)))},
        {"featured", featured},
        {"isCustom", custom},
        {"countLine", decimal(profile.values.size()) + QStringLiteral(" ") +
                          text("tweaks included", "ayar içerir")},
        {"matchText", progress ? decimal(static_cast<std::size_t>(match.matched)) +
                                     QStringLiteral(" / ") +
                                     decimal(static_cast<std::size_t>(match.total))
                               : qText(LiveValuesLoading::mark)},
        {"active", match.active},
        {"fraction", match.fraction},
        {"applyLabel", match.active ? text("Re-Apply", "Yeniden Uygula")
                                    : text("Apply & Refresh", "Uygula & Yenile")},
        {"canApply", progress.has_value()},
        {"diffCount", static_cast<int>(n)},
        {"previewLabel", text("Preview (", "Değişecekler (") +
                             (progress ? decimal(n) : qText(LiveValuesLoading::mark)) +
                             QStringLiteral(")")},
        {"unfolded", state_.expandedDiffProfileIDs.contains(profile.id)},
        {"pendingHeading", qText(pending.heading)},
        {"diffRows", rows},
        {"overflowLine", qText(pending.overflowLine)},
        {"beingEdited", custom && state_.editingProfileID == profile.id},
        {"shareGroups", shareGroups},
    };
}

// Turns the free function's choice into the string QML switches on; a value outside the enum also
// yields "nothing".
QString ProfilesPageModel::customSectionBody() const {
    const auto size = viewModel() ? viewModel()->profiles().customProfiles().size() : 0;
    switch (dovrel::customSectionBody(size, state_.isCreatorExpanded)) {
        case CustomSectionBody::grid:
            return QStringLiteral("grid");
        case CustomSectionBody::emptyCard:
            return QStringLiteral("emptyCard");
        case CustomSectionBody::nothing:
            break;
    }
    return QStringLiteral("nothing");
}

QString ProfilesPageModel::newProfileName() const {
    return qText(state_.newProfileName);
}
// Form text setters emit only formChanged, since no card depends on them.
void ProfilesPageModel::setNewProfileName(const QString& name) {
    state_.newProfileName = stdText(name);
    emit formChanged();
}
QString ProfilesPageModel::newProfileDescription() const {
    return qText(state_.newProfileDescription);
}
void ProfilesPageModel::setNewProfileDescription(const QString& description) {
    state_.newProfileDescription = stdText(description);
    emit formChanged();
}
QString ProfilesPageModel::selectedSymbolName() const {
    return qText(state_.selectedSymbolName);
}
// The symbol is normalised through pageSymbolName before it is stored, and update re-emits both
// signals.
void ProfilesPageModel::setSelectedSymbolName(const QString& symbol) {
    state_.selectedSymbolName = pageSymbolName(stdText(symbol));
    update();
}
QString ProfilesPageModel::selectedSource() const {
    return qText(rawValue(state_.selectedSource));
}
// A source that does not parse is ignored: no change and no signal.
void ProfilesPageModel::setSelectedSource(const QString& source) {
    if (const auto parsed = customProfileSourceFromRaw(stdText(source))) {
        state_.selectedSource = *parsed;
        update();
    }
}

// 0 without a view model; otherwise the size of the view model's candidate list for that source.
std::size_t ProfilesPageModel::candidates(CustomProfileSource source) const {
    return viewModel() ? viewModel()->profiles().customProfileCandidates(source).size() : 0;
}

// Shows the loading mark until live values are read, so a 0 is never shown as a real count.
QString ProfilesPageModel::candidateCountText(CustomProfileSource source) const {
    if (!viewModel() || !viewModel()->catalog().liveValuesLoaded()) {
        return qText(LiveValuesLoading::mark);
    }
    return decimal(candidates(source));
}

// count stays numeric, while label uses candidateCountText and may show the loading mark.
QVariantList ProfilesPageModel::sourceChips() const {
    const std::array<std::pair<CustomProfileSource, QString>, 3> chips{{
        {CustomProfileSource::modifiedTweaks, text("Modified", "Değiştirilenler")},
        {CustomProfileSource::favoriteTweaks, text("Favorites ★", "Favoriler ★")},
        {CustomProfileSource::allLiveCoreTweaks, text("All Live Core", "Tüm Canlı Ayarlar")},
    }};
    QVariantList list;
    for (const auto& [source, title] : chips) {
        list.append(QVariantMap{
            {"source", qText(rawValue(source))},
            {"title", title},
            {"count", static_cast<int>(candidates(source))},
            {"label",
             title + QStringLiteral(" (") + candidateCountText(source) + QStringLiteral(")")},
        });
    }
    return list;
}

int ProfilesPageModel::candidateCount() const {
    return static_cast<int>(candidates(state_.selectedSource));
}

// Copies the fixed icon table in order.
QStringList ProfilesPageModel::symbolChoices() const {
    QStringList list;
    for (const auto* name : kSymbolChoices) {
        list.append(QString::fromLatin1(name));
    }
    return list;
}

QString ProfilesPageModel::editingProfileID() const {
    return qTextOrEmpty(state_.editingProfileID);
}
QString ProfilesPageModel::editName() const {
    return qText(state_.editName);
}
void ProfilesPageModel::setEditName(const QString& name) {
    state_.editName = stdText(name);
    emit formChanged();
}
QString ProfilesPageModel::editDescription() const {
    return qText(state_.editDescription);
}
void ProfilesPageModel::setEditDescription(const QString& description) {
    state_.editDescription = stdText(description);
    emit formChanged();
}
QString ProfilesPageModel::editSymbolName() const {
    return qText(state_.editSymbolName);
}
void ProfilesPageModel::setEditSymbolName(const QString& symbol) {
    state_.editSymbolName = pageSymbolName(stdText(symbol));
    update();
}
// An empty string stands for no refresh source, matching the Keep Current chip's empty source.
QString ProfilesPageModel::editRefreshSource() const {
    return state_.editRefreshSource ? qText(rawValue(*state_.editRefreshSource)) : QString();
}
// Any string that does not parse, including the empty one, becomes nullopt, meaning the profile
// keeps its current tweaks.
void ProfilesPageModel::setEditRefreshSource(const QString& source) {
    state_.editRefreshSource = customProfileSourceFromRaw(stdText(source));
    update();
}

// kept is the edited profile's tweak count; 0 when nothing is being edited or the id no longer
// resolves.
QVariantList ProfilesPageModel::editSourceChips() const {
    std::size_t kept = 0;
    if (viewModel() && state_.editingProfileID) {
        if (const auto profile = viewModel()->profiles().profile(*state_.editingProfileID)) {
            kept = profile->values.size();
        }
    }
    const auto chip = [&](const QString& source, const QString& label, std::size_t number) {
        return QVariantMap{
            {"source", source},
            {"title", label + QStringLiteral(" (") + decimal(number) + QStringLiteral(")")}};
    };
    // The literal sources go back through customProfileSourceFromRaw in setEditRefreshSource, so
    // they must be raw values it accepts.
    return {
        chip(QString(), text("Keep Current", "Mevcutları Koru"), kept),
        chip(QStringLiteral("modifiedTweaks"), text("Modified", "Değiştirilenler"),
             candidates(CustomProfileSource::modifiedTweaks)),
        chip(QStringLiteral("favoriteTweaks"), text("Favorites ★", "Favoriler ★"),
             candidates(CustomProfileSource::favoriteTweaks)),
        chip(QStringLiteral("allLiveCoreTweaks"), text("All Live", "Tüm Canlı"),
             candidates(CustomProfileSource::allLiveCoreTweaks)),
    };
}

// Flips whether this profile's diff is unfolded; the card reads it from expandedDiffProfileIDs.
void ProfilesPageModel::toggleDiff(const QString& profileId) {
    state_.toggleDiff(stdText(profileId));
    update();
}

// The state receives the current modified and favourite candidate counts along with the toggle.
void ProfilesPageModel::toggleBuilder() {
    state_.toggleBuilder(candidates(CustomProfileSource::modifiedTweaks),
                         candidates(CustomProfileSource::favoriteTweaks));
    update();
}

void ProfilesPageModel::openCreator() {
    state_.openCreator(candidates(CustomProfileSource::modifiedTweaks),
                       candidates(CustomProfileSource::favoriteTweaks));
    update();
}

// The form is reset only when creation reports success, so a failed save keeps the user's input;
// update runs either way.
void ProfilesPageModel::saveCreator() {
    if (viewModel() && viewModel()->profiles().createCustomProfile(
                           state_.newProfileName, state_.newProfileDescription,
                           state_.selectedSymbolName, state_.selectedSource)) {
        state_.resetCreatorForm();
    }
    update();
}

void ProfilesPageModel::cancelCreator() {
    state_.resetCreatorForm();
    update();
}

// Only custom profiles can be edited; an unknown id changes nothing and emits nothing.
void ProfilesPageModel::beginEditing(const QString& profileId) {
    if (!viewModel()) {
        return;
    }
    for (const auto& profile : viewModel()->profiles().customProfiles()) {
        if (qText(profile.id) == profileId) {
            state_.beginEditing(profile, language());
            update();
            return;
        }
    }
}

// Editing ends only on a successful update. If the edited profile is gone, nothing is emitted and
// the edit state stays.
void ProfilesPageModel::saveEdit() {
    if (!viewModel() || !state_.editingProfileID) {
        return;
    }
    for (const auto& profile : viewModel()->profiles().customProfiles()) {
        if (profile.id == *state_.editingProfileID) {
            if (viewModel()->profiles().updateCustomProfile(
                    profile, state_.editName, state_.editDescription, state_.editSymbolName,
                    state_.editRefreshSource)) {
                state_.endEditing();
            }
            update();
            return;
        }
    }
}

void ProfilesPageModel::cancelEdit() {
    state_.endEditing();
    update();
}

void ProfilesPageModel::apply(const QString& profileId) {
    if (!viewModel()) {
        return;
    }
    // Its card offers no apply before the live values are read; nor does the page take one.
    if (!viewModel()->catalog().liveValuesLoaded()) {
        return;
    }
    // A card always asks for the affected services to restart.
    if (const auto profile = viewModel()->profiles().profile(stdText(profileId))) {
        viewModel()->profiles().applyProfile(*profile, true);
    }
}

// item is one of the ids from the card's share entries; an unknown item or profile does nothing.
// The tier is not checked here, since only custom cards offer JSON and URL.
void ProfilesPageModel::share(const QString& profileId, const QString& item) {
    if (!viewModel()) {
        return;
    }
    const auto profile = viewModel()->profiles().profile(stdText(profileId));
    if (!profile) {
        return;
    }
    auto& model = *viewModel();
    if (item == QStringLiteral("copyApply")) {
        model.profiles().copyProfileScript(*profile);
    } else if (item == QStringLiteral("exportApply")) {
        model.profiles().exportProfileScriptToDisk(*profile);
    } else if (item == QStringLiteral("copyRollback")) {
        model.profiles().copyProfileRollbackScript(*profile);
    } else if (item == QStringLiteral("exportRollback")) {
        model.profiles().exportProfileRollbackScriptToDisk(*profile);
    } else if (item == QStringLiteral("exportJSON")) {
        model.profiles().exportCustomProfileToDisk(*profile);
    } else if (item == QStringLiteral("copyURL")) {
        // The toast appears only when the clipboard call reports success.
        if (model.copyTextToClipboard(ProfileCardFacts::profileURL(profile->id))) {
            model.showToast(stdText(text("Profile URL copied.", "Özel profil URL'si kopyalandı.")),
                            false);
        }
    }
}

// The fixed id matches the example shown in tipBody.
void ProfilesPageModel::copyAutomationURL() {
    if (viewModel() &&
        viewModel()->copyTextToClipboard(ProfileCardFacts::profileURL("ultra-producer"))) {
        viewModel()->showToast(
            stdText(text("Ultra Producer URL copied.", "Ultra Yapımcı Modu URL'si kopyalandı.")),
            false);
    }
}

void ProfilesPageModel::dismissStatus() {
    if (viewModel()) {
        viewModel()->profiles().dismissActionStatus();
    }
}

// Rebuilds all three lists; each card map carries the id field.
void ProfilesPageModel::refreshRows() {
    quickModeRows_->update(quickModes());
    workflowRows_->update(workflows());
    customProfileRows_->update(customProfiles());
}

}  // namespace dovrel
