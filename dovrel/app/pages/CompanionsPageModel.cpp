#include "dovrel/app/pages/CompanionsPageModel.h"

#include "dovrel/app/pages/PageSymbol.h"
#include "dovrel/app/viewmodels/CompanionsViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"

#include <array>

namespace dovrel {

namespace {

const char* const kFilterNames[] = {"uninstalled", "all", "installed"};

}  // namespace

void CompanionsPageModel::attached() {
    scanned_ = !viewModel()->companions().systemCompanionStatuses().empty();
    connect(&viewModel()->companions(), &CompanionsViewModel::systemCompanionStatusesChanged, this,
            [this] {
                scanned_ = true;
                readChanged();
            });
    viewModel()->companions().refreshSystemCompanions(false);
}

std::vector<PelmSystemCompanionStatus> CompanionsPageModel::statuses() const {
    return viewModel() ? viewModel()->companions().systemCompanionStatuses()
                       : std::vector<PelmSystemCompanionStatus>();
}

QVariantMap CompanionsPageModel::texts() const {
    const auto counts = PelmSystemRecommendationsUIState::counts(statuses());
    return {
        {"title", headerTitle(TweakSidebarDestination::Kind::systemApps)},
        {"subtitle", text("Discover system-level Fennimor apps not yet installed on this Mac to "
                          "complement Dovrel.",
                          "Bu Mac'te henüz kurulu olmayan sistemsel Fennimor ürünlerini keşfedin "
                          "ve Dovrel'i tamamlayın.")},
        {"searchPlaceholder", text("Search system apps…", "Sistem ürünü ara…")},
        {"rescan", text("Rescan", "Yeniden Tara")},
        {"loading",
         text("Scanning for Fennimor system apps…", "Fennimor sistem ürünleri taranıyor…")},
        {"allInstalled",
         text("All ", "Tüm ") + decimal(counts.all) +
             text(" Fennimor System Apps Are Installed!", " Fennimor Sistem Ürünü Kurulu!")},
        {"installedSection",
         text("Installed Fennimor System Apps (", "Kurulu Fennimor Sistem Uygulamaları (") +
             decimal(counts.installed) + QStringLiteral(")")},
        {"emptyTitle",
         text("No matching Fennimor system apps", "Eşleşen Fennimor sistem ürünü bulunamadı")},
        {"resetFilters", text("Reset Filters", "Filtreleri Sıfırla")},
        {"openApp", text("Open App", "Uygulamayı Aç")},
        {"get", text("Get on Fennimor", "İncele & İndir")},
        // The updater companion is named, not translated, in every language.
        {"updater", QStringLiteral("Belvast")},
        {"installedBadge", text("Installed", "Kurulu")},
        {"recommendedBadge", text("RECOMMENDED", "ÖNERİLEN")},
    };
}

QString CompanionsPageModel::searchQuery() const {
    return qText(state_.searchQuery);
}

void CompanionsPageModel::setSearchQuery(const QString& query) {
    state_.searchQuery = stdText(query);
    emit changed();
}

QVariantList CompanionsPageModel::installChips() const {
    const auto counts = PelmSystemRecommendationsUIState::counts(statuses());
    const std::array<std::pair<QString, std::size_t>, 3> chips{{
        {text("Not Installed", "Kurulu Olmayanlar"), counts.notInstalled},
        {text("All", "Tümü"), counts.all},
        {text("Installed", "Kurulu"), counts.installed},
    }};
    QVariantList list;
    for (std::size_t index = 0; index < chips.size(); ++index) {
        list.append(
            QVariantMap{{"id", QString::fromLatin1(kFilterNames[index])},
                        {"title", chips[index].first + QStringLiteral(" (") +
                                      decimal(chips[index].second) + QStringLiteral(")")},
                        {"selected", static_cast<std::size_t>(state_.installFilter) == index}});
    }
    return list;
}

QVariantList CompanionsPageModel::areaChips() const {
    QVariantList list;
    list.append(QVariantMap{{"id", QString()},
                            {"title", text("All Areas", "Tüm Alanlar")},
                            {"selected", !state_.selectedArea.has_value()}});
    for (const auto area : allPelmSystemCompanionAreas()) {
        list.append(QVariantMap{{"id", qText(rawValue(area))},
                                {"title", text(titleEN(area), titleTR(area))},
                                {"selected", state_.selectedArea == area}});
    }
    return list;
}

QString CompanionsPageModel::content() const {
    static const char* const names[] = {"loading", "emptySearchCard", "grid", "installedSection"};
    return QString::fromLatin1(names[static_cast<int>(state_.content(scanned_, statuses()))]);
}

bool CompanionsPageModel::allInstalled() const {
    return scanned_ && state_.isAllInstalled(PelmSystemRecommendationsUIState::counts(statuses()));
}

QVariantList CompanionsPageModel::cards() const {
    if (!viewModel()) {
        return {};
    }
    const auto all = statuses();
    const auto shown =
        state_.content(scanned_, all) == PelmSystemRecommendationsUIState::Content::installedSection
            ? viewModel()->companions().installedSystemCompanions()
            : state_.filteredStatuses(all);
    const bool updater = viewModel()->companions().isBelvastInstalled();
    QVariantList list;
    for (const auto& status : shown) {
        const auto& companion = status.companion;
        list.append(QVariantMap{
            {"id", qText(companion.id)},
            {"name", qText(companion.name)},
            {"symbol", qText(pageSymbolName(companion.symbolName, "app.dashed"))},
            {"tagline", text(companion.taglineEN, companion.taglineTR)},
            {"description", text(companion.descriptionEN, companion.descriptionTR)},
            {"area", text(titleEN(companion.area), titleTR(companion.area))},
            {"tone", qText(PelmSystemRecommendationsUIState::toneName(companion.accentKey))},
            {"related", relatedChips(companion)},
            {"installed", status.isInstalled()},
            {"showsUpdater", !status.isInstalled() && updater},
        });
    }
    return list;
}

// The tweak categories a companion complements, as chips that open the category's page.
QVariantList CompanionsPageModel::relatedChips(const PelmSystemCompanion& companion) const {
    QVariantList chips;
    for (const auto category : companion.relatedCategories) {
        chips.append(
            QVariantMap{{"destination", QStringLiteral("category.") + qText(rawValue(category))},
                        {"title", text(titleEN(category), titleTR(category))},
                        {"symbol", qText(pageSymbolName(symbolName(category)))}});
    }
    return chips;
}

void CompanionsPageModel::setInstallFilter(const QString& filter) {
    for (int index = 0; index < 3; ++index) {
        if (filter == QString::fromLatin1(kFilterNames[index])) {
            state_.installFilter = static_cast<CompanionInstallFilter>(index);
            emit changed();
        }
    }
}

void CompanionsPageModel::setArea(const QString& area) {
    state_.selectedArea = pelmSystemCompanionAreaFromRaw(stdText(area));
    emit changed();
}

void CompanionsPageModel::resetFilters() {
    state_.resetFilters();
    emit changed();
}

void CompanionsPageModel::rescan() {
    if (viewModel()) {
        viewModel()->companions().refreshSystemCompanions(true);
    }
}

void CompanionsPageModel::open(const QString& companionId) {
    if (viewModel()) {
        viewModel()->companions().openCompanionApp(companionId);
    }
}

void CompanionsPageModel::openWebsite(const QString& companionId) {
    if (viewModel()) {
        viewModel()->companions().openCompanionWebsite(companionId);
    }
}

void CompanionsPageModel::openUpdater() {
    if (viewModel()) {
        viewModel()->companions().openBelvast();
    }
}

void CompanionsPageModel::refreshRows() {
    cardRows_->update(cards());
}

}  // namespace dovrel
