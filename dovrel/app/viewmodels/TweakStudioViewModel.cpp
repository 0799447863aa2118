#include "dovrel/app/viewmodels/TweakStudioViewModel.h"

#include "dovrel/app/viewmodels/ContainerRefusal.h"
#include "dovrel/app/viewmodels/DockMagnificationSync.h"
#include "dovrel/app/viewmodels/PreferenceStoreStudioSettings.h"
#include "dovrel/app/viewmodels/ProcessStudioWorkspace.h"
#include "dovrel/app/viewmodels/QtStudioTimer.h"
#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakBatchMessage.h"
#include "dovrel/app/viewmodels/TweakValueFromQml.h"
#include "dovrel/core/audit/TweakAuditService.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/companions/MacOSAppInstallationChecker.h"
#include "dovrel/core/companions/PelmSystemCompanionCatalog.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/TweakEngineError.h"
#include "dovrel/core/engine/TweakEngineAssembly.h"
#include "dovrel/core/perapp/PerAppOverrideService.h"
#include "dovrel/core/perapp/SystemPerAppDefaultsExecutor.h"
#include "dovrel/core/store/TweakSnapshotStoreError.h"
#include "pelmkit/core/process/PelmProcessRunner.h"
#include "pelmkit/core/localization/PelmLocalization.h"

#include <QDateTime>
#include <QLocale>
#include <QMetaObject>
#include <QThread>
#include <QtConcurrent/QtConcurrent>

#include <unistd.h>

#include <algorithm>
#include <utility>

