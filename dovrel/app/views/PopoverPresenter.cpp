#include "dovrel/app/views/PopoverPresenter.h"

#include "dovrel/app/viewmodels/AuditViewModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/LiveValuesLoading.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/views/QuickModePresenter.h"
#include "dovrel/app/views/StudioPresenterSupport.h"
#include "dovrel/app/views/StudioViewText.h"

namespace dovrel {

PopoverPresenter::Row PopoverPresenter::profileRow(const TweakProfile& profile, Section section,
                                                   std::optional<ProfileMatchProgress> progress,
                                                   pelm::PelmLanguage language) {
    Row row;
    row.id = profile.id;
    row.symbol = profile.symbolName;
    row.name = viewText(language, profile.nameEN, profile.nameTR);
    row.counter = progress ? QString::number(progress->matched) + QStringLiteral("/") +
                                 QString::number(progress->total)
                           : qText(LiveValuesLoading::mark);
    row.active = progress && progress->total > 0 && progress->matched == progress->total;
    switch (section) {
        case Section::quickMode:
            // The bar's table, except that an unknown id takes the popover's own accent.
            row.tone = QuickModePresenter::modeAccent(profile.id);
            break;
        case Section::workflow:
            row.tone = "";
            break;
        case Section::custom:
            row.tone = "deepCoral";
            break;
    }
    row.toneOutline = profile.id == "ultra-producer";
    row.semibold = profile.tier == TweakProfileTier::quickMode;
    return row;
}

std::map<std::string, QString> PopoverPresenter::popoverTexts(
    std::optional<int> modifiedCount, std::optional<int> auditScore,
    const std::vector<TweakServiceTarget>& pending, pelm::PelmLanguage language) {
    const auto text = [language](std::string_view en, std::string_view tr) {
        return viewText(language, en, tr);
    };
    QString names;
    for (const auto target : pending) {
        names += (names.isEmpty() ? QString() : QStringLiteral(", ")) + qText(displayName(target));
    }
    QString restart;
    if (!names.isEmpty()) {
        restart = language == pelm::PelmLanguage::tr ? names + QStringLiteral(" Yenile")
                                                     : text("Restart ", "") + names;
    }
    return {
        {"summary", modifiedCount
                        ? QString::number(*modifiedCount) +
                              text(" active · Audit: ", " aktif · Sağlık: ") +
                              (auditScore ? QString::number(*auditScore) : QStringLiteral("?")) +
                              QStringLiteral("/100")
                        : text(LiveValuesLoading::textEN, LiveValuesLoading::textTR)},
        {"restart", restart},
        {"quickModes", text("QUICK MODES", "HIZLI MODLAR")},
        {"workflows", text("WORKFLOW PROFILES", "UZMANLIK PROFİLLERİ")},
        {"custom", text("MY CUSTOM PROFILES", "ÖZEL PROFİLLERİM")},
        {"openStudio", text("Open Studio", "Stüdyoyu Aç")},
        {"refreshHelp", text("Refresh live defaults", "Canlı ayarları yenile")},
    };
}

QObject* PopoverPresenter::viewModelObject() const {
    return viewModel_;
}

void PopoverPresenter::setViewModelObject(QObject* viewModel) {
    constexpr auto changed = &PopoverPresenter::popoverChanged;
    followViewModel(
        this, viewModel_, viewModel,
        [this](TweakStudioViewModel& model) {
            follow(model, this, changed, &TweakStudioViewModel::languageChanged);
            follow(model.profiles(), this, changed, &ProfilesViewModel::customProfilesChanged);
            follow(model.catalog(), this, changed, &CatalogViewModel::catalogViewChanged,
                   &CatalogViewModel::pendingRestartsChanged,
                   &CatalogViewModel::includeProtectedAppsInModesChanged);
            follow(model.audit(), this, changed, &AuditViewModel::auditReportChanged);
        },
        changed);
}

QVariantMap PopoverPresenter::texts() const {
    if (!viewModel_) {
        return {};
    }
    const auto& catalog = viewModel_->catalog();
    return toVariantMap(
        popoverTexts(catalog.knownModifiedTweakCount(),
                     viewModel_->audit().auditReport().hasScore()
                         ? std::optional<int>(viewModel_->audit().auditReport().overallScore)
                         : std::nullopt,
                     catalog.pendingRestartList(), viewModel_->language()));
}

QVariantList PopoverPresenter::rows(const std::vector<TweakProfile>& profiles,
                                    Section section) const {
    QVariantList list;
    if (!viewModel_) {
        return list;
    }
    for (const auto& profile : profiles) {
        const Row row =
            profileRow(profile, section, viewModel_->profiles().profileMatchProgress(profile),
                       viewModel_->language());
        list.append(QVariantMap{{QStringLiteral("id"), QVariant(qText(row.id))},
                                {QStringLiteral("symbol"), QVariant(qText(row.symbol))},
                                {QStringLiteral("name"), QVariant(row.name)},
                                {QStringLiteral("counter"), QVariant(row.counter)},
                                {QStringLiteral("active"), QVariant(row.active)},
                                {QStringLiteral("tone"), QVariant(qText(row.tone))},
                                {QStringLiteral("toneOutline"), QVariant(row.toneOutline)},
                                {QStringLiteral("semibold"), QVariant(row.semibold)}});
    }
    return list;
}

QVariantList PopoverPresenter::quickModeRows() const {
    return viewModel_ ? rows(viewModel_->profiles().quickModeProfiles(), Section::quickMode)
                      : QVariantList();
}

QVariantList PopoverPresenter::workflowRows() const {
    return viewModel_ ? rows(viewModel_->profiles().workflowProfiles(), Section::workflow)
                      : QVariantList();
}

QVariantList PopoverPresenter::customRows() const {
    return viewModel_ ? rows(viewModel_->profiles().customProfiles(), Section::custom)
                      : QVariantList();
}

void PopoverPresenter::applyProfile(const QString& profileId) {
    if (!viewModel_) {
        return;
    }
    if (const auto profile = viewModel_->profiles().profile(stdText(profileId))) {
        viewModel_->profiles().applyProfile(*profile,
                                            viewModel_->catalog().autoRestartOnQuickMode());
    }
}

}  // namespace dovrel
