#include "dovrel/app/frame/StudioFramePresenter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "pelmkit/core/localization/PelmLocalization.h"

#include <QVariantMap>

namespace dovrel {

StudioFramePresenter::StudioFramePresenter(TweakStudioViewModel& viewModel, QObject* parent)
    : QObject(parent), viewModel_(&viewModel) {
    const auto changed = &StudioFramePresenter::frameChanged;
    connect(&viewModel, &TweakStudioViewModel::languageChanged, this, changed);
    // A new page is an input of the catalog's view too, so catalogViewChanged also covers the
    // selected title: following selectedDestinationChanged as well would tell every switch twice.
    connect(&viewModel.catalog(), &CatalogViewModel::catalogViewChanged, this, changed);
}

std::string StudioFramePresenter::title(const TweakSidebarDestination& destination,
                                        pelm::PelmLanguage language) {
    const TweakPageTitle title = destination.title();
    return pelm::pelmText(title.en, title.tr, std::nullopt, language);
}

std::vector<StudioFramePresenter::Item> StudioFramePresenter::sidebarItems() const {
    std::vector<Item> items;
    if (!viewModel_) {
        return items;
    }
    const auto language = viewModel_->language();
    for (const auto& destination : TweakSidebarDestination::sidebarOrder()) {
        const auto category = destination.sectionCategory();
        items.push_back(
            {destination.id(), title(destination, language),
             category ? viewModel_->catalog().catalogState().modifiedCount(*category) : 0});
    }
    return items;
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