namespace dovrel {

namespace {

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
    return StudioDependencies::system();
}

TweakStudioViewModel::TweakStudioViewModel(Dependencies dependencies, QObject* parent)
    : QObject(parent),
      profiles_(TweakCatalog::profiles()),
      quickModeProfiles_(TweakCatalog::quickModeProfiles()),
      workflowProfiles_(TweakCatalog::workflowProfiles()),
      auditReport_(TweakAuditReport::empty()),
      filteredTweaks_(new TweakListModel(this)),
      session_(std::make_unique<StudioSession>(std::move(dependencies))) {
    fullDiskAccess_ = new FullDiskAccessViewModel(*session_, this);
    connect(session_.get(), &StudioSession::languageChanged, this,
            &TweakStudioViewModel::languageChanged);
    connect(session_.get(), &StudioSession::isBusyChanged, this,
            &TweakStudioViewModel::isBusyChanged);
    connect(session_.get(), &StudioSession::isLoadingChanged, this,
            &TweakStudioViewModel::isLoadingChanged);
    connect(session_.get(), &StudioSession::toastMessageChanged, this,
            &TweakStudioViewModel::toastMessageChanged);
    connect(session_.get(), &StudioSession::toastIsErrorChanged, this,
            &TweakStudioViewModel::toastIsErrorChanged);
    session_->setEngineHooks(
        {.includeProtectedApps = [this] { return catalog_.includeProtectedAppsInModes; },
         .takeEngineCopy = [this](const StudioEngineCopy& copy) { takeEngineCopy(copy); },
         .reloaded =
             [this](bool includeContainers) {
                 refreshLoginWindowText(false);
                 session_->logLater(
                     pelm::PelmLogLevel::info, "engine",
                     "Loaded live defaults for " + std::to_string(catalog_.catalog->size()) +
                         " tweaks (" + std::to_string(catalog_.modifiedTweaks().size()) +
                         " modified, containers=" + (includeContainers ? "true" : "false") + ")");
             }});
    const auto& settings = *session_->dependencies().settings;
    catalog_.catalog = TweakCatalog::sharedAllTweaks();
    catalog_.includeProtectedAppsInModes = settings.includeProtectedAppsInModes();
    const auto favorites = settings.favoriteTweakIDs();
    catalog_.favoriteTweakIDs = {favorites.begin(), favorites.end()};
    connect(this, &TweakStudioViewModel::catalogViewChanged, this,
            &TweakStudioViewModel::refreshFilteredTweaks);
    refreshFilteredTweaks();
    // Until the first reload every tweak counts at its macOS default.
    evaluateAudit();
    loadStoredLists();
    startTelemetryHeartbeat();
    refreshSystemCompanions(false);
    refreshLoginWindowText(false);
}

TweakStudioViewModel::~TweakStudioViewModel() = default;

std::string TweakStudioViewModel::text(std::string_view en, std::string_view tr) const {
    return session_->text(en, tr);
}

// --- Construction's store read, reloads and the engine copy --------------------------------------

void TweakStudioViewModel::loadStoredLists() {
    auto lists = std::make_shared<StoredLists>();
    session_->runOffGuiThread(
        [store = session_->dependencies().store, lists] {
            lists->baseline = store->loadOriginalBaseline();
            lists->snapshots = store->loadSnapshots();
            lists->customProfiles = store->loadCustomProfiles();
            lists->history = store->loadHistory();
        },
        [this, lists](std::exception_ptr error) {
            if (error) {
                return;  // the store reads leniently; nothing to show but empty lists
            }
            if (!session_->hasEngineCopy()) {
                catalog_.originalBaseline = std::move(lists->baseline);
                emit originalBaselineChanged();
                snapshots_ = std::move(lists->snapshots);
                emit snapshotsChanged();
            }
            customProfiles_ = std::move(lists->customProfiles);
            emit customProfilesChanged();
            if (!session_->hasEngineCopy()) {
                changeHistory_ = std::move(lists->history);
                emit changeHistoryChanged();
                emit catalogViewChanged();
            }
        });
}

void TweakStudioViewModel::reloadCustomProfiles() {
    auto profiles = std::make_shared<std::vector<TweakProfile>>();
    session_->runOffGuiThread([store = session_->dependencies().store,
                               profiles] { *profiles = store->loadCustomProfiles(); },
                              [this, profiles](std::exception_ptr error) {
                                  if (!error) {
                                      customProfiles_ = std::move(*profiles);
                                      emit customProfilesChanged();
                                  }
                              });
}

void TweakStudioViewModel::reloadAllLiveStates(bool showToastOnComplete) {
    session_->reloadAllLiveStates(showToastOnComplete);
}

void TweakStudioViewModel::handleDataChanged() {
    reloadAllLiveStates(false);
    reloadCustomProfiles();
}

void TweakStudioViewModel::takeEngineCopy(const StudioEngineCopy& copy) {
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
    evaluateAudit();
    publishTelemetryTile();
}

void TweakStudioViewModel::evaluateAudit() {
    // The setting as it is now, not as it was when the copied reload began.
    auditReport_ = TweakAuditService::evaluate(catalog_.liveValues, *catalog_.catalog,
                                               catalog_.includeProtectedAppsInModes,
                                               session_->now(), session_->unreadTweakIds());
    emit auditReportChanged();
}

// --- The operation pattern -----------------------------------------------------------------------

bool TweakStudioViewModel::runUnderFlag(bool TweakStudioViewModel::*flag, FlagSignal changed,
                                        std::function<void()> work,
                                        std::function<void(std::exception_ptr)> finished) {
    return session_->runUnderFlag(
        this->*flag, [this, changed] { emit(this->*changed)(); }, std::move(work),
        std::move(finished));
}

void TweakStudioViewModel::setFlag(bool TweakStudioViewModel::*flag, FlagSignal changed,
                                   bool value) {
    this->*flag = value;
    emit(this->*changed)();
}

void TweakStudioViewModel::setText(std::optional<std::string> TweakStudioViewModel::*field,
                                   FlagSignal changed, std::optional<std::string> value) {
    this->*field = std::move(value);
    emit(this->*changed)();
}

void TweakStudioViewModel::report(std::optional<std::string> TweakStudioViewModel::*status,
                                  FlagSignal changed, const std::string& message, bool isError) {
    setText(status, changed, message);
    showToast(message, isError);
}

// --- Profiles and category batches ---------------------------------------------------------------

void TweakStudioViewModel::applyProfile(const TweakProfile& profile,
                                        std::optional<bool> autoRestart) {
    const bool restart = autoRestart.value_or(profile.isQuickMode() && autoRestartOnQuickMode_);
    const bool containers = catalog_.includeProtectedAppsInModes;
    auto report = std::make_shared<TweakBatchReport>();
    session_->runEngineOperation(
        StudioSession::BusyGuard::refuseWhileBusy,
        [profile, restart, containers, report](TweakEngine& engine) {
            *report = engine.applyProfileWithReport(profile, restart, containers);
        },
        [this, profile, restart, containers, report](std::exception_ptr error) {
            if (error) {
                session_->logAndShowError("profile",
                                          "Failed to apply profile '" + profile.id + "': ", error);
                return;
            }
            lastAppliedProfileID_ = profile.id;
            emit lastAppliedProfileIDChanged();
            fullDiskAccess_->update(*report);
            const auto name = text(profile.nameEN, profile.nameTR);
            session_->logLater(pelm::PelmLogLevel::info, "profile",
                               "Applied profile '" + profile.id + "' (" +
                                   std::to_string(report->applied.size()) + " changes, " +
                                   std::to_string(report->skipped.size()) +
                                   " skipped, autoRestart=" + (restart ? "true" : "false") +
                                   ", containers=" + (containers ? "true" : "false") + ")");
            session_->presentBatchToast(name, *report, "'" + name + "' is already active.",
                                        "'" + name + "' modu zaten etkin.", restart);
            lastProfileActionStatus_ = session_->toastMessage();
            emit lastProfileActionStatusChanged();
        });
}

void TweakStudioViewModel::applyProfile(const QString& profileId) {
    if (const auto found = profile(stdText(profileId))) {
        applyProfile(*found);
    }
}

void TweakStudioViewModel::applyCategoryRecommended(TweakCategory category) {
    runCategoryBatch(category, true);
}

void TweakStudioViewModel::resetCategoryToDefaults(TweakCategory category) {
    runCategoryBatch(category, false);
}

void TweakStudioViewModel::applyCategoryRecommended(const QString& category) {
    if (const auto parsed = tweakCategoryFromRaw(stdText(category))) {
        applyCategoryRecommended(*parsed);
    }
}

void TweakStudioViewModel::resetCategoryToDefaults(const QString& category) {
    if (const auto parsed = tweakCategoryFromRaw(stdText(category))) {
        resetCategoryToDefaults(*parsed);
    }
}

void TweakStudioViewModel::runCategoryBatch(TweakCategory category, bool recommended) {
    // These two pages are all protected containers: leaving them out would leave nothing.
    const bool containers = category == TweakCategory::privacy || category == TweakCategory::apps ||
                            catalog_.includeProtectedAppsInModes;
    const bool restart = autoRestartOnQuickMode_;
    auto report = std::make_shared<TweakBatchReport>();
    session_->runEngineOperation(
        StudioSession::BusyGuard::refuseWhileBusy,
        [category, recommended, restart, containers, report](TweakEngine& engine) {
            *report = recommended
                          ? engine.applyCategoryRecommendedWithReport(category, restart, containers)
                          : engine.resetCategoryToDefaultsWithReport(category, restart, containers);
        },
        [this, category, recommended, report](std::exception_ptr error) {
            if (error) {
                showToast(session_->errorDescription(error), true);
                return;
            }
            fullDiskAccess_->update(*report);
            const auto title = text(titleEN(category), titleTR(category));
            if (recommended) {
                session_->presentBatchToast(
                    title, *report, title + " already matches recommended values.",
                    title + " zaten önerilen değerlerde.", autoRestartOnQuickMode_);
            } else {
                session_->presentBatchToast(
                    title, *report, title + " already matches macOS defaults.",
                    title + " zaten macOS varsayılanlarında.", autoRestartOnQuickMode_);
            }
        });
}

std::optional<TweakProfile> TweakStudioViewModel::profile(const std::string& profileId) const {
    if (const auto* builtIn = TweakCatalog::profile(profileId)) {
        return *builtIn;
    }
    const auto sameIgnoringCase = [&profileId](const std::string& candidate) {
        return QString::compare(qText(candidate), qText(profileId), Qt::CaseInsensitive) == 0;
    };
    for (const auto& custom : customProfiles_) {
        if (sameIgnoringCase(custom.id) ||
            std::any_of(custom.aliases.begin(), custom.aliases.end(), sameIgnoringCase)) {
            return custom;
        }
    }
    return std::nullopt;
}

// --- Changes of one tweak ------------------------------------------------------------------------

void TweakStudioViewModel::applyValue(const TweakValue& value, const TweakDescriptor& tweak,
                                      bool autoRestart) {
    // Judged on the values the views show now, before this change's own write is copied back.
    const auto sync = dockMagnificationSync(tweak.id, value, catalog_);
    const bool restart = autoRestart && tweak.restartTarget != TweakServiceTarget::none;
    auto record = std::make_shared<TweakChangeRecord>();
    session_->runEngineOperation(
        StudioSession::BusyGuard::unguarded,
        [value, id = tweak.id, target = tweak.restartTarget, sync, restart,
         record](TweakEngine& engine) {
            *record = engine.apply(value, id, "manual");
            if (sync) {
                engine.apply(TweakValue::makeInt(sync->zoomSize),
                             DockMagnificationSync::kZoomSizeTweakId, "manual-magnification-sync");
            }
            if (restart) {
                engine.restartService(target);
            }
        },
        [this, tweak, value, sync, autoRestart, record](std::exception_ptr error) {
            if (error) {
                reportChangeFailure(tweak, error);
                return;
            }
            session_->logLater(pelm::PelmLogLevel::info, "tweak",
                               "Updated " + tweak.id + ": " +
                                   record->previousValue.compactDisplay() + " -> " +
                                   record->newValue.compactDisplay());
            const auto title = text(tweak.titleEN, tweak.titleTR);
            const auto note = sync ? text(sync->noteEN, sync->noteTR) : std::string();
            if (tweak.restartTarget == TweakServiceTarget::none || autoRestart) {
                showToast(text("Updated '" + title + "' -> " + value.compactDisplay() + note,
                               "'" + title + "' güncellendi -> " + value.compactDisplay() + note),
                          false);
            } else {
                const std::string service(displayName(tweak.restartTarget));
                showToast(
                    text("Updated '" + title + "'" + note + " — restart " + service + " to apply.",
                         "'" + title + "' güncellendi" + note + " — etkili olması için " + service +
                             " yeniden başlatın."),
                    false);
            }
        });
}

void TweakStudioViewModel::applyValue(const QString& tweakId, const QVariant& value,
                                      bool autoRestart) {
    const auto* tweak = TweakCatalog::tweak(stdText(tweakId));
    if (!tweak) {
        return;
    }
    const auto converted = tweakValueFromQml(value, *tweak);
    if (!converted) {
        const auto title = text(tweak->titleEN, tweak->titleTR);
        const auto shown = stdText(value.toString());
        showToast(text("'" + shown + "' is not a value '" + title + "' can take.",
                       "'" + shown + "', '" + title + "' için geçerli bir değer değil."),
                  true);
        return;
    }
    applyValue(*converted, *tweak, autoRestart);
}

void TweakStudioViewModel::reportChangeFailure(const TweakDescriptor& tweak,
                                               std::exception_ptr error) {
    if (const auto domain = refusedContainerDomain(error)) {
        fullDiskAccess_->recordBlocked({*domain}, 1);
        session_->logLater(pelm::PelmLogLevel::info, "tweak",
                           "TCC container blocked for " + tweak.id + " (" + *domain + ")");
        showToast(text("'" + *domain +
                           "' is protected by macOS — grant Full Disk Access above to modify it.",
                       "'" + *domain +
                           "' macOS tarafından korunuyor — değiştirmek için yukarıdan Tam Disk "
                           "Erişimi verin."),
                  false);
        return;
    }
    session_->logAndShowError("tweak", "Failed to update " + tweak.id + ": ", error);
}

void TweakStudioViewModel::rollbackTweak(const TweakDescriptor& tweak) {
    session_->runEngineOperation(
        StudioSession::BusyGuard::unguarded,
        [id = tweak.id](TweakEngine& engine) { engine.rollbackTweak(id); },
        [this, tweak](std::exception_ptr error) {
            if (error) {
                reportRollbackFailure(tweak, error);
                return;
            }
            session_->logLater(pelm::PelmLogLevel::info, "rollback", "Rolled back " + tweak.id);
            const auto title = text(tweak.titleEN, tweak.titleTR);
            showToast(text("Reverted '" + title + "' to baseline.",
                           "'" + title + "' önceki haline döndürüldü."),
                      false);
        });
}

void TweakStudioViewModel::rollbackTweak(const QString& tweakId) {
    if (const auto* tweak = TweakCatalog::tweak(stdText(tweakId))) {
        rollbackTweak(*tweak);
    }
}

void TweakStudioViewModel::reportRollbackFailure(const TweakDescriptor& tweak,
                                                 std::exception_ptr error) {
    if (const auto domain = refusedContainerDomain(error)) {
        fullDiskAccess_->recordBlocked({*domain}, 1);
        showToast(text("'" + *domain + "' requires Full Disk Access to revert.",
                       "'" + *domain + "' geri almak için Tam Disk Erişimi gerekiyor."),
                  false);
        return;
    }
    session_->logAndShowError("rollback", "Rollback failed for " + tweak.id + ": ", error);
}

// --- Service restarts ----------------------------------------------------------------------------

std::vector<TweakServiceTarget> TweakStudioViewModel::pendingRestartList() const {
    std::vector<TweakServiceTarget> targets;
    for (const auto target : pendingRestarts_) {
        if (target != TweakServiceTarget::none) {
            targets.push_back(target);
        }
    }
    std::stable_sort(targets.begin(), targets.end(),
                     [](auto lhs, auto rhs) { return displayName(lhs) < displayName(rhs); });
    return targets;
}

void TweakStudioViewModel::restartPendingServices() {
    if (pendingRestartList().empty()) {
        return;
    }
    auto restarted = std::make_shared<std::vector<TweakServiceTarget>>();
    session_->runEngineOperation(
        StudioSession::BusyGuard::runAlongside,
        [restarted](TweakEngine& engine) { *restarted = engine.restartPendingServices(); },
        [this, restarted](std::exception_ptr error) {
            if (error) {
                session_->logAndShowError("service", "Service restart failed: ", error);
                return;
            }
            std::string names;
            for (const auto target : *restarted) {
                names += (names.empty() ? "" : ", ") + std::string(displayName(target));
            }
            session_->logLater(pelm::PelmLogLevel::info, "service",
                               "Restarted allowlisted services: " + names);
            showToast(
                text("Restarted " + names + " cleanly.", names + " başarıyla yeniden başlatıldı."),
                false);
        });
}

void TweakStudioViewModel::restartSingleService(TweakServiceTarget target) {
    if (target == TweakServiceTarget::none) {
        return;
    }
    const std::string name(displayName(target));
    session_->runEngineOperation(
        StudioSession::BusyGuard::unguarded,
        [target](TweakEngine& engine) { engine.restartService(target); },
        [this, name](std::exception_ptr error) {
            if (error) {
                session_->logAndShowError("service",
                                          "Service restart failed (" + name + "): ", error);
                return;
            }
            session_->logLater(pelm::PelmLogLevel::info, "service",
                               "Restarted allowlisted service: " + name);
            showToast(text("Restarted " + name + ".", name + " yeniden başlatıldı."), false);
        });
}

void TweakStudioViewModel::restartSingleService(const QString& target) {
    if (const auto parsed = tweakServiceTargetFromRaw(stdText(target))) {
        restartSingleService(*parsed);
    }
}

void TweakStudioViewModel::dismissPendingRestarts() {
    session_->runEngineOperation(StudioSession::BusyGuard::unguarded,
                                 [](TweakEngine& engine) { engine.dismissPendingRestarts(); }, {});
}

// --- The toast -----------------------------------------------------------------------------------

void TweakStudioViewModel::showToast(const std::string& message, bool isError) {
    session_->showToast(message, isError);
}

void TweakStudioViewModel::tearDown() {
    telemetryTimer_.reset();
    session_->stopToastTimer();
    // After every tile still waiting on the ordered pool, so that none comes back.
    session_->runOrdered([bus = session_->dependencies().telemetryBus] {
        bus->clearLiveTile(pelm::PelmSuiteApp::dovrel);
    });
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
    session_->storeSettingLater(
        [include](StudioSettings& settings) { settings.setIncludeProtectedAppsInModes(include); });
    if (changed) {
        reloadAllLiveStates(false);
    }
}

void TweakStudioViewModel::setLanguage(pelm::PelmLanguage language) {
    session_->setLanguage(language);
    emit catalogViewChanged();  // the listed titles
}

void TweakStudioViewModel::setFavoriteTweakIDs(std::set<std::string> ids) {
    catalog_.favoriteTweakIDs = std::move(ids);
    publishFavoriteTweakIDs();
}

void TweakStudioViewModel::publishFavoriteTweakIDs() {
    emit favoriteTweakIDsChanged();
    emit catalogViewChanged();
    session_->storeSettingLater(
        [sorted = catalog_.sortedFavoriteTweakIDs()](StudioSettings& settings) {
            settings.setFavoriteTweakIDs(sorted);
        });
}

void TweakStudioViewModel::toggleFavorite(const QString& tweakId) {
    catalog_.toggleFavorite(stdText(tweakId));
    publishFavoriteTweakIDs();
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
    return rawValueTexts(pendingRestarts_);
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

QVariantList TweakStudioViewModel::pendingRestartListForView() const {
    QVariantList list;
    for (const auto target : pendingRestartList()) {
        list.append(
            QVariantMap{{"target", qText(rawValue(target))}, {"name", qText(displayName(target))}});
    }
    return list;
}

QString TweakStudioViewModel::lastAppliedProfileIDText() const {
    return qTextOrEmpty(lastAppliedProfileID_);
}

QString TweakStudioViewModel::lastProfileActionStatusText() const {
    return qTextOrEmpty(lastProfileActionStatus_);
}

QString TweakStudioViewModel::languageCode() const {
    return qText(session_->language().rawValue());
}

void TweakStudioViewModel::setLanguageCode(const QString& code) {
    if (const auto language = pelm::PelmLanguage::fromRawValue(stdText(code))) {
        setLanguage(*language);
    }
}

QString TweakStudioViewModel::toastMessageText() const {
    return qTextOrEmpty(session_->toastMessage());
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

QVariantList TweakStudioViewModel::diffRowsForView(
    const std::vector<TweakProfileDiffItem>& items) const {
    QVariantList rows;
    for (const auto& item : items) {
        rows.append(
            QVariantMap{{"tweakId", qText(item.descriptor.id)},
                        {"title", qText(text(item.descriptor.titleEN, item.descriptor.titleTR))},
                        {"currentValue", qText(item.currentValue.compactDisplay())},
                        {"targetValue", qText(item.targetValue.compactDisplay())}});
    }
    return rows;
}

bool TweakStudioViewModel::wasRead(const TweakDescriptor& tweak) const {
    return session_->liveValuesLoaded() && tweak.safetyLevel != TweakSafetyLevel::guidedManual &&
           session_->unreadTweakIds().count(tweak.id) == 0 &&
           (session_->protectedValuesLoaded() || !tweak.requiresFullDiskAccess()) &&
           catalog_.liveValues.count(tweak.id) != 0;
}

int TweakStudioViewModel::modifiedTweakCount() const {
    return static_cast<int>(catalog_.modifiedTweaks().size());
}

}  // namespace dovrel
