#include "dovrel/app/viewmodels/TweakStudioViewModel.h"

#include "dovrel/app/viewmodels/PreferenceStoreStudioSettings.h"
#include "dovrel/app/viewmodels/QtStudioTimer.h"
#include "dovrel/core/audit/TweakAuditService.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/TweakEngineAssembly.h"
#include "pelmkit/core/localization/PelmLocalization.h"

#include <QMetaObject>
#include <QThread>
#include <QtConcurrent/QtConcurrent>

#include <algorithm>
#include <utility>

namespace dovrel {

namespace {

QString qText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string stdText(const QString& text) {
    return text.toStdString();
}

QVariantMap displayTexts(const std::map<std::string, TweakValue>& values) {
    QVariantMap map;
    for (const auto& [id, value] : values) {
        map.insert(qText(id), qText(value.compactDisplay()));
    }
    return map;
}

}  // namespace

struct TweakStudioViewModel::StoredLists {
    TweakSnapshotStore::Baseline baseline;
    std::vector<TweakSnapshot> snapshots;
    std::vector<TweakProfile> customProfiles;
    std::vector<TweakChangeRecord> history;
};

TweakStudioViewModel::Dependencies TweakStudioViewModel::systemDependencies() {
    auto assembly = std::make_shared<TweakEngineAssembly>();
    Dependencies dependencies;
    dependencies.store = assembly->store();
    dependencies.engine = assembly->engine();
    dependencies.settings = std::make_shared<PreferenceStoreStudioSettings>();
    dependencies.makeTimer = [] { return std::make_unique<QtStudioTimer>(); };
    dependencies.logger = pelm::PelmAppLogger::shared("Dovrel");
    dependencies.now = [] { return std::chrono::system_clock::now(); };
    dependencies.language = pelm::PelmLanguage::current();
    dependencies.owner = std::move(assembly);
    return dependencies;
}

TweakStudioViewModel::TweakStudioViewModel(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      dependencies_(std::move(dependencies)),
      toastTimer_(dependencies_.makeTimer()),
      profiles_(TweakCatalog::profiles()),
      quickModeProfiles_(TweakCatalog::quickModeProfiles()),
      workflowProfiles_(TweakCatalog::workflowProfiles()),
      auditReport_(TweakAuditReport::empty()),
      language_(dependencies_.language),
      filteredTweaks_(new TweakListModel(this)) {
    orderedPool_.setMaxThreadCount(1);
    // Its work waits on child processes, not on the processor: a long batch must not hold back
    // a reload or a restart on a machine with few cores.
    pool_.setMaxThreadCount(std::max(4, QThread::idealThreadCount()));
    catalog_.catalog = TweakCatalog::sharedAllTweaks();
    catalog_.includeProtectedAppsInModes = dependencies_.settings->includeProtectedAppsInModes();
    const auto favorites = dependencies_.settings->favoriteTweakIDs();
    catalog_.favoriteTweakIDs = {favorites.begin(), favorites.end()};
    connect(this, &TweakStudioViewModel::catalogViewChanged, this,
            &TweakStudioViewModel::refreshFilteredTweaks);
    refreshFilteredTweaks();
    // Until the first reload every tweak counts at its macOS default.
    evaluateAudit({});
    loadStoredLists();
}

TweakStudioViewModel::~TweakStudioViewModel() = default;

std::string TweakStudioViewModel::text(std::string_view en, std::string_view tr) const {
    return pelm::pelmText(en, tr, std::nullopt, language_);
}

// --- Running work off the GUI thread -------------------------------------------------------------

void TweakStudioViewModel::runOffGuiThread(std::function<void()> work,
                                           std::function<void(std::exception_ptr)> done) {
    auto future =
        QtConcurrent::run(&pool_, [this, work = std::move(work), done = std::move(done)]() mutable {
            std::exception_ptr error;
            try {
                work();
            } catch (...) {
                error = std::current_exception();
            }
            // Queued to this object: should it be destroyed first, the call is dropped with it.
            QMetaObject::invokeMethod(
                this, [done = std::move(done), error] { done(error); }, Qt::QueuedConnection);
        });
    Q_UNUSED(future)
}

TweakStudioViewModel::EngineCopy TweakStudioViewModel::readEngineCopy(const TweakEngine& engine) {
    return {engine.currentState(), engine.unreadTweakIds()};
}

void TweakStudioViewModel::storeSettingLater(std::function<void(StudioSettings&)> write) {
    auto future = QtConcurrent::run(
        &orderedPool_,
        [settings = dependencies_.settings, write = std::move(write)] { write(*settings); });
    Q_UNUSED(future)
}

void TweakStudioViewModel::logLater(pelm::PelmLogLevel level, std::string category,
                                    std::string message) {
    auto future = QtConcurrent::run(
        &orderedPool_, [logger = dependencies_.logger, level, category = std::move(category),
                        message = std::move(message)] { logger->log(level, category, message); });
    Q_UNUSED(future)
}

// --- Construction's store read, reloads and the engine copy --------------------------------------

void TweakStudioViewModel::loadStoredLists() {
    auto lists = std::make_shared<StoredLists>();
    runOffGuiThread(
        [store = dependencies_.store, lists] {
            lists->baseline = store->loadOriginalBaseline();
            lists->snapshots = store->loadSnapshots();
            lists->customProfiles = store->loadCustomProfiles();
            lists->history = store->loadHistory();
        },
        [this, lists](std::exception_ptr error) {
            if (error) {
                return;  // the store reads leniently; nothing to show but empty lists
            }
            if (!engineCopyApplied_) {
                catalog_.originalBaseline = std::move(lists->baseline);
                emit originalBaselineChanged();
                snapshots_ = std::move(lists->snapshots);
                emit snapshotsChanged();
            }
            customProfiles_ = std::move(lists->customProfiles);
            emit customProfilesChanged();
            if (!engineCopyApplied_) {
                changeHistory_ = std::move(lists->history);
                emit changeHistoryChanged();
                emit catalogViewChanged();
            }
        });
}

void TweakStudioViewModel::reloadCustomProfiles() {
    auto profiles = std::make_shared<std::vector<TweakProfile>>();
    runOffGuiThread(
        [store = dependencies_.store, profiles] { *profiles = store->loadCustomProfiles(); },
        [this, profiles](std::exception_ptr error) {
            if (!error) {
                customProfiles_ = std::move(*profiles);
                emit customProfilesChanged();
            }
        });
}

void TweakStudioViewModel::reloadAllLiveStates(bool showToastOnComplete) {
    if (isLoading_) {
        // Dropping it would keep what the running reload may have read before the change that
        // prompted this request.
        reloadRequestedWhileLoading_ = true;
        reloadToastRequested_ = reloadToastRequested_ || showToastOnComplete;
        return;
    }
    startReload(showToastOnComplete);
}

void TweakStudioViewModel::handleDataChanged() {
    reloadAllLiveStates(false);
    reloadCustomProfiles();
}

void TweakStudioViewModel::startReload(bool showToastOnComplete) {
    const bool includeContainers = catalog_.includeProtectedAppsInModes;
    isLoading_ = true;
    emit isLoadingChanged();
    auto copy = std::make_shared<EngineCopy>();
    runOffGuiThread(
        [engine = dependencies_.engine, includeContainers, copy] {
            engine->loadAllLiveStates(includeContainers);
            *copy = readEngineCopy(*engine);
        },
        [this, copy, includeContainers, showToastOnComplete](std::exception_ptr error) {
            if (!error) {
                applyEngineCopy(*copy);
                logLater(pelm::PelmLogLevel::info, "engine",
                         "Loaded live defaults for " + std::to_string(catalog_.catalog->size()) +
                             " tweaks (" + std::to_string(catalog_.modifiedTweaks().size()) +
                             " modified, containers=" + (includeContainers ? "true" : "false") +
                             ")");
            }
            finishReload(showToastOnComplete && !error);
        });
}

void TweakStudioViewModel::finishReload(bool showToastOnComplete) {
    if (showToastOnComplete) {
        showToast(text("Live macOS defaults refreshed.", "Canlı macOS ayarları yenilendi."), false);
    }
    isLoading_ = false;
    emit isLoadingChanged();
    if (std::exchange(reloadRequestedWhileLoading_, false)) {
        startReload(std::exchange(reloadToastRequested_, false));
    }
}

void TweakStudioViewModel::applyEngineCopy(const EngineCopy& copy) {
    engineCopyApplied_ = true;
    catalog_.liveValues = copy.state.liveValues;
    emit liveValuesChanged();
    catalog_.originalBaseline = copy.state.originalBaseline;
    emit originalBaselineChanged();
    pendingRestarts_ = copy.state.pendingRestartTargets;
    emit pendingRestartsChanged();
    snapshots_ = copy.state.snapshots;
    emit snapshotsChanged();
    changeHistory_ = copy.state.history;
    emit changeHistoryChanged();
    emit catalogViewChanged();
    evaluateAudit(copy.unreadTweakIds);
}

void TweakStudioViewModel::evaluateAudit(const std::set<std::string>& unreadTweakIds) {
    // The setting as it is now, not as it was when the copied reload began.
    auditReport_ = TweakAuditService::evaluate(catalog_.liveValues, *catalog_.catalog,
                                               catalog_.includeProtectedAppsInModes,
                                               dependencies_.now(), unreadTweakIds);
    emit auditReportChanged();
}

// --- The operation pattern -----------------------------------------------------------------------

bool TweakStudioViewModel::runEngineOperation(BusyGuard guard,
                                              std::function<void(TweakEngine&)> work,
                                              std::function<void(std::exception_ptr)> finished) {
    if (guard == BusyGuard::refuseWhileBusy && isBusy()) {
        return false;
    }
    ++busyCount_;
    emit isBusyChanged();
    auto workError = std::make_shared<std::exception_ptr>();
    auto copy = std::make_shared<EngineCopy>();
    runOffGuiThread(
        [engine = dependencies_.engine, work = std::move(work), workError, copy] {
            try {
                work(*engine);
            } catch (...) {
                *workError = std::current_exception();
            }
            *copy = readEngineCopy(*engine);
        },
        [this, finished = std::move(finished), workError, copy](std::exception_ptr copyError) {
            if (!copyError) {
                applyEngineCopy(*copy);
            }
            if (finished) {
                finished(*workError ? *workError : copyError);
            }
            leaveBusy();
        });
    return true;
}

void TweakStudioViewModel::leaveBusy() {
    --busyCount_;
    emit isBusyChanged();
}

// --- The toast -----------------------------------------------------------------------------------

void TweakStudioViewModel::showToast(const std::string& message, bool isError) {
    toastTimer_->stop();
    toastIsError_ = isError;
    emit toastIsErrorChanged();
    toastMessage_ = message;
    emit toastMessageChanged();
    toastTimer_->start(kToastDuration, [this] { dismissToast(); });
}

void TweakStudioViewModel::dismissToast() {
    toastMessage_.reset();
    emit toastMessageChanged();
}

void TweakStudioViewModel::tearDown() {
    toastTimer_->stop();
}

// --- Navigation, filters, settings and favourites ------------------------------------------------

void TweakStudioViewModel::setSelectedDestination(const TweakSidebarDestination& destination) {
    catalog_.selectedDestination = destination;
    emit selectedDestinationChanged();
    emit catalogViewChanged();
}

void TweakStudioViewModel::setSearchQuery(const std::string& query) {
    catalog_.searchQuery = query;
    emit searchQueryChanged();
    emit catalogViewChanged();
}

void TweakStudioViewModel::setSafetyFilter(std::optional<TweakSafetyLevel> level) {
    catalog_.safetyFilter = level;
    emit safetyFilterChanged();
    emit catalogViewChanged();
}

void TweakStudioViewModel::setStatusFilter(TweakStatusFilter filter) {
    catalog_.statusFilter = filter;
    emit statusFilterChanged();
    emit catalogViewChanged();
}

void TweakStudioViewModel::setAutoRestartOnQuickMode(bool autoRestart) {
    autoRestartOnQuickMode_ = autoRestart;
    emit autoRestartOnQuickModeChanged();
}

void TweakStudioViewModel::setIncludeProtectedAppsInModes(bool include) {
    const bool changed = include != catalog_.includeProtectedAppsInModes;
    catalog_.includeProtectedAppsInModes = include;
    emit includeProtectedAppsInModesChanged();
    emit catalogViewChanged();
    storeSettingLater(
        [include](StudioSettings& settings) { settings.setIncludeProtectedAppsInModes(include); });
    if (changed) {
        reloadAllLiveStates(false);
    }
}

void TweakStudioViewModel::setLanguage(pelm::PelmLanguage language) {
    language_ = language;
    emit languageChanged();
    emit catalogViewChanged();  // the listed titles
}

void TweakStudioViewModel::setFavoriteTweakIDs(std::set<std::string> ids) {
    catalog_.favoriteTweakIDs = std::move(ids);
    emit favoriteTweakIDsChanged();
    emit catalogViewChanged();
    storeSettingLater([sorted = catalog_.sortedFavoriteTweakIDs()](StudioSettings& settings) {
        settings.setFavoriteTweakIDs(sorted);
    });
}

void TweakStudioViewModel::toggleFavorite(const QString& tweakId) {
    auto ids = catalog_.favoriteTweakIDs;
    if (ids.erase(stdText(tweakId)) == 0) {
        ids.insert(stdText(tweakId));
    }
    setFavoriteTweakIDs(std::move(ids));
}

bool TweakStudioViewModel::isModified(const QString& tweakId) const {
    const auto* tweak = TweakCatalog::tweak(stdText(tweakId));
    return tweak != nullptr && catalog_.isModified(*tweak);
}

int TweakStudioViewModel::modifiedCount(const QString& category) const {
    const auto parsed = tweakCategoryFromRaw(stdText(category));
    return parsed ? catalog_.modifiedCount(*parsed) : 0;
}

// --- Published forms -----------------------------------------------------------------------------

QString TweakStudioViewModel::selectedDestinationId() const {
    return qText(catalog_.selectedDestination.id());
}

void TweakStudioViewModel::setSelectedDestinationId(const QString& id) {
    if (const auto destination = TweakSidebarDestination::fromId(stdText(id))) {
        setSelectedDestination(*destination);
    }
}

QString TweakStudioViewModel::searchQueryText() const {
    return qText(catalog_.searchQuery);
}

void TweakStudioViewModel::setSearchQueryText(const QString& query) {
    setSearchQuery(stdText(query));
}

QString TweakStudioViewModel::safetyFilterText() const {
    return catalog_.safetyFilter ? qText(rawValue(*catalog_.safetyFilter)) : QString();
}

void TweakStudioViewModel::setSafetyFilterText(const QString& level) {
    if (level.isEmpty()) {
        setSafetyFilter(std::nullopt);
    } else if (const auto parsed = tweakSafetyLevelFromRaw(stdText(level))) {
        setSafetyFilter(parsed);
    }
}

QString TweakStudioViewModel::statusFilterText() const {
    return qText(rawValue(catalog_.statusFilter));
}

void TweakStudioViewModel::setStatusFilterText(const QString& filter) {
    if (const auto parsed = tweakStatusFilterFromRaw(stdText(filter))) {
        setStatusFilter(*parsed);
    }
}

QVariantMap TweakStudioViewModel::liveValuesForView() const {
    return displayTexts(catalog_.liveValues);
}

QVariantMap TweakStudioViewModel::originalBaselineForView() const {
    return displayTexts(catalog_.originalBaseline);
}

QStringList TweakStudioViewModel::pendingRestartsForView() const {
    QStringList targets;
    for (const auto target : pendingRestarts_) {
        targets.append(qText(rawValue(target)));
    }
    return targets;
}

QVariantList TweakStudioViewModel::snapshotsForView() const {
    QVariantList list;
    for (const auto& snapshot : snapshots_) {
        list.append(QVariantMap{{"id", qText(snapshot.id.toString())},
                                {"name", qText(snapshot.name)},
                                {"createdAt", qText(iso8601Text(snapshot.createdAt))},
                                {"entryCount", static_cast<int>(snapshot.entries.size())}});
    }
    return list;
}

QVariantList TweakStudioViewModel::customProfilesForView() const {
    QVariantList list;
    for (const auto& profile : customProfiles_) {
        list.append(QVariantMap{{"id", qText(profile.id)},
                                {"name", qText(text(profile.nameEN, profile.nameTR))},
                                {"valueCount", static_cast<int>(profile.values.size())}});
    }
    return list;
}

QVariantList TweakStudioViewModel::changeHistoryForView() const {
    QVariantList list;
    for (const auto& record : changeHistory_) {
        list.append(QVariantMap{{"id", qText(record.id.toString())},
                                {"tweakId", qText(record.tweakId)},
                                {"previousValue", qText(record.previousValue.compactDisplay())},
                                {"newValue", qText(record.newValue.compactDisplay())},
                                {"source", qText(record.source)}});
    }
    return list;
}

QVariantMap TweakStudioViewModel::auditReportForView() const {
    return {{"overallScore", auditReport_.overallScore},
            {"grade", qText(rawValue(auditReport_.grade))},
            {"passedCount", auditReport_.passedCount()},
            {"totalCount", auditReport_.totalCount()}};
}

QString TweakStudioViewModel::languageCode() const {
    return qText(language_.rawValue());
}

void TweakStudioViewModel::setLanguageCode(const QString& code) {
    if (const auto language = pelm::PelmLanguage::fromRawValue(stdText(code))) {
        setLanguage(*language);
    }
}

QString TweakStudioViewModel::toastMessageText() const {
    return toastMessage_ ? qText(*toastMessage_) : QString();
}

QStringList TweakStudioViewModel::favoriteTweakIDsForView() const {
    QStringList ids;
    for (const auto& id : catalog_.favoriteTweakIDs) {
        ids.append(qText(id));
    }
    return ids;
}

void TweakStudioViewModel::setFavoriteTweakIDsFromView(const QStringList& ids) {
    std::set<std::string> set;
    for (const auto& id : ids) {
        set.insert(stdText(id));
    }
    setFavoriteTweakIDs(std::move(set));
}

void TweakStudioViewModel::refreshFilteredTweaks() {
    const auto* first = catalog_.catalog->data();
    std::vector<TweakListRow> rows;
    for (const auto* tweak : catalog_.filteredTweaks()) {
        rows.push_back({.catalogIndex = static_cast<std::size_t>(tweak - first),
                        .id = qText(tweak->id),
                        .title = qText(text(tweak->titleEN, tweak->titleTR)),
                        .category = qText(rawValue(tweak->category)),
                        .safetyLevel = qText(rawValue(tweak->safetyLevel)),
                        .value = qText(catalog_.effectiveValue(*tweak).compactDisplay()),
                        .isModified = catalog_.isModified(*tweak),
                        .isFavorite = catalog_.favoriteTweakIDs.count(tweak->id) != 0});
    }
    filteredTweaks_->update(std::move(rows));
}

int TweakStudioViewModel::modifiedTweakCount() const {
    return static_cast<int>(catalog_.modifiedTweaks().size());
}

}  // namespace dovrel
