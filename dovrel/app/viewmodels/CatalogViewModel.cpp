#include "dovrel/app/viewmodels/CatalogViewModel.h"

#include "dovrel/app/viewmodels/ContainerRefusal.h"
#include "dovrel/app/viewmodels/DockMagnificationSync.h"
#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/app/viewmodels/TweakValueFromQml.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/TweakBookkeepingError.h"
#include "dovrel/core/scripts/TweakScriptExporter.h"
#include "pelmkit/core/files/PelmPathNormalization.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <utility>

namespace dovrel {

namespace {

constexpr const char* kScreenshotLocationTweakId = "screenshots.location";

QVariantMap displayTexts(const std::map<std::string, TweakValue>& values) {
    QVariantMap map;
    for (const auto& [id, value] : values) {
        map.insert(qText(id), qText(value.compactDisplay()));
    }
    return map;
}

// A change whose value was (or may have been) written but whose record waits in the journal did
// not fail as a change: its own text says so, and a "Could not change" before it would
// contradict it.
bool writtenWithoutRecord(std::exception_ptr error) {
    try {
        std::rethrow_exception(error);
    } catch (const TweakBookkeepingError& failure) {
        return failure.errorCase() == TweakBookkeepingError::Case::recordNotWritten ||
               failure.errorCase() == TweakBookkeepingError::Case::outcomeUnknown;
    } catch (...) {
        return false;
    }
}

}  // namespace

CatalogViewModel::CatalogViewModel(StudioSession& session, FullDiskAccessViewModel& fullDiskAccess,
                                   QObject* parent)
    : QObject(parent),
      session_(session),
      fullDiskAccess_(fullDiskAccess),
      filteredTweaks_(new TweakListModel(this)) {
    const auto& settings = *session_.dependencies().settings;
    catalog_.catalog = TweakCatalog::sharedAllTweaks();
    catalog_.includeProtectedAppsInModes = settings.includeProtectedAppsInModes();
    const auto favorites = settings.favoriteTweakIDs();
    catalog_.favoriteTweakIDs = {favorites.begin(), favorites.end()};
    connect(this, &CatalogViewModel::catalogViewChanged, this,
            &CatalogViewModel::refreshFilteredTweaks);
    refreshFilteredTweaks();
}

// --- Navigation, filters, settings and favourites ------------------------------------------------

void CatalogViewModel::setSelectedDestination(const TweakSidebarDestination& destination) {
    catalog_.selectedDestination = destination;
    emit selectedDestinationChanged();
    emit catalogViewChanged();
}

void CatalogViewModel::setSearchQuery(const std::string& query) {
    catalog_.searchQuery = query;
    emit searchQueryChanged();
    emit catalogViewChanged();
}

void CatalogViewModel::setSafetyFilter(std::optional<TweakSafetyLevel> level) {
    catalog_.safetyFilter = level;
    emit safetyFilterChanged();
    emit catalogViewChanged();
}

void CatalogViewModel::setStatusFilter(TweakStatusFilter filter) {
    catalog_.statusFilter = filter;
    emit statusFilterChanged();
    emit catalogViewChanged();
}

void CatalogViewModel::setAutoRestartOnQuickMode(bool autoRestart) {
    autoRestartOnQuickMode_ = autoRestart;
    emit autoRestartOnQuickModeChanged();
}

void CatalogViewModel::setIncludeProtectedAppsInModes(bool include) {
    const bool changed = include != catalog_.includeProtectedAppsInModes;
    const TweakCatalogState earlier = catalog_;
    catalog_.includeProtectedAppsInModes = include;
    emit includeProtectedAppsInModesChanged();
    announceTweaksChangedSince(earlier);
    emit catalogViewChanged();
    session_.storeSettingLater(
        [include](StudioSettings& settings) { settings.setIncludeProtectedAppsInModes(include); });
    if (changed) {
        session_.reloadAllLiveStates(false);
    }
}

void CatalogViewModel::setFavoriteTweakIDs(std::set<std::string> ids) {
    const TweakCatalogState earlier = catalog_;
    catalog_.favoriteTweakIDs = std::move(ids);
    publishFavoriteTweakIDs(earlier);
}

void CatalogViewModel::toggleFavorite(const std::string& tweakId) {
    const TweakCatalogState earlier = catalog_;
    catalog_.toggleFavorite(tweakId);
    publishFavoriteTweakIDs(earlier);
}

void CatalogViewModel::publishFavoriteTweakIDs(const TweakCatalogState& earlier) {
    emit favoriteTweakIDsChanged();
    announceTweaksChangedSince(earlier);
    emit catalogViewChanged();
    session_.storeSettingLater(
        [sorted = catalog_.sortedFavoriteTweakIDs()](StudioSettings& settings) {
            settings.setFavoriteTweakIDs(sorted);
        });
}

int CatalogViewModel::modifiedTweakCount() const {
    return static_cast<int>(catalog_.modifiedTweaks().size());
}

std::optional<int> CatalogViewModel::knownModifiedTweakCount() const {
    return liveValuesLoaded() ? std::optional(modifiedTweakCount()) : std::nullopt;
}

bool CatalogViewModel::wasRead(const TweakDescriptor& tweak) const {
    return tweak.safetyLevel != TweakSafetyLevel::guidedManual && !catalog_.isUnknown(tweak) &&
           catalog_.liveValues.count(tweak.id) != 0;
}

void CatalogViewModel::announceTweaksChangedSince(const TweakCatalogState& earlier) {
    const auto changed = catalog_.tweaksChangedSince(earlier);
    if (changed.empty()) {
        return;
    }
    QStringList ids;
    ids.reserve(static_cast<qsizetype>(changed.size()));
    for (const auto& id : changed) {
        ids.append(qText(id));
    }
    emit tweaksChanged(ids);
}

// --- The engine's state --------------------------------------------------------------------------

void CatalogViewModel::takeEngineState(const TweakEngineStateSnapshot& state,
                                       const std::set<std::string>& unreadTweakIds) {
    const TweakCatalogState earlier = catalog_;
    catalog_.liveValuesLoaded = session_.liveValuesLoaded();
    catalog_.liveValues = state.liveValues;
    catalog_.unreadTweakIds = unreadTweakIds;
    catalog_.placeholderTweakIds = state.placeholderTweakIds;
    emit liveValuesChanged();
    catalog_.originalBaseline = state.originalBaseline;
    emit originalBaselineChanged();
    pendingRestarts_ = state.pendingRestartTargets;
    emit pendingRestartsChanged();
    announceTweaksChangedSince(earlier);
}

void CatalogViewModel::takeStoredBaseline(std::map<std::string, TweakValue> baseline) {
    const TweakCatalogState earlier = catalog_;
    catalog_.originalBaseline = std::move(baseline);
    emit originalBaselineChanged();
    announceTweaksChangedSince(earlier);
}

// --- Changes of one tweak ------------------------------------------------------------------------

void CatalogViewModel::applyValue(const TweakValue& value, const TweakDescriptor& tweak,
                                  bool autoRestart) {
    // Judged on the values the views show now, before this change's own write is copied back.
    const auto sync = dockMagnificationSync(tweak.id, value, catalog_);
    const bool restart = autoRestart && tweak.restartTarget != TweakServiceTarget::none;
    auto record = std::make_shared<TweakChangeRecord>();
    session_.runEngineOperation(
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
            session_.logLater(pelm::PelmLogLevel::info, "tweak",
                              "Updated " + tweak.id + ": " +
                                  record->previousValue.compactDisplay() + " -> " +
                                  record->newValue.compactDisplay());
            const auto title = session_.text(tweak.titleEN, tweak.titleTR);
            const auto note = sync ? session_.text(sync->noteEN, sync->noteTR) : std::string();
            if (tweak.restartTarget == TweakServiceTarget::none || autoRestart) {
                session_.showToast(
                    session_.text(
                        "Updated '" + title + "' -> " + value.compactDisplay() + note,
                        "'" + title + "' güncellendi -> " + value.compactDisplay() + note),
                    false);
            } else {
                const std::string service(displayName(tweak.restartTarget));
                session_.showToast(
                    session_.text(
                        "Updated '" + title + "'" + note + " — restart " + service + " to apply.",
                        "'" + title + "' güncellendi" + note + " — etkili olması için " + service +
                            " yeniden başlatın."),
                    false);
            }
        });
}

