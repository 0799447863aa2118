#include "dovrel/app/views/TweakSidebarPresenter.h"

#include "dovrel/app/viewmodels/AuditViewModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/CompanionsViewModel.h"
#include "dovrel/app/viewmodels/LiveValuesLoading.h"
#include "dovrel/app/viewmodels/PerAppViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/SnapshotsViewModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/app/views/StudioPresenterSupport.h"
#include "dovrel/app/views/StudioViewText.h"
#include "dovrel/core/companions/PelmSystemCompanionService.h"

#include <string_view>
#include <utility>

namespace dovrel {

namespace {

using Kind = TweakSidebarDestination::Kind;

struct Badge {
    std::string text;  // empty: no badge
    bool highlighted = false;
};

std::string number(int n) {
    return std::to_string(n);
}

Badge categoryBadge(const TweakSidebarPresenter::Counts& counts, TweakCategory category) {
    const auto index = static_cast<std::size_t>(category);
    const int modified = counts.liveValuesLoaded ? counts.categoryModified.at(index) : 0;
    const int total = counts.categoryTotal.at(index);
    return {modified < 1 ? number(total) : number(modified) + "/" + number(total), modified > 0};
}

Badge badge(const TweakSidebarPresenter::Counts& counts,
            const TweakSidebarDestination& destination) {
    const auto kind = destination.kind();
    if (!counts.liveValuesLoaded && (kind == Kind::audit || kind == Kind::modified)) {
        return {std::string(LiveValuesLoading::mark), false};
    }
    switch (kind) {
        case Kind::all:
            return {number(counts.catalogSize), false};
        // "?" where the score or the count could not be worked out because values went unread.
        case Kind::audit:
            return {counts.auditHasScore ? number(counts.auditScore) + "%" : "?",
                    !counts.auditHasScore || counts.auditScore < 100};
        case Kind::favorites:
            return {number(counts.favorites), counts.favorites != 0};
        case Kind::modified:
            return {counts.modified == 0 && counts.unread > 0 ? "?" : number(counts.modified),
                    counts.modified != 0 || counts.unread > 0};
        case Kind::category:
            return categoryBadge(counts, *destination.sectionCategory());
        case Kind::profiles:
            return {number(counts.builtInProfiles + counts.customProfiles),
                    counts.customProfiles != 0};
        case Kind::perApp:
            return {counts.appsWithOverrides == 0 ? "" : number(counts.appsWithOverrides),
                    counts.appsWithOverrides != 0};
        case Kind::systemApps:
            return {counts.uninstalledCompanions != 0 ? "+" + number(counts.uninstalledCompanions)
                                                      : number(counts.companions),
                    counts.uninstalledCompanions != 0};
        case Kind::snapshots:
            return {counts.snapshots == 0 ? "" : number(counts.snapshots), false};
        case Kind::wifiQR:
        case Kind::versionAndLogs:
            break;
    }
    return {};
}

}  // namespace

std::vector<TweakSidebarPresenter::Row> TweakSidebarPresenter::sidebarRows(
    const Counts& counts, pelm::PelmLanguage language) {
    std::vector<Row> rows;
    for (const auto& destination : TweakSidebarDestination::sidebarOrder()) {
        const TweakPageTitle title = destination.title();
        Badge shown = badge(counts, destination);
        rows.push_back({destination.id(), static_cast<int>(destination.section()),
                        std::string(destination.symbol()), viewText(language, title.en, title.tr),
                        std::move(shown.text), shown.highlighted});
    }
    return rows;
}

std::map<std::string, QString> TweakSidebarPresenter::sidebarTexts(pelm::PelmLanguage language) {
    const auto text = [language](std::string_view en, std::string_view tr) {
        return viewText(language, en, tr);
    };
    return {
        {"overview", text("OVERVIEW", "GENEL BAKIŞ")},
        {"categories", text("CATEGORIES", "KATEGORİLER")},
        {"workspace", text("WORKSPACE", "ÇALIŞMA ALANI")},
        {"tagline", text("Reversible macOS Tweak Center", "Geri Alınabilir macOS Ayar Merkezi")},
        {"hotkeyHelp", text("Global toggle shortcut", "Global aç/kapat kısayolu")},
        {"restartHelp", text("Quick restart allowlisted macOS services",
                             "İzinli macOS servislerini hızlı yenile")},
        {"reloadHelp", text("Reload live defaults (⌘R)", "Canlı ayarları yenile (⌘R)")},
        {"restart.dock", text("Restart Dock", "Dock'u Yenile")},
        {"restart.finder", text("Restart Finder", "Finder'ı Yenile")},
        {"restart.systemUIServer", text("Restart SystemUIServer", "SystemUIServer'ı Yenile")},
        {"restart.cfprefsd", text("Flush cfprefsd Cache", "cfprefsd Önbelleğini Yenile")},
    };
}

TweakSidebarPresenter::TweakSidebarPresenter(QObject* parent) : QObject(parent) {
    refresh();
}

QObject* TweakSidebarPresenter::viewModelObject() const {
    return viewModel_;
}

void TweakSidebarPresenter::setViewModelObject(QObject* viewModel) {
    const QObject* previous = viewModel_;
    constexpr auto changed = &TweakSidebarPresenter::refresh;
    followViewModel(
        this, viewModel_, viewModel,
        [this](TweakStudioViewModel& model) {
            follow(model, this, changed, &TweakStudioViewModel::languageChanged);
            follow(model.companions(), this, changed,
                   &CompanionsViewModel::systemCompanionStatusesChanged);
            follow(model.catalog(), this, changed, &CatalogViewModel::catalogViewChanged);
            follow(model.audit(), this, changed, &AuditViewModel::auditReportChanged);
            follow(model.profiles(), this, changed, &ProfilesViewModel::customProfilesChanged);
            follow(model.perApp(), this, changed, &PerAppViewModel::perAppStatesChanged);
            follow(model.snapshots(), this, changed, &SnapshotsViewModel::snapshotsChanged);
        },
        changed);
    if (viewModel_ != previous) {
        emit viewModelChanged();
    }
}

TweakSidebarPresenter::Counts TweakSidebarPresenter::counts() const {
    Counts counts;
    if (!viewModel_) {
        return counts;
    }
    const auto& state = viewModel_->catalog().catalogState();
    counts.catalogSize = state.catalog ? static_cast<int>(state.catalog->size()) : 0;
    counts.auditScore = viewModel_->audit().auditReport().overallScore;
    counts.auditHasScore = viewModel_->audit().auditReport().hasScore();
    counts.unread = static_cast<int>(state.unreadTweakIds.size());
    counts.liveValuesLoaded = state.liveValuesLoaded;
    counts.favorites = static_cast<int>(state.favoriteTweaks().size());
    counts.modified = static_cast<int>(state.modifiedTweaks().size());
    const auto& categories = allTweakCategories();
    for (std::size_t i = 0; i < categories.size(); ++i) {
        counts.categoryModified[i] = state.modifiedCount(categories[i]);
    }
    if (state.catalog) {
        for (const auto& tweak : *state.catalog) {
            ++counts.categoryTotal[static_cast<std::size_t>(tweak.category)];
        }
    }
    counts.builtInProfiles = static_cast<int>(viewModel_->profiles().profiles().size());
    counts.customProfiles = static_cast<int>(viewModel_->profiles().customProfiles().size());
    for (const auto& [bundle, overrides] : viewModel_->perApp().perAppStates()) {
        counts.appsWithOverrides += overrides.hasAnyOverride() ? 1 : 0;
    }
    counts.companions = static_cast<int>(viewModel_->companions().systemCompanionStatuses().size());
    counts.uninstalledCompanions = static_cast<int>(
        PelmSystemCompanionService::uninstalled(viewModel_->companions().systemCompanionStatuses())
            .size());
    counts.snapshots = static_cast<int>(viewModel_->snapshots().snapshots().size());
    return counts;
}

void TweakSidebarPresenter::refresh() {
    const auto language = viewLanguage(viewModel_);
    QVariantList rows;
    for (const auto& row : sidebarRows(counts(), language)) {
        rows.append(
            QVariantMap{{QStringLiteral("id"), QVariant(QString::fromStdString(row.id))},
                        {QStringLiteral("section"), QVariant(row.section)},
                        {QStringLiteral("symbol"), QVariant(QString::fromStdString(row.symbol))},
                        {QStringLiteral("title"), QVariant(row.title)},
                        {QStringLiteral("badge"), QVariant(QString::fromStdString(row.badge))},
                        {QStringLiteral("highlighted"), QVariant(row.highlighted)}});
    }
    const QVariantMap texts = toVariantMap(sidebarTexts(language));
    QVariantList restartItems;
    for (const char* target : {"dock", "finder", "systemUIServer", "cfprefsd"}) {
        const QString raw = QString::fromLatin1(target);
        restartItems.append(QVariantMap{
            {QStringLiteral("target"), QVariant(raw)},
            {QStringLiteral("title"), QVariant(texts.value(QStringLiteral("restart.") + raw))}});
    }
    if (rows == rowModel_.rows() && texts == texts_ && restartItems == restartItems_) {
        return;
    }
    texts_ = texts;
    restartItems_ = std::move(restartItems);
    rowModel_.update(rows);
    emit rowsChanged();
}

}  // namespace dovrel
