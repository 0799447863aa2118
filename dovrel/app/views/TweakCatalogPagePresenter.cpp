#include "dovrel/app/views/TweakCatalogPagePresenter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/CompanionsViewModel.h"
#include "dovrel/app/viewmodels/LiveValuesLoading.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/app/views/StudioPresenterSupport.h"
#include "dovrel/app/views/StudioViewText.h"

#include <string_view>

namespace dovrel {

namespace {

using Kind = TweakSidebarDestination::Kind;

}  // namespace

QVariantMap TweakCatalogPagePresenter::pageFacts(const Inputs& inputs,
                                                 pelm::PelmLanguage language) {
    const auto text = [language](std::string_view en, std::string_view tr) {
        return viewText(language, en, tr);
    };
    const auto category = inputs.destination.sectionCategory();
    const Kind kind = inputs.destination.kind();
    const QString modified = QString::number(inputs.modifiedCount);

    // The pages that list tweaks take their header's title; any other page is named after the app.
    const bool listsTweaks =
        category || kind == Kind::all || kind == Kind::favorites || kind == Kind::modified;
    QString title = QStringLiteral("Dovrel");
    if (listsTweaks) {
        const auto header = inputs.destination.headerTitle().value();
        title = text(header.en, header.tr);
    }
    QString subtitle;
    if (category) {
        subtitle = text(subtitleEN(*category), subtitleTR(*category));
    } else if (kind == Kind::all) {
        subtitle =
            text("Every change automatically records your original baseline for 1-click rollback.",
                 "Her değişiklik, tek tıkla geri alabilmeniz için orijinal başlangıç değerini "
                 "otomatik saklar.");
    } else if (kind == Kind::favorites) {
        subtitle = text("Your starred macOS settings pinned for instant 1-click access.",
                        "Hızlı erişim için yıldızladığınız kişisel macOS ayarları.");
    } else if (kind == Kind::modified) {
        subtitle = !inputs.hasLiveValues
                       ? text(LiveValuesLoading::textEN, LiveValuesLoading::textTR)
                       : modified + text(
                                        " settings currently differ from original baseline or "
                                        "macOS defaults.",
                                        " ayar şu anda başlangıç değerinden veya macOS "
                                        "varsayılanından farklı.");
    }

    QString content = QStringLiteral("empty");
    if (inputs.isLoading && !inputs.hasLiveValues) {
        content = QStringLiteral("loading");
    } else if (inputs.shownCount > 0) {
        content = QStringLiteral("list");
    }

    QString emptySymbol = QStringLiteral("magnifyingglass");
    QString emptyTitle = text("No matching tweaks found", "Eşleşen ayar bulunamadı");
    QString emptyHint;
    if (kind == Kind::favorites) {
        emptySymbol = QStringLiteral("star");
        emptyTitle = text("No favorite tweaks pinned yet", "Henüz favori ayar eklenmedi");
        if (inputs.searchQuery.empty()) {
            emptyHint = text(
                "Click the star icon on any tweak card to pin your go-to settings "
                "here.",
                "Sık kullandığınız ayarları buraya sabitlemek için herhangi bir "
                "ayar kartındaki yıldız simgesine tıklayın.");
        }
    } else if (kind == Kind::modified) {
        emptySymbol = QStringLiteral("checkmark.seal.fill");
        emptyTitle = text("All tweaks match macOS defaults",
                          "Tüm ayarlar macOS varsayılanlarıyla eşleşiyor");
    }
    const bool filtered = !inputs.searchQuery.empty() || inputs.safetyFilter.has_value() ||
                          inputs.statusFilter != TweakStatusFilter::all;

    return {
        {"title", title},
        {"subtitle", subtitle},
        {"category", category ? qText(rawValue(*category)) : QString()},
        {"content", content},
        {"shown", QString::number(inputs.shownCount) + text(" shown", " gösteriliyor")},
        {"emptySymbol", emptySymbol},
        {"emptyTitle", emptyTitle},
        {"emptyHint", emptyHint},
        {"showClearFilters", filtered},
        {"showDockCard", category == TweakCategory::dock},
        {"showHotCornersCard", category == TweakCategory::windows},
        {"showSuggestion", category.has_value() && !inputs.companions.empty()},
        {"suggestionTitle",
         category
             ? text("Recommended Fennimor System Apps for " + std::string(titleEN(*category)),
                    std::string(titleTR(*category)) + " İçin Önerilen Fennimor Sistem Ürünleri")
             : QString()},
        {"viewAll", text("View All", "Tümünü Gör")},
        {"hideSuggestionHelp",
         text("Hide suggestion for this session", "Bu oturumda öneriyi gizle")},
        {"get", text("Get", "İncele")},
        {"recommended", text("Recommended", "Önerilen")},
        {"recommendedHelp", text("Apply all recommended tweaks in this category",
                                 "Bu kategorideki tüm önerilen ayarları uygula")},
        {"default", text("Default", "Varsayılan")},
        {"defaultHelp", text("Reset all tweaks in this category to macOS defaults",
                             "Bu kategorideki tüm ayarları macOS varsayılanlarına döndür")},
        {"exportHelp", text("Export visible/modified tweaks as a reproducible Bash script (.sh)",
                            "Aktif/kategori ayarlarını yeniden üretilebilir Bash betiği (.sh) "
                            "olarak dışa aktar")},
        {"searchPlaceholder",
         text("Search tweaks, domains or keys…", "Ayar, domain veya anahtar ara…")},
        {"clearFilters", text("Clear Filters", "Filtreleri Temizle")},
        {"loading", text(LiveValuesLoading::textEN, LiveValuesLoading::textTR)},
    };
}

std::vector<TweakCatalogPagePresenter::Chip> TweakCatalogPagePresenter::pageChips(
    const Inputs& inputs, pelm::PelmLanguage language) {
    std::vector<Chip> chips;
    chips.push_back({"safety", "", viewText(language, "All Levels", "Tüm Seviyeler"),
                     !inputs.safetyFilter.has_value()});
    for (const auto level : allTweakSafetyLevels()) {
        chips.push_back({"safety", std::string(rawValue(level)),
                         viewText(language, titleEN(level), titleTR(level)),
                         inputs.safetyFilter == level});
    }
    const struct {
        TweakStatusFilter filter;
        std::string_view en;
        std::string_view tr;
    } statuses[] = {
        {TweakStatusFilter::all, "All", "Tümü"},
        {TweakStatusFilter::modifiedOnly, "Modified", "Değiştirilen"},
        {TweakStatusFilter::differsFromRecommended, "≠ Recommended", "≠ Önerilen"},
    };
    for (const auto& status : statuses) {
        chips.push_back({"status", std::string(rawValue(status.filter)),
                         viewText(language, status.en, status.tr),
                         inputs.statusFilter == status.filter});
    }
    return chips;
}

QVariantList TweakCatalogPagePresenter::suggestionTiles(const Inputs& inputs,
                                                        pelm::PelmLanguage language) {
    QVariantList tiles;
    if (!inputs.destination.sectionCategory()) {
        return tiles;
    }
    for (const auto& companion : inputs.companions) {
        tiles.append(QVariantMap{
            {"id", qText(companion.id)},
            {"name", qText(companion.name)},
            {"symbol", qText(companion.symbolName)},
            {"tagline", viewText(language, companion.taglineEN, companion.taglineTR)},
        });
    }
    return tiles;
}

QObject* TweakCatalogPagePresenter::viewModelObject() const {
    return viewModel_;
}

TweakCatalogPagePresenter::TweakCatalogPagePresenter(QObject* parent) : QObject(parent) {
    connect(this, &TweakCatalogPagePresenter::pageChanged, this, [this] {
        chipModel_.update(chips());
        suggestionModel_.update(suggestions());
    });
}

void TweakCatalogPagePresenter::setViewModelObject(QObject* viewModel) {
    constexpr auto changed = &TweakCatalogPagePresenter::pageChanged;
    followViewModel(
        this, viewModel_, viewModel,
        [this](TweakStudioViewModel& model) {
            follow(model, this, changed, &TweakStudioViewModel::languageChanged,
                   &TweakStudioViewModel::isLoadingChanged);
            follow(model.companions(), this, changed,
                   &CompanionsViewModel::systemCompanionStatusesChanged,
                   &CompanionsViewModel::dismissedInlineCompanionCategoriesChanged);
            // Each copy of the engine's state ends with catalogViewChanged.
            follow(model.catalog(), this, changed, &CatalogViewModel::catalogViewChanged);
        },
        changed);
}

TweakCatalogPagePresenter::Inputs TweakCatalogPagePresenter::inputs() const {
    Inputs inputs;
    if (!viewModel_) {
        return inputs;
    }
    const auto& state = viewModel_->catalog().catalogState();
    inputs.destination = state.selectedDestination;
    inputs.modifiedCount = viewModel_->catalog().modifiedTweakCount();
    inputs.shownCount = viewModel_->catalog().filteredTweaksModel()->rowCount();
    inputs.isLoading = viewModel_->isLoading();
    inputs.hasLiveValues = state.liveValuesLoaded;
    inputs.searchQuery = state.searchQuery;
    inputs.safetyFilter = state.safetyFilter;
    inputs.statusFilter = state.statusFilter;
    if (const auto category = state.selectedDestination.sectionCategory()) {
        for (auto& status : viewModel_->companions().uninstalledCompanions(*category)) {
            inputs.companions.push_back(std::move(status.companion));
        }
    }
    return inputs;
}

QVariantMap TweakCatalogPagePresenter::page() const {
    return pageFacts(inputs(), viewLanguage(viewModel_));
}

QVariantList TweakCatalogPagePresenter::suggestions() const {
    return suggestionTiles(inputs(), viewLanguage(viewModel_));
}

QVariantList TweakCatalogPagePresenter::chips() const {
    QVariantList list;
    for (const auto& chip :
         pageChips(inputs(), viewModel_ ? viewModel_->language()
                                        : pelm::PelmLanguage(pelm::PelmLanguage::en))) {
        list.append(
            QVariantMap{{QStringLiteral("key"),
                         QVariant(QString::fromStdString(chip.group + ":" + chip.value))},
                        {QStringLiteral("group"), QVariant(QString::fromStdString(chip.group))},
                        {QStringLiteral("value"), QVariant(QString::fromStdString(chip.value))},
                        {QStringLiteral("title"), QVariant(chip.title)},
                        {QStringLiteral("selected"), QVariant(chip.selected)}});
    }
    return list;
}

void TweakCatalogPagePresenter::chooseChip(const QString& group, const QString& value) {
    if (!viewModel_) {
        return;
    }
    if (group == QLatin1String("safety")) {
        viewModel_->catalog().setSafetyFilterText(value);
    } else if (group == QLatin1String("status")) {
        viewModel_->catalog().setStatusFilterText(value);
    }
}

void TweakCatalogPagePresenter::clearFilters() {
    if (!viewModel_) {
        return;
    }
    viewModel_->catalog().setSearchQuery("");
    viewModel_->catalog().setSafetyFilter(std::nullopt);
    viewModel_->catalog().setStatusFilter(TweakStatusFilter::all);
}

void TweakCatalogPagePresenter::viewAllCompanions() {
    if (viewModel_) {
        viewModel_->catalog().setSelectedDestination(
            TweakSidebarDestination::plain(TweakSidebarDestination::Kind::systemApps));
    }
}

void TweakCatalogPagePresenter::hideSuggestion() {
    if (!viewModel_) {
        return;
    }
    if (const auto category = viewModel_->catalog().selectedDestination().sectionCategory()) {
        viewModel_->companions().dismissInlineCompanions(*category);
    }
}

void TweakCatalogPagePresenter::openCompanion(const QString& companionId) {
    if (viewModel_) {
        viewModel_->companions().openCompanionWebsite(companionId);
    }
}

}  // namespace dovrel