void CatalogViewModel::applyValue(const QString& tweakId, const QVariant& value, bool autoRestart) {
    const auto* tweak = TweakCatalog::tweak(stdText(tweakId));
    if (!tweak) {
        return;
    }
    const auto converted = tweakValueFromQml(value, *tweak);
    if (!converted) {
        const auto title = session_.text(tweak->titleEN, tweak->titleTR);
        const auto shown = stdText(value.toString());
        session_.showToast(
            session_.text("'" + shown + "' is not a value '" + title + "' can take.",
                          "'" + shown + "', '" + title + "' için geçerli bir değer değil."),
            true);
        return;
    }
    applyValue(*converted, *tweak, autoRestart);
}

void CatalogViewModel::reportChangeFailure(const TweakDescriptor& tweak, std::exception_ptr error) {
    if (const auto domain = refusedContainerDomain(error)) {
        fullDiskAccess_.recordBlocked(*domain, tweak.id);
        session_.logLater(pelm::PelmLogLevel::info, "tweak",
                          "TCC container blocked for " + tweak.id + " (" + *domain + ")");
        session_.showToast(
            session_.text(
                "'" + *domain +
                    "' is protected by macOS — grant Full Disk Access above to modify it.",
                "'" + *domain +
                    "' macOS tarafından korunuyor — değiştirmek için yukarıdan Tam Disk "
                    "Erişimi verin."),
            false);
        return;
    }
    // The toast names the tweak: a cause alone ("No such file or directory") says neither
    // which change failed nor that one did.
    const auto title = session_.text(tweak.titleEN, tweak.titleTR);
    session_.logAndShowError("tweak", "Failed to update " + tweak.id + ": ", error,
                             writtenWithoutRecord(error)
                                 ? std::string()
                                 : session_.text("Could not change '" + title + "': ",
                                                 "'" + title + "' değiştirilemedi: "));
}

