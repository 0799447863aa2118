#include "dovrel/app/frame/StudioFramePresenter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/models/TweakCategory.h"
#include "pelmkit/core/localization/PelmLocalization.h"

#include <QVariantMap>

#include <array>

namespace dovrel {

namespace {

using Kind = TweakSidebarDestination::Kind;

struct PageTitle {
    Kind kind;
    std::string_view en;
    std::string_view tr;
};

constexpr std::array<PageTitle, 10> pageTitles{{
    {Kind::all, "All Tweaks", "Tüm Ayarlar"},
    {Kind::audit, "Health Audit", "Sağlık Denetimi"},
    {Kind::favorites, "Favorites", "Favoriler"},
    {Kind::modified, "Modified", "Değiştirilenler"},
    {Kind::profiles, "Modes & Profiles", "Modlar & Profiller"},
    {Kind::perApp, "Per-App Studio", "Uygulama Bazlı"},
    {Kind::systemApps, "Suite Apps", "Paket Uygulamaları"},
    {Kind::snapshots, "Snapshots & History", "Anlık Görüntü & Geçmiş"},
    {Kind::wifiQR, "Wi-Fi QR", "Wi-Fi QR"},
    {Kind::versionAndLogs, "Version & Logs", "Sürüm & Günlükler"},
}};

constexpr std::array<Kind, 4> overviewPages{Kind::all, Kind::audit, Kind::favorites,
                                            Kind::modified};
constexpr std::array<Kind, 6> toolPages{Kind::profiles,  Kind::perApp, Kind::systemApps,
                                        Kind::snapshots, Kind::wifiQR, Kind::versionAndLogs};

}  // namespace

StudioFramePresenter::StudioFramePresenter(TweakStudioViewModel& viewModel, QObject* parent)
    : QObject(parent), viewModel_(&viewModel) {
    const auto changed = &StudioFramePresenter::frameChanged;
    connect(&viewModel, &TweakStudioViewModel::languageChanged, this, changed);
    for (auto signal :
         {&CatalogViewModel::catalogViewChanged, &CatalogViewModel::selectedDestinationChanged}) {
        connect(&viewModel.catalog(), signal, this, changed);
    }
}

std::string StudioFramePresenter::title(const TweakSidebarDestination& destination,
                                        pelm::PelmLanguage language) {
    if (const auto category = destination.sectionCategory()) {
        return pelm::pelmText(titleEN(*category), titleTR(*category), std::nullopt, language);
    }
    for (const auto& page : pageTitles) {
        if (page.kind == destination.kind()) {
            return pelm::pelmText(page.en, page.tr, std::nullopt, language);
        }
    }
    return destination.id();
}

std::vector<StudioFramePresenter::Item> StudioFramePresenter::sidebarItems() const {
    std::vector<Item> items;
    if (!viewModel_) {
        return items;
    }
    const auto language = viewModel_->language();
    const auto add = [&](const TweakSidebarDestination& destination, int modified) {
        items.push_back({destination.id(), title(destination, language), modified});
    };
    for (const Kind kind : overviewPages) {
        add(TweakSidebarDestination::plain(kind), 0);
    }
    for (const TweakCategory category : allTweakCategories()) {
        add(TweakSidebarDestination::category(category),
            viewModel_->catalog().catalogState().modifiedCount(category));
    }
    for (const Kind kind : toolPages) {
        add(TweakSidebarDestination::plain(kind), 0);
    }
    return items;
}

QVariantList StudioFramePresenter::items() const {
    QVariantList list;
    for (const auto& item : sidebarItems()) {
        list.append(QVariantMap{{QStringLiteral("id"), QString::fromStdString(item.id)},
                                {QStringLiteral("title"), QString::fromStdString(item.title)},
                                {QStringLiteral("modifiedCount"), item.modifiedCount}});
    }
    return list;
}

std::map<std::string, std::string> StudioFramePresenter::frameTexts(int modifiedCount,
                                                                    pelm::PelmLanguage language) {
    const auto text = [language](std::string_view en, std::string_view tr) {
        return pelm::pelmText(en, tr, std::nullopt, language);
    };
    const std::string count = std::to_string(modifiedCount);
    return {
        {"modifiedCount", count + " " + text("modified tweaks", "aktif ayar")},
        {"linkedProfileLead",
         text("A link opened this profile: ", "Bir bağlantı bu profili açtı: ")},
        {"apply", text("Apply", "Uygula")},
        {"dismiss", text("Dismiss", "Kapat")},
        {"pageNotBuilt",
         text("This page's view is not built yet.", "Bu sayfanın görünümü henüz hazır değil.")},
        {"openStudio", text("Open Studio", "Stüdyoyu Aç")},
        {"reload", text("Reload", "Yenile")},
        {"restartPendingLead", text("Restart pending: ", "Yeniden başlatma bekliyor: ")},
    };
}

QVariantMap StudioFramePresenter::texts() const {
    QVariantMap map;
    if (!viewModel_) {
        return map;
    }
    for (const auto& [key, value] :
         frameTexts(viewModel_->catalog().modifiedTweakCount(), viewModel_->language())) {
        map.insert(QString::fromStdString(key), QString::fromStdString(value));
    }
    return map;
}

QString StudioFramePresenter::selectedTitle() const {
    if (!viewModel_) {
        return {};
    }
    return QString::fromStdString(
        title(viewModel_->catalog().selectedDestination(), viewModel_->language()));
}

}  // namespace dovrel
