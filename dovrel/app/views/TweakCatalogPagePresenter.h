#pragma once

#include "dovrel/app/viewmodels/PageRowsModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/app/viewmodels/TweakSidebarDestination.h"
#include "dovrel/app/viewmodels/TweakStatusFilter.h"
#include "dovrel/core/companions/PelmSystemCompanion.h"
#include "dovrel/core/models/TweakCategory.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>
#include <string>
#include <vector>

namespace dovrel {

// The catalog page's header, chips and states: what the page shows for the destination, the
// filters and the list's size, in the current language.
class TweakCatalogPagePresenter : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* viewModel READ viewModelObject WRITE setViewModelObject NOTIFY pageChanged)
    // "title", "subtitle", "category" (raw, empty off a category page), "content" ("loading",
    // "list" or "empty"), "shown", "emptySymbol", "emptyTitle", "emptyHint" (empty: none),
    // "showClearFilters", "showDockCard", "showHotCornersCard", "showSuggestion",
    // "suggestionTitle", and the fixed labels and tooltips "recommended", "recommendedHelp",
    // "default", "defaultHelp", "exportHelp", "searchPlaceholder", "clearFilters", "loading",
    // "viewAll", "hideSuggestionHelp", "get".
    Q_PROPERTY(QVariantMap page READ page NOTIFY pageChanged)
    // Maps of "key" ("group:value"), "group" ("safety" or "status"), "value" (raw; empty for
    // every level), "title" and "selected", in strip order.
    Q_PROPERTY(QVariantList chips READ chips NOTIFY pageChanged)
    // The same chips as a list model keyed by "key" (role "row"): the strip keeps its chips while
    // live values change and only a chosen or renamed chip changes in place.
    Q_PROPERTY(QObject* chipModel READ chipModel CONSTANT)
    // The suggestion card's tiles: maps of "id", "name", "symbol" and "tagline", in the order
    // given, every one of them.
    Q_PROPERTY(QVariantList suggestions READ suggestions NOTIFY pageChanged)
    // The same tiles as a list model keyed by "id" (role "row"), kept while live values change.
    Q_PROPERTY(QObject* suggestionModel READ suggestionModel CONSTANT)

  public:
    explicit TweakCatalogPagePresenter(QObject* parent = nullptr);

    struct Inputs {
        TweakSidebarDestination destination = TweakSidebarDestination::all();
        int modifiedCount = 0;  // the whole catalog
        int shownCount = 0;     // the filtered list
        bool isLoading = false;
        // The first live values have arrived: before, no count stands for the Mac.
        bool hasLiveValues = false;
        std::string searchQuery;
        std::optional<TweakSafetyLevel> safetyFilter;
        TweakStatusFilter statusFilter = TweakStatusFilter::all;
        // The suite's companions for the page's category that are not installed (none when the
        // user hid the suggestion).
        std::vector<PelmSystemCompanion> companions;
    };
    struct Chip {
        std::string group;
        std::string value;
        QString title;
        bool selected = false;
    };
    static QVariantMap pageFacts(const Inputs& inputs, pelm::PelmLanguage language);
    static std::vector<Chip> pageChips(const Inputs& inputs, pelm::PelmLanguage language);
    static QVariantList suggestionTiles(const Inputs& inputs, pelm::PelmLanguage language);

    QObject* viewModelObject() const;
    void setViewModelObject(QObject* viewModel);
    QVariantMap page() const;
    QVariantList chips() const;
    QObject* chipModel() { return &chipModel_; }
    QVariantList suggestions() const;
    QObject* suggestionModel() { return &suggestionModel_; }

    // A tap on a chip; a selected chip stays selected.
    Q_INVOKABLE void chooseChip(const QString& group, const QString& value);
    // Search, then safety, then status.
    Q_INVOKABLE void clearFilters();
    // The suggestion card: the companions page, hiding the card for this category until the
    // application quits, and a companion's web page.
    Q_INVOKABLE void viewAllCompanions();
    Q_INVOKABLE void hideSuggestion();
    Q_INVOKABLE void openCompanion(const QString& companionId);

  signals:
    void pageChanged();

  private:
    Inputs inputs() const;
    QPointer<TweakStudioViewModel> viewModel_;
    PageRowsModel chipModel_{QStringLiteral("key")};
    PageRowsModel suggestionModel_{QStringLiteral("id")};
};

}  // namespace dovrel