void CatalogViewModel::rollbackTweak(const TweakDescriptor& tweak) {
    session_.runEngineOperation(
        StudioSession::BusyGuard::unguarded,
        [id = tweak.id](TweakEngine& engine) { engine.rollbackTweak(id); },
        [this, tweak](std::exception_ptr error) {
            if (error) {
                reportRollbackFailure(tweak, error);
                return;
            }
            session_.logLater(pelm::PelmLogLevel::info, "rollback", "Rolled back " + tweak.id);
            const auto title = session_.text(tweak.titleEN, tweak.titleTR);
            session_.showToast(session_.text("Reverted '" + title + "' to baseline.",
                                             "'" + title + "' önceki haline döndürüldü."),
                               false);
        });
}

void CatalogViewModel::reportRollbackFailure(const TweakDescriptor& tweak,
                                             std::exception_ptr error) {
    if (const auto domain = refusedContainerDomain(error)) {
        fullDiskAccess_.recordBlocked(*domain, tweak.id);
        session_.showToast(
            session_.text("'" + *domain + "' requires Full Disk Access to revert.",
                          "'" + *domain + "' geri almak için Tam Disk Erişimi gerekiyor."),
            false);
        return;
    }
    const auto title = session_.text(tweak.titleEN, tweak.titleTR);
    session_.logAndShowError("rollback", "Rollback failed for " + tweak.id + ": ", error,
                             writtenWithoutRecord(error)
                                 ? std::string()
                                 : session_.text("Could not revert '" + title + "': ",
                                                 "'" + title + "' geri alınamadı: "));
}

// --- Category batches ----------------------------------------------------------------------------

void CatalogViewModel::applyCategoryRecommended(const QString& category) {
    if (const auto parsed = tweakCategoryFromRaw(stdText(category))) {
        runCategoryBatch(*parsed, true);
    }
}

void CatalogViewModel::resetCategoryToDefaults(const QString& category) {
    if (const auto parsed = tweakCategoryFromRaw(stdText(category))) {
        runCategoryBatch(*parsed, false);
    }
}

void CatalogViewModel::runCategoryBatch(TweakCategory category, bool recommended) {
    // These two pages are all protected containers: leaving them out would leave nothing.
    const bool containers = category == TweakCategory::privacy || category == TweakCategory::apps ||
                            catalog_.includeProtectedAppsInModes;
    const bool restart = autoRestartOnQuickMode_;
    auto report = std::make_shared<TweakBatchReport>();
    session_.runEngineOperation(
        StudioSession::BusyGuard::refuseWhileBusy,
        [category, recommended, restart, containers, report](TweakEngine& engine) {
            *report = recommended
                          ? engine.applyCategoryRecommendedWithReport(category, restart, containers)
                          : engine.resetCategoryToDefaultsWithReport(category, restart, containers);
        },
        [this, category, recommended, report](std::exception_ptr error) {
            if (error) {
                session_.showToast(session_.errorDescription(error), true);
                return;
            }
            fullDiskAccess_.update(*report);
            const auto title = session_.text(titleEN(category), titleTR(category));
            if (recommended) {
                session_.presentBatchToast(
                    title, *report, title + " already matches recommended values.",
                    title + " zaten önerilen değerlerde.", autoRestartOnQuickMode_);
            } else {
                session_.presentBatchToast(
                    title, *report, title + " already matches macOS defaults.",
                    title + " zaten macOS varsayılanlarında.", autoRestartOnQuickMode_);
            }
        });
}

