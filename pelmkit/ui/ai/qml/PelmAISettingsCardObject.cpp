/*
 * Adapts the AI settings card to QML. Each read method rebuilds the model rows from the catalog
 * store's document and discovered local models, hands them to a presenter with the configuration
 * and card state, and flattens the result into QVariantMaps keyed by the names QML reads. Every
 * mutation ends in stateChanged, which advances `revision` and emits changed. Choices that rewrite
 * the configuration go through assign, which also emits configChanged. Store notices reach the
 * card through a queued call on the GUI thread, and catalog refreshes run on a worker thread
 * through QtConcurrent, one at a time.
 */
#include "pelmkit/ui/ai/qml/PelmAISettingsCardObject.h"

#include "pelmkit/core/ai/PelmAIModelCatalogStore.h"
#include "pelmkit/core/ai/PelmAIProvider.h"
#include "pelmkit/core/credits/PelmCreditsAccountStore.h"
#include "pelmkit/ui/ai/PelmAIModelSelection.h"
#include "pelmkit/ui/ai/PelmAdvancedSettingsPresenter.h"
#include "pelmkit/ui/ai/PelmModelBrowserPresenter.h"
#include "pelmkit/ui/ai/PelmProviderTilesPresenter.h"
#include "pelmkit/ui/ai/PelmQuickPicksPresenter.h"
#include "pelmkit/ui/ai/PelmUnifiedCatalogBuilder.h"
#include "pelmkit/ui/ai/qml/PelmAIViewLanguage.h"

#include <QColor>
#include <QMetaObject>
#include <QVariantList>
#include <QtConcurrent/QtConcurrentRun>

#include <limits>

