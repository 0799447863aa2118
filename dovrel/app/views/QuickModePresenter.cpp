#include "dovrel/app/views/QuickModePresenter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/LiveValuesLoading.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/views/StudioPresenterSupport.h"
#include "dovrel/app/views/StudioViewText.h"

namespace dovrel {

std::string QuickModePresenter::modeAccent(const std::string& profileId) {
    if (profileId == "defaults") {
        return "deepCyan";
    }
    if (profileId == "recommended") {
        return "deepEmerald";
    }
    if (profileId == "ultra-producer") {
        return "deepAmber";
    }
    return "deepViolet";
}

QuickModePresenter::Pill QuickModePresenter::modePill(const TweakProfile& profile,
                                                      std::optional<ProfileMatchProgress> progress,
                                                      pelm::PelmLanguage language) {
    Pill pill;
    pill.id = profile.id;
    pill.symbol = profile.symbolName;
    pill.label = viewText(language, profile.shortLabelEN, profile.shortLabelTR);
    pill.accent = modeAccent(profile.id);
    pill.strongOutline = profile.id == "pro-performance" || profile.id == "ultra-producer";
    const QString name = viewText(language, profile.nameEN, profile.nameTR) + QStringLiteral(" — ");
    if (!progress) {
        pill.counter = qText(LiveValuesLoading::mark);
        pill.helpText =
            name + viewText(language, LiveValuesLoading::textEN, LiveValuesLoading::textTR);
        return pill;
    }
    const int remaining = progress->total - progress->matched;
    pill.counter =
        QString::number(progress->matched) + QStringLiteral("/") + QString::number(progress->total);
    pill.active = progress->total > 0 && progress->matched == progress->total;
    pill.helpText = name + (remaining <= 0 ? viewText(language, "Currently active", "Şu an aktif")
                                           : QString::number(remaining) +
                                                 viewText(language, " tweaks will update",
                                                          " ayar güncellenecek"));
    return pill;
}

QuickModePresenter::QuickModePresenter(QObject* parent) : QObject(parent) {
    connect(this, &QuickModePresenter::barChanged, this, [this] { pillModel_.update(pills()); });
}

QObject* QuickModePresenter::viewModelObject() const {
    return viewModel_;
}

void QuickModePresenter::setViewModelObject(QObject* viewModel) {
    constexpr auto changed = &QuickModePresenter::barChanged;
    followViewModel(
        this, viewModel_, viewModel,
        [this](TweakStudioViewModel& model) {
            follow(model, this, changed, &TweakStudioViewModel::languageChanged);
            follow(model.catalog(), this, changed, &CatalogViewModel::catalogViewChanged,
                   &CatalogViewModel::includeProtectedAppsInModesChanged);
        },
        changed);
}

QVariantList QuickModePresenter::pills() const {
    QVariantList list;
    if (!viewModel_) {
        return list;
    }
    for (const auto& profile : viewModel_->profiles().quickModeProfiles()) {
        const Pill pill = modePill(profile, viewModel_->profiles().profileMatchProgress(profile),
                                   viewModel_->language());
        list.append(QVariantMap{{QStringLiteral("id"), QVariant(qText(pill.id))},
                                {QStringLiteral("symbol"), QVariant(qText(pill.symbol))},
                                {QStringLiteral("label"), QVariant(pill.label)},
                                {QStringLiteral("counter"), QVariant(pill.counter)},
                                {QStringLiteral("active"), QVariant(pill.active)},
                                {QStringLiteral("accent"), QVariant(qText(pill.accent))},
                                {QStringLiteral("strongOutline"), QVariant(pill.strongOutline)},
                                {QStringLiteral("helpText"), QVariant(pill.helpText)}});
    }
    return list;
}

QVariantMap QuickModePresenter::texts() const {
    const auto language = viewLanguage(viewModel_);
    return {
        {QStringLiteral("title"), viewText(language, "QUICK MODES", "HIZLI MODLAR")},
        {QStringLiteral("autoRestart"), viewText(language, "Auto-Restart", "Oto-Yenile")},
        {QStringLiteral("autoRestartHelp"),
         viewText(language,
                  "Automatically restart Dock / Finder / SystemUIServer right after switching "
                  "Quick Modes",
                  "Hızlı Mod değiştirildiğinde Dock / Finder / SystemUIServer servislerini "
                  "otomatik yenile")},
    };
}

void QuickModePresenter::applyMode(const QString& profileId) {
    if (!viewModel_) {
        return;
    }
    for (const auto& profile : viewModel_->profiles().quickModeProfiles()) {
        if (qText(profile.id) == profileId) {
            viewModel_->profiles().applyProfile(profile,
                                                viewModel_->catalog().autoRestartOnQuickMode());
            return;
        }
    }
}

}  // namespace dovrel