// --- Service restarts ----------------------------------------------------------------------------

std::vector<TweakServiceTarget> CatalogViewModel::pendingRestartList() const {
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

void CatalogViewModel::restartPendingServices() {
    if (pendingRestartList().empty()) {
        return;
    }
    auto restarted = std::make_shared<std::vector<TweakServiceTarget>>();
    session_.runEngineOperation(
        StudioSession::BusyGuard::runAlongside,
        [restarted](TweakEngine& engine) { *restarted = engine.restartPendingServices(); },
        [this, restarted](std::exception_ptr error) {
            if (error) {
                session_.logAndShowError("service", "Service restart failed: ", error);
                return;
            }
            std::string names;
            for (const auto target : *restarted) {
                names += (names.empty() ? "" : ", ") + std::string(displayName(target));
            }
            session_.logLater(pelm::PelmLogLevel::info, "service",
                              "Restarted allowlisted services: " + names);
            session_.showToast(session_.text("Restarted " + names + " cleanly.",
                                             names + " başarıyla yeniden başlatıldı."),
                               false);
        });
}

void CatalogViewModel::restartSingleService(const QString& target) {
    if (const auto parsed = tweakServiceTargetFromRaw(stdText(target))) {
        restartSingleService(*parsed);
    }
}

void CatalogViewModel::restartSingleService(TweakServiceTarget target) {
    if (target == TweakServiceTarget::none) {
        return;
    }
    const std::string name(displayName(target));
    session_.runEngineOperation(
        StudioSession::BusyGuard::unguarded,
        [target](TweakEngine& engine) { engine.restartService(target); },
        [this, name](std::exception_ptr error) {
            if (error) {
                session_.logAndShowError("service",
                                         "Service restart failed (" + name + "): ", error);
                return;
            }
            session_.logLater(pelm::PelmLogLevel::info, "service",
                              "Restarted allowlisted service: " + name);
            session_.showToast(
                session_.text("Restarted " + name + ".", name + " yeniden başlatıldı."), false);
        });
}

void CatalogViewModel::dismissPendingRestarts() {
    session_.runEngineOperation(StudioSession::BusyGuard::unguarded,
                                [](TweakEngine& engine) { engine.dismissPendingRestarts(); }, {});
}

// --- The script of the shown tweaks and the folders ----------------------------------------------

void CatalogViewModel::exportActiveTweaksScriptToDisk() {
    // A value that was never read must not go into a script as the macOS default: running the
    // script would reset the user's real setting. Nor is "nothing modified" said of values not
    // read yet.
    if (!session_.liveValuesLoaded()) {
        session_.showToast(session_.liveValuesNotLoadedText(), false);
        return;
    }
    const auto category = catalog_.selectedDestination.sectionCategory();
    std::vector<const TweakDescriptor*> tweaks;
    std::string title;
    if (category) {
        for (const auto& tweak : *catalog_.catalog) {
            if (tweak.category == *category &&
                tweak.safetyLevel != TweakSafetyLevel::guidedManual) {
                tweaks.push_back(&tweak);
            }
        }
        title = "Dovrel Category Export — " + std::string(titleEN(*category));
    } else {
        tweaks = catalog_.modifiedTweaks();
        if (tweaks.empty()) {
            session_.showToast(session_.text("No modified tweaks to export yet.",
                                             "Dışa aktarılacak değiştirilmiş ayar yok."),
                               false);
            return;
        }
        title = "Dovrel Active Modified Tweaks (" + std::to_string(tweaks.size()) + ")";
    }
    std::map<std::string, TweakValue> values;
    for (const auto* tweak : tweaks) {
        if (wasRead(*tweak)) {
            values[tweak->id] = catalog_.effectiveValue(*tweak);
        }
    }
    session_.saveScriptToDisk(
        TweakScriptExporter::exportScript(title, std::nullopt, values, *catalog_.catalog,
                                          "Done: applied Dovrel configuration cleanly."),
        "dovrel-setup.sh");
}

void CatalogViewModel::chooseScreenshotFolder() {
    const auto folder = session_.askFolder(
        session_.text("Choose Screenshot Save Folder", "Ekran Görüntüsü Kayıt Klasörü Seç"));
    const auto* tweak = TweakCatalog::tweak(kScreenshotLocationTweakId);
    if (!folder || !tweak) {
        return;
    }
    applyValue(TweakValue::makeString(folder->string()), *tweak, true);
}

void CatalogViewModel::revealFolderInFinder(const QString& path) {
    auto trimmed = stdText(path.trimmed());
    if (trimmed.empty()) {
        trimmed = "~/Desktop";
    }
    const auto expanded = pelm::expandingOwnHomeTilde(trimmed);
    const std::filesystem::path folder(expanded.value_or(trimmed));
    // A relative path would name a folder under whatever the working folder happens to be; the
    // file manager is only ever shown a folder that is really there.
    if (!folder.is_absolute()) {
        session_.showToast(session_.text("'" + trimmed + "' is not a full folder path.",
                                         "'" + trimmed + "' tam bir klasör yolu değil."),
                           true);
        return;
    }
    const auto missing = session_.text("The folder '" + folder.string() + "' does not exist.",
                                       "'" + folder.string() + "' klasörü yok.");
    session_.launch([folder, missing](StudioWorkspace& workspace) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            throw std::runtime_error(missing);
        }
        workspace.openFolder(folder);
    });
}