namespace pelm {

namespace {

QString qText(const std::string& text) {
    return QString::fromStdString(text);
}

// An absent colour is the card's accent colour, which only QML knows.
QVariant qColor(const std::optional<PelmRgba>& color) {
    if (!color) {
        return {};
    }
    // Each PelmRgba component is cast to float and passed to fromRgbF, which reads components in
    // the 0 to 1 range.
    return QColor::fromRgbF(static_cast<float>(color->red), static_cast<float>(color->green),
                            static_cast<float>(color->blue), static_cast<float>(color->alpha));
}

// Produces one {text, tint} map per badge, in list order. A badge without a tint gets an empty
// QVariant, which QML replaces with the accent colour.
QVariantList badges(const std::vector<PelmModelBrowserPresenter::Badge>& list) {
    QVariantList result;
    for (const auto& badge : list) {
        result.append(QVariantMap{{"text", qText(badge.text)}, {"tint", qColor(badge.tint)}});
    }
    return result;
}

}  // namespace

PelmAISettingsCardObject::PelmAISettingsCardObject(PelmAIConfig config, Host host,
                                                   PelmAIModelCatalogStore& catalog,
                                                   PelmCreditsAccountObject* account,
                                                   QObject* parent)
    : QObject(parent),
      config_(std::move(config)),
      host_(std::move(host)),
      catalog_(catalog),
      account_(account) {
    // The store announces a change before it makes it, on the thread that makes it: the card
    // reads the store on a later turn of the GUI thread, after the change.
    catalog_.setChangeObserver([this](PelmAIModelCatalogStore::Property) {
        // Every kind of store property leads to the same full refresh of the card, so the Property
        // argument is ignored. The queued call posts an event to this object instead of running
        // stateChanged on the announcing thread.
        QMetaObject::invokeMethod(this, &PelmAISettingsCardObject::stateChanged,
                                  Qt::QueuedConnection);
    });
    // The account is optional. Without it, providers() treats the user as signed out and
    // cameOnScreen refreshes only the catalog. Because account_ is a QPointer, it also reads as
    // null once the account object is destroyed.
    if (account_) {
        connect(account_, &PelmCreditsAccountObject::changed, this,
                &PelmAISettingsCardObject::stateChanged);
    }
}

// Waits for any background refresh to finish before detaching the observer, because that
// observer's lambda captures `this` and the running refresh can still announce changes.
PelmAISettingsCardObject::~PelmAISettingsCardObject() {
    catalogRefresh_.waitForFinished();
    catalog_.setChangeObserver(nullptr);
}

void PelmAISettingsCardObject::setConfig(const PelmAIConfig& config) {
    config_ = config;
    stateChanged();
}

void PelmAISettingsCardObject::setHasSavedAPIKey(bool saved) {
    host_.hasSavedAPIKey = saved;
    stateChanged();
}

bool PelmAISettingsCardObject::isSyncing() const {
    return catalog_.isSyncing();
}

void PelmAISettingsCardObject::stateChanged() {
    // Wraps to 0 at INT_MAX instead of overflowing. QML only needs the value to differ from the
    // last one to re-evaluate its bindings.
    revision_ = revision_ == std::numeric_limits<int>::max() ? 0 : revision_ + 1;
    emit changed();
}

// stateChanged runs first, so QML bindings are already re-read against the new configuration by
// the time the host handles configChanged.
void PelmAISettingsCardObject::assign(const PelmAIConfig& config) {
    config_ = config;
    stateChanged();
    emit configChanged();
}

// Nothing is cached: every section method and pickRow rebuilds the rows from the store's current
// document on each call.
std::vector<PelmUnifiedModelRowItem> PelmAISettingsCardObject::rows(const QString& code) const {
    return PelmUnifiedCatalogBuilder::buildRows(
        catalog_.document(), catalog_.discoveredLocalModels(), PelmAIViewLanguage::resolve(code));
}

// The unnamed int is the card's revision. It is not read, but passing it from QML makes the
// binding depend on `changed`, so the map is rebuilt after every change.
QVariantMap PelmAISettingsCardObject::quickPicks(const QString& code, int) const {
    const auto picks =
        PelmQuickPicksPresenter::present(rows(code), config_, PelmAIViewLanguage::resolve(code));
    QVariantList tiles;
    for (const auto& tile : picks.tiles) {
        // Each tile carries its row's id so that QML can hand it straight back to pickRow.
        tiles.append(QVariantMap{{"key", qText(tile.key)},
                                 {"title", qText(tile.title)},
                                 {"badge", qText(tile.badge)},
                                 {"badgeColor", qColor(tile.badgeColor)},
                                 {"description", qText(tile.description)},
                                 {"selected", tile.selected},
                                 {"rowId", qText(tile.row.id)},
                                 {"modelName", qText(tile.row.displayName)}});
    }
    return {{"title", qText(picks.title)},
            {"subtitle", qText(picks.subtitle)},
            {"activeText", qText(picks.activeText)},
            {"tiles", tiles}};
}

QVariantMap PelmAISettingsCardObject::browser(const QString& code, int) const {
    const auto browser =
        PelmModelBrowserPresenter::present(rows(code), state_.selectedCategory, state_.searchQuery,
                                           config_, PelmAIViewLanguage::resolve(code));
    QVariantList rowList;
    for (const auto& row : browser.rows) {
        rowList.append(QVariantMap{{"id", qText(row.item.id)},
                                   {"displayName", qText(row.item.displayName)},
                                   {"vendor", qText(row.item.vendor)},
                                   {"summary", qText(row.item.summaryText)},
                                   {"selected", row.selected},
                                   {"nameBadges", badges(row.nameBadges)},
                                   {"badges", badges(row.badges)}});
    }
    QVariantList chips;
    // One chip per entry of allAIModelFilterCategories. The key is the category's raw value, which
    // is the same string setSelectedCategory accepts, and `chosen` marks the category currently
    // held in state_.
    for (const auto category : allAIModelFilterCategories) {
        chips.append(
            QVariantMap{{"key", qText(std::string(rawValue(category)))},
                        {"title", qText(title(category, PelmAIViewLanguage::resolve(code)))},
                        {"chosen", category == state_.selectedCategory}});
    }
    return {{"title", qText(browser.title)},
            {"placeholder", qText(browser.searchPlaceholder)},
            {"emptyText", qText(browser.emptyText)},
            {"rows", rowList},
            {"chips", chips}};
}

QVariantMap PelmAISettingsCardObject::providers(const QString& code, int) const {
    // False both when no account was given and when the account object has since been destroyed.
    const bool signedIn = account_ && account_->isSignedIn();
    // Only whether a clear callback exists is passed, so the presenter can decide if clearing is
    // offered without calling it.
    const auto section = PelmProviderTilesPresenter::present(
        config_, state_, host_.hasSavedAPIKey, static_cast<bool>(host_.clearAPIKey), signedIn,
        PelmAIViewLanguage::resolve(code));
    QVariantList tiles;
    for (const auto& tile : section.tiles) {
        tiles.append(QVariantMap{{"provider", qText(std::string(rawValue(tile.provider)))},
                                 {"title", qText(tile.title)},
                                 {"subtitle", qText(tile.subtitle)},
                                 {"icon", qText(tile.icon)},
                                 {"selected", tile.selected}});
    }
    // Maps the presenter's block to the string QML switches on. Any value other than apiKey or
    // creditsHint becomes an empty string, meaning no block is shown.
    const char* block = section.block == PelmProviderTilesPresenter::Block::apiKey ? "apiKey"
                        : section.block == PelmProviderTilesPresenter::Block::creditsHint
                            ? "creditsHint"
                            : "";
    // showsIlvane is true only when the host supplied a connectIlvane callback. A missing feedback
    // message becomes an empty string.
    return {{"title", qText(section.title)},
            {"description", qText(section.description)},
            {"tiles", tiles},
            {"block", QString::fromLatin1(block)},
            {"showsSavedBadge", section.showsSavedBadge},
            {"keyPlaceholder", qText(section.keyPlaceholder)},
            {"saveEnabled", section.saveEnabled},
            {"showsClear", section.showsClear},
            {"showsIlvane", static_cast<bool>(host_.connectIlvane)},
            {"feedback", qText(state_.apiKeyFeedback.value_or(""))},
            {"feedbackIsError", state_.apiKeyFeedbackIsError},
            {"apiKeyInput", qText(state_.apiKeyInput)},
            {"hintIcon", qText(section.hintIcon)},
            {"hintUsesAccent", section.hintUsesAccent},
            {"hintText", qText(section.hintText)}};
}

// The catalog line is built from the row count for the language of `code` and the number of
// discovered local models.
QVariantMap PelmAISettingsCardObject::advanced(const QString& code, int) const {
    const auto section = PelmAdvancedSettingsPresenter::present(
        config_, catalog_.document().catalogVersion, rows(code).size(),
        catalog_.discoveredLocalModels().size(), PelmAIViewLanguage::resolve(code));
    return {{"title", qText(section.title)},
            {"catalogLine", qText(section.catalogLine)},
            {"endpointPlaceholder", qText(section.endpointPlaceholder)},
            {"modelPlaceholder", qText(section.modelPlaceholder)}};
}

// Takes no language code because it reports only the four open/closed flags held in state_.
QVariantMap PelmAISettingsCardObject::sections(int) const {
    return {{"showBudgetEditor", state_.showBudgetEditor},
            {"showAllModels", state_.showAllModels},
            {"showOwnKeySection", state_.showOwnKeySection},
            {"showAdvancedSettings", state_.showAdvancedSettings}};
}

// Searches the rows linearly. An id that matches no row changes nothing and emits no signal.
void PelmAISettingsCardObject::pickRow(const QString& rowId) {
    const std::string wanted = rowId.toStdString();
    // The empty code resolves to the current interface language.
    for (const PelmUnifiedModelRowItem& row : rows({})) {
        if (row.id == wanted) {
            assign(PelmAIModelSelection::applyModelSelection(row, config_, catalog_.document()));
            return;
        }
    }
}

void PelmAISettingsCardObject::selectProvider(const QString& provider) {
    const auto chosen = aiProviderFromRawValue(provider.toStdString());
    // A string that names no provider is ignored, with no signal.
    if (!chosen) {
        return;
    }
    // The state computes the new configuration from the chosen provider and from whether any local
    // models have been discovered. assign then installs it.
    assign(state_.selectProvider(*chosen, !catalog_.discoveredLocalModels().empty()));
}

// The search query lives only in the card's state, so it emits changed but never configChanged.
void PelmAISettingsCardObject::setSearchQuery(const QString& query) {
    state_.searchQuery = query.toStdString();
    stateChanged();
}

void PelmAISettingsCardObject::setSelectedCategory(const QString& category) {
    // Unknown category strings are ignored and emit nothing.
    if (const auto chosen = aiModelFilterCategoryFromRawValue(category.toStdString())) {
        state_.selectedCategory = *chosen;
        stateChanged();
    }
}

void PelmAISettingsCardObject::setAPIKeyInput(const QString& key) {
    state_.apiKeyInput = key.toStdString();
    stateChanged();
}

void PelmAISettingsCardObject::saveAPIKey(const QString& code) {
    // Without a host callback nothing happens and no signal is sent. Otherwise the state calls the
    // callback with its key input, and the feedback it keeps is worded in the language of `code`.
    if (host_.saveAPIKey) {
        state_.saveKey(host_.saveAPIKey, PelmAIViewLanguage::resolve(code));
        stateChanged();
    }
}

void PelmAISettingsCardObject::clearAPIKey(const QString& code) {
    // Works like saveAPIKey, but through the host's clear callback.
    if (host_.clearAPIKey) {
        state_.clearKey(host_.clearAPIKey, PelmAIViewLanguage::resolve(code));
        stateChanged();
    }
}

void PelmAISettingsCardObject::connectIlvane() {
    // Only forwards to the host; the card's state and configuration are untouched.
    if (host_.connectIlvane) {
        host_.connectIlvane();
    }
}

void PelmAISettingsCardObject::setEndpointURL(const QString& endpoint) {
    // Changes a copy and then assigns it whole, so the configuration changes in a single step that
    // is announced once.
    PelmAIConfig next = config_;
    next.endpointURL = endpoint.toStdString();
    assign(next);
}

void PelmAISettingsCardObject::setModel(const QString& model) {
    PelmAIConfig next = config_;
    next.model = model.toStdString();
    assign(next);
}

// flags and names are parallel arrays, so entry i of names toggles entry i of flags. Reordering
// one without the other would toggle the wrong section.
void PelmAISettingsCardObject::toggleSection(const QString& flag) {
    bool* flags[] = {&state_.showBudgetEditor, &state_.showAllModels, &state_.showOwnKeySection,
                     &state_.showAdvancedSettings};
    const char* names[] = {"showBudgetEditor", "showAllModels", "showOwnKeySection",
                           "showAdvancedSettings"};
    // Only a name that matches exactly flips its flag and emits changed; any other string does
    // nothing.
    for (std::size_t index = 0; index < std::size(names); ++index) {
        if (flag == QLatin1String(names[index])) {
            *flags[index] = !*flags[index];
            stateChanged();
        }
    }
}

// Without an account, the catalog refresh starts at once. Otherwise it starts in the completion
// passed to the account store's refreshIfStale, after that account check.
void PelmAISettingsCardObject::cameOnScreen() {
    if (!account_) {
        refreshCatalog(false);
        return;
    }
    // The completion may run after the card is destroyed; the QPointer turns it into a no-op in
    // that case.
    QPointer<PelmAISettingsCardObject> self(this);
    account_->store().refreshIfStale(300, [self] {
        if (self) {
            self->refreshCatalog(false);
        }
    });
}

void PelmAISettingsCardObject::updateModelList() {
    // Passes force=true, unlike cameOnScreen, which passes false.
    refreshCatalog(true);
}

void PelmAISettingsCardObject::refreshCatalog(bool force) {
    // The catalog store waits for the network; the GUI thread never does. A refresh asked for
    // while one runs would return at once inside the store, so none is started.
    if (catalogRefresh_.isRunning()) {
        return;
    }
    // The worker captures the store, not the card. The destructor waits on catalogRefresh_ before
    // the card goes away.
    PelmAIModelCatalogStore* catalog = &catalog_;
    // Each refresh the card starts passes true as the store's second argument.
    catalogRefresh_ = QtConcurrent::run([catalog, force] { catalog->refresh(force, true); });
}

}  // namespace pelm