// --- Published forms -----------------------------------------------------------------------------

QString CatalogViewModel::selectedDestinationId() const {
    return qText(catalog_.selectedDestination.id());
}

void CatalogViewModel::setSelectedDestinationId(const QString& id) {
    if (const auto destination = TweakSidebarDestination::fromId(stdText(id))) {
        setSelectedDestination(*destination);
    }
}

QString CatalogViewModel::searchQueryText() const {
    return qText(catalog_.searchQuery);
}

void CatalogViewModel::setSearchQueryText(const QString& query) {
    setSearchQuery(stdText(query));
}

QString CatalogViewModel::safetyFilterText() const {
    return catalog_.safetyFilter ? qText(rawValue(*catalog_.safetyFilter)) : QString();
}

void CatalogViewModel::setSafetyFilterText(const QString& level) {
    if (level.isEmpty()) {
        setSafetyFilter(std::nullopt);
    } else if (const auto parsed = tweakSafetyLevelFromRaw(stdText(level))) {
        setSafetyFilter(parsed);
    }
}

QString CatalogViewModel::statusFilterText() const {
    return qText(rawValue(catalog_.statusFilter));
}

void CatalogViewModel::setStatusFilterText(const QString& filter) {
    if (const auto parsed = tweakStatusFilterFromRaw(stdText(filter))) {
        setStatusFilter(*parsed);
    }
}

QVariantMap CatalogViewModel::liveValuesForView() const {
    return displayTexts(catalog_.liveValues);
}

QVariantMap CatalogViewModel::originalBaselineForView() const {
    return displayTexts(catalog_.originalBaseline);
}

QStringList CatalogViewModel::pendingRestartsForView() const {
    return rawValueTexts(pendingRestarts_);
}

QVariantList CatalogViewModel::pendingRestartListForView() const {
    QVariantList list;
    for (const auto target : pendingRestartList()) {
        list.append(
            QVariantMap{{"target", qText(rawValue(target))}, {"name", qText(displayName(target))}});
    }
    return list;
}

QStringList CatalogViewModel::favoriteTweakIDsForView() const {
    QStringList ids;
    for (const auto& id : catalog_.favoriteTweakIDs) {
        ids.append(qText(id));
    }
    return ids;
}

void CatalogViewModel::setFavoriteTweakIDsFromView(const QStringList& ids) {
    std::set<std::string> set;
    for (const auto& id : ids) {
        set.insert(stdText(id));
    }
    setFavoriteTweakIDs(std::move(set));
}

void CatalogViewModel::refreshFilteredTweaks() {
    const auto* first = catalog_.catalog->data();
    std::vector<TweakListRow> rows;
    for (const auto* tweak : catalog_.filteredTweaks()) {
        rows.push_back(
            {.catalogIndex = static_cast<std::size_t>(tweak - first), .id = qText(tweak->id)});
    }
    filteredTweaks_->update(std::move(rows));
}

}  // namespace dovrel
