#pragma once

#include "dovrel/app/viewmodels/FullDiskAccessBanner.h"
#include "dovrel/app/viewmodels/StudioSettings.h"
#include "dovrel/app/viewmodels/StudioTimer.h"
#include "dovrel/app/viewmodels/TweakCatalogState.h"
#include "dovrel/app/viewmodels/TweakListModel.h"
#include "dovrel/core/audit/TweakAuditReport.h"
#include "dovrel/core/engine/TweakEngine.h"
#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/models/TweakChangeRecord.h"
#include "dovrel/core/models/TweakProfile.h"
#include "dovrel/core/models/TweakSnapshot.h"
#include "dovrel/core/store/TweakSnapshotStore.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/log/PelmAppLogger.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QVariantList>
#include <QVariantMap>

#include <chrono>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dovrel {

// The windowed application's single state object. It lives on the GUI thread and publishes every
// value the Studio window, the menu-bar item and the menus show, one property with its own change
// signal per field (a signal is sent on every assignment, equal value or not), and carries out
// the user's operations. The engine and the store are only ever called off the GUI thread, on the
// view model's own thread pool; their results come back to the GUI thread as queued calls, so the
// GUI thread never waits for a `defaults` child or a data file.
//
// The published form of a field is what QML binds to (texts, lists of maps); C++ callers and
// tests read the typed accessors beside it.
class TweakStudioViewModel : public QObject {
    Q_OBJECT

    // Navigation and the catalog's filters.
    Q_PROPERTY(QString selectedDestination READ selectedDestinationId WRITE setSelectedDestinationId
                   NOTIFY selectedDestinationChanged)
    Q_PROPERTY(
        QString searchQuery READ searchQueryText WRITE setSearchQueryText NOTIFY searchQueryChanged)
    // A TweakSafetyLevel raw value, or empty for every level.
    Q_PROPERTY(QString safetyFilter READ safetyFilterText WRITE setSafetyFilterText NOTIFY
                   safetyFilterChanged)
    Q_PROPERTY(QString statusFilter READ statusFilterText WRITE setStatusFilterText NOTIFY
                   statusFilterChanged)
    // Settings.
    Q_PROPERTY(bool autoRestartOnQuickMode READ autoRestartOnQuickMode WRITE
                   setAutoRestartOnQuickMode NOTIFY autoRestartOnQuickModeChanged)
    Q_PROPERTY(bool includeProtectedAppsInModes READ includeProtectedAppsInModes WRITE
                   setIncludeProtectedAppsInModes NOTIFY includeProtectedAppsInModesChanged)
    // The engine's state: tweak id -> the value's compact display text.
    Q_PROPERTY(QVariantMap liveValues READ liveValuesForView NOTIFY liveValuesChanged)
    Q_PROPERTY(
        QVariantMap originalBaseline READ originalBaselineForView NOTIFY originalBaselineChanged)
    // Raw values of the services waiting for a restart, in restart order.
    Q_PROPERTY(
        QStringList pendingRestarts READ pendingRestartsForView NOTIFY pendingRestartsChanged)
    // The same services as the banner lists them: maps of "target" (the raw value) and "name".
    Q_PROPERTY(QVariantList pendingRestartList READ pendingRestartListForView NOTIFY
                   pendingRestartsChanged)
    Q_PROPERTY(QVariantList snapshots READ snapshotsForView NOTIFY snapshotsChanged)
    Q_PROPERTY(QVariantList customProfiles READ customProfilesForView NOTIFY customProfilesChanged)
    Q_PROPERTY(QVariantList changeHistory READ changeHistoryForView NOTIFY changeHistoryChanged)
    Q_PROPERTY(QVariantMap auditReport READ auditReportForView NOTIFY auditReportChanged)
    // The Full Disk Access banner.
    Q_PROPERTY(
        QStringList fdaBlockedDomains READ fdaBlockedDomainsForView NOTIFY fdaBlockedDomainsChanged)
    Q_PROPERTY(int fdaSkippedCount READ fdaSkippedCount NOTIFY fdaSkippedCountChanged)
    // Profiles: empty while none has been applied / no status is shown.
    Q_PROPERTY(QString lastAppliedProfileID READ lastAppliedProfileIDText NOTIFY
                   lastAppliedProfileIDChanged)
    Q_PROPERTY(QString lastProfileActionStatus READ lastProfileActionStatusText NOTIFY
                   lastProfileActionStatusChanged)
    // Progress and messages.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    Q_PROPERTY(QString language READ languageCode WRITE setLanguageCode NOTIFY languageChanged)
    // Empty while no toast is shown.
    Q_PROPERTY(QString toastMessage READ toastMessageText NOTIFY toastMessageChanged)
    Q_PROPERTY(bool toastIsError READ toastIsError NOTIFY toastIsErrorChanged)
    Q_PROPERTY(QStringList favoriteTweakIDs READ favoriteTweakIDsForView WRITE
                   setFavoriteTweakIDsFromView NOTIFY favoriteTweakIDsChanged)
    // Derived from the fields above; catalogViewChanged follows every change of an input. The
    // visible list is a model that follows it row by row.
    Q_PROPERTY(dovrel::TweakListModel* filteredTweaks READ filteredTweaksModel CONSTANT)
    Q_PROPERTY(int modifiedTweakCount READ modifiedTweakCount NOTIFY catalogViewChanged)

  public:
    // What the view model works with. Tests inject fakes; systemDependencies() is the real set.
    struct Dependencies {
        std::shared_ptr<TweakSnapshotStore> store;
        std::shared_ptr<TweakEngine> engine;
        std::shared_ptr<StudioSettings> settings;
        StudioTimerFactory makeTimer;
        std::shared_ptr<pelm::PelmAppLogger> logger;
        std::function<Timestamp()> now;
        // The interface language the Studio starts in.
        pelm::PelmLanguage language = pelm::PelmLanguage::en;
        // Kept alive with the view model (the assembly that owns the store and the engine).
        std::shared_ptr<void> owner;
    };

    // The store, the system executor and the engine of a TweakEngineAssembly, the settings in
    // the preference store, Qt timers, the "Dovrel" log, the system clock and the stored
    // interface language.
    static Dependencies systemDependencies();

    // Reads the two settings; the store's lists arrive a moment later from the thread pool. No
    // live value is read: that is the first reloadAllLiveStates.
    explicit TweakStudioViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~TweakStudioViewModel() override;

    static constexpr std::chrono::milliseconds kToastDuration{3200};

    // --- Typed state ----------------------------------------------------------------------------

    const TweakCatalogState& catalogState() const { return catalog_; }
    // The built-in profiles: all seven, the quick modes, the workflow profiles.
    const std::vector<TweakProfile>& profiles() const { return profiles_; }
    const std::vector<TweakProfile>& quickModeProfiles() const { return quickModeProfiles_; }
    const std::vector<TweakProfile>& workflowProfiles() const { return workflowProfiles_; }
    const TweakSidebarDestination& selectedDestination() const {
        return catalog_.selectedDestination;
    }
    void setSelectedDestination(const TweakSidebarDestination& destination);
    void setSearchQuery(const std::string& query);
    void setSafetyFilter(std::optional<TweakSafetyLevel> level);
    void setStatusFilter(TweakStatusFilter filter);
    bool autoRestartOnQuickMode() const { return autoRestartOnQuickMode_; }
    void setAutoRestartOnQuickMode(bool autoRestart);
    bool includeProtectedAppsInModes() const { return catalog_.includeProtectedAppsInModes; }
    // Stores the setting (also when unchanged); a change reloads the live values.
    void setIncludeProtectedAppsInModes(bool include);
    const std::set<TweakServiceTarget>& pendingRestarts() const { return pendingRestarts_; }
    const std::vector<TweakSnapshot>& snapshots() const { return snapshots_; }
    const std::vector<TweakProfile>& customProfiles() const { return customProfiles_; }
    const std::vector<TweakChangeRecord>& changeHistory() const { return changeHistory_; }
    const TweakAuditReport& auditReport() const { return auditReport_; }
    const FullDiskAccessBanner& fullDiskAccessBanner() const { return fdaBanner_; }
    int fdaSkippedCount() const { return fdaBanner_.skippedCount; }
    const std::optional<std::string>& lastAppliedProfileID() const { return lastAppliedProfileID_; }
    const std::optional<std::string>& lastProfileActionStatus() const {
        return lastProfileActionStatus_;
    }
    bool isLoading() const { return isLoading_; }
    // True while at least one guarded engine operation runs.
    bool isBusy() const { return busyCount_ > 0; }
    pelm::PelmLanguage language() const { return language_; }
    void setLanguage(pelm::PelmLanguage language);
    const std::optional<std::string>& toastMessage() const { return toastMessage_; }
    bool toastIsError() const { return toastIsError_; }
    // Stores the set (sorted) after every assignment.
    void setFavoriteTweakIDs(std::set<std::string> ids);

    // --- Operations -----------------------------------------------------------------------------

    // Reads every live value again (protected containers as the setting is now) and copies the
    // engine's state. A request while a reload runs is not lost: one more reload follows the
    // current one, with a toast when any of the waiting requests asked for one.
    Q_INVOKABLE void reloadAllLiveStates(bool showToastOnComplete);
    // The command-line tool changed stored state: reload the live values and the custom
    // profiles (a profile imported from a terminal then shows up).
    Q_INVOKABLE void handleDataChanged();
    Q_INVOKABLE void toggleFavorite(const QString& tweakId);
    Q_INVOKABLE bool isModified(const QString& tweakId) const;
    // The category's badge: how many of its tweaks are modified; 0 for an unknown category.
    Q_INVOKABLE int modifiedCount(const QString& category) const;
    // Shows the text for kToastDuration; a newer toast replaces it and starts the time again.
    void showToast(const std::string& message, bool isError);
    // Before the application ends: no pending toast dismissal (the text stays).
    Q_INVOKABLE void tearDown();

    // --- Profiles and category batches ---------------------------------------------------------

    // Refused silently while busy. Without a restart choice, a quick mode restarts services as
    // the Auto-Restart setting says and any other profile never does.
    void applyProfile(const TweakProfile& profile, std::optional<bool> autoRestart = std::nullopt);
    // A built-in or custom profile by id or alias; nothing for an unknown one.
    Q_INVOKABLE void applyProfile(const QString& profileId);
    // Privacy and apps always include the protected containers, other categories as set.
    void applyCategoryRecommended(TweakCategory category);
    void resetCategoryToDefaults(TweakCategory category);
    Q_INVOKABLE void applyCategoryRecommended(const QString& category);
    Q_INVOKABLE void resetCategoryToDefaults(const QString& category);
    ProfileMatchProgress profileMatchProgress(const TweakProfile& profile) const {
        return catalog_.profileMatchProgress(profile);
    }
    std::vector<TweakProfileDiffItem> profileDiff(const TweakProfile& profile) const {
        return catalog_.profileDiff(profile);
    }
    // A built-in profile by its trimmed id or alias, in any case; else the first custom profile
    // whose id, or else an alias, equals the id exactly but for case.
    std::optional<TweakProfile> profile(const std::string& profileId) const;

    // --- Changes of one tweak and service restarts ----------------------------------------------

    // Writes the value (source "manual"), lets the Dock's zoom size follow where magnification
    // would otherwise show nothing, restarts the tweak's service when asked, and ends with one
    // toast. Not guarded: a change runs whatever else runs.
    void applyValue(const TweakValue& value, const TweakDescriptor& tweak, bool autoRestart);
    // Puts the tweak's baseline back; its service is left pending.
    void rollbackTweak(const TweakDescriptor& tweak);
    Q_INVOKABLE void rollbackTweak(const QString& tweakId);
    // The pending services without none, by display name (upper case first).
    std::vector<TweakServiceTarget> pendingRestartList() const;
    // Runs while another operation is busy, and counts as busy itself while it runs.
    Q_INVOKABLE void restartPendingServices();
    void restartSingleService(TweakServiceTarget target);
    Q_INVOKABLE void restartSingleService(const QString& target);
    // Forgets the pending services without restarting any.
    Q_INVOKABLE void dismissPendingRestarts();

    // --- The operation pattern of the engine writes ---------------------------------------------

    enum class BusyGuard {
        // Refused, silently, while another guarded operation runs.
        refuseWhileBusy,
        // Runs whatever else runs (restarting the pending services); still counts as busy.
        runAlongside,
        // Neither refused nor counted (a change of one tweak, one service's restart).
        unguarded,
    };
    // Runs `work` on the engine off the GUI thread while isBusy holds; then, on every path (a
    // failure may come after some writes), copies the engine's state back, calls `finished` on
    // the GUI thread with the work's exception (null on success), and only then gives up its
    // share of isBusy. False when refused: nothing ran and nothing changed.
    bool runEngineOperation(BusyGuard guard, std::function<void(TweakEngine&)> work,
                            std::function<void(std::exception_ptr)> finished);

    // --- Published forms ------------------------------------------------------------------------

    QString selectedDestinationId() const;
    void setSelectedDestinationId(const QString& id);
    QString searchQueryText() const;
    void setSearchQueryText(const QString& query);
    QString safetyFilterText() const;
    void setSafetyFilterText(const QString& level);
    QString statusFilterText() const;
    void setStatusFilterText(const QString& filter);
    QVariantMap liveValuesForView() const;
    QVariantMap originalBaselineForView() const;
    QStringList pendingRestartsForView() const;
    QVariantList snapshotsForView() const;
    QVariantList customProfilesForView() const;
    QVariantList changeHistoryForView() const;
    QVariantMap auditReportForView() const;
    QVariantList pendingRestartListForView() const;
    QStringList fdaBlockedDomainsForView() const;
    QString lastAppliedProfileIDText() const;
    QString lastProfileActionStatusText() const;
    QString languageCode() const;
    void setLanguageCode(const QString& code);
    QString toastMessageText() const;
    QStringList favoriteTweakIDsForView() const;
    void setFavoriteTweakIDsFromView(const QStringList& ids);
    TweakListModel* filteredTweaksModel() const { return filteredTweaks_; }
    int modifiedTweakCount() const;

  signals:
    void selectedDestinationChanged();
    void searchQueryChanged();
    void safetyFilterChanged();
    void statusFilterChanged();
    void autoRestartOnQuickModeChanged();
    void includeProtectedAppsInModesChanged();
    void liveValuesChanged();
    void originalBaselineChanged();
    void pendingRestartsChanged();
    void snapshotsChanged();
    void customProfilesChanged();
    void changeHistoryChanged();
    void auditReportChanged();
    void fdaBlockedDomainsChanged();
    void fdaSkippedCountChanged();
    void lastAppliedProfileIDChanged();
    void lastProfileActionStatusChanged();
    void isLoadingChanged();
    void isBusyChanged();
    void languageChanged();
    void toastMessageChanged();
    void toastIsErrorChanged();
    void favoriteTweakIDsChanged();
    void catalogViewChanged();

  private:
    // Tells the views and the settings file that the favourites changed.
    void publishFavoriteTweakIDs();
    struct EngineCopy {
        TweakEngineStateSnapshot state;
        std::set<std::string> unreadTweakIds;
    };
    struct StoredLists;

    static EngineCopy readEngineCopy(const TweakEngine& engine);
    // Runs `work` on the thread pool, then `done` on the GUI thread with what it threw.
    void runOffGuiThread(std::function<void()> work, std::function<void(std::exception_ptr)> done);
    void loadStoredLists();
    void reloadCustomProfiles();
    void startReload(bool showToastOnComplete);
    void finishReload(bool showToastOnComplete);
    void applyEngineCopy(const EngineCopy& copy);
    void evaluateAudit(const std::set<std::string>& unreadTweakIds);
    // Settings and log lines are files: they are written on the ordered pool, in the order made.
    void storeSettingLater(std::function<void(StudioSettings&)> write);
    void logLater(pelm::PelmLogLevel level, std::string category, std::string message);
    void leaveBusy();
    void runCategoryBatch(TweakCategory category, bool recommended);
    void presentBatchToast(const std::string& name, const TweakBatchReport& report,
                           const std::string& alreadyActiveEN, const std::string& alreadyActiveTR,
                           bool didAutoRestart);
    void reportChangeFailure(const TweakDescriptor& tweak, std::exception_ptr error);
    void reportRollbackFailure(const TweakDescriptor& tweak, std::exception_ptr error);
    // The error's description in the current language.
    std::string errorDescription(std::exception_ptr error) const;
    // Logs "<lead><description>" at level error and shows the description as an error toast.
    void logAndShowError(const std::string& category, const std::string& lead,
                         std::exception_ptr error);
    void recordFDABlocked(const std::vector<std::string>& domains, int skippedCount);
    void updateFDABanner(const TweakBatchReport& report);
    void setFDABanner(FullDiskAccessBanner banner);
    void dismissToast();
    void refreshFilteredTweaks();
    std::string text(std::string_view en, std::string_view tr) const;

    Dependencies dependencies_;
    std::unique_ptr<StudioTimer> toastTimer_;

    const std::vector<TweakProfile> profiles_;
    const std::vector<TweakProfile> quickModeProfiles_;
    const std::vector<TweakProfile> workflowProfiles_;
    TweakCatalogState catalog_;
    bool autoRestartOnQuickMode_ = true;
    std::set<TweakServiceTarget> pendingRestarts_;
    std::vector<TweakSnapshot> snapshots_;
    std::vector<TweakProfile> customProfiles_;
    std::vector<TweakChangeRecord> changeHistory_;
    TweakAuditReport auditReport_;
    FullDiskAccessBanner fdaBanner_;
    std::optional<std::string> lastAppliedProfileID_;
    std::optional<std::string> lastProfileActionStatus_;
    bool isLoading_ = false;
    int busyCount_ = 0;
    pelm::PelmLanguage language_;
    std::optional<std::string> toastMessage_;
    bool toastIsError_ = false;

    // A reload asked for while one ran, and whether any such request wanted a toast.
    bool reloadRequestedWhileLoading_ = false;
    bool reloadToastRequested_ = false;
    TweakListModel* filteredTweaks_;  // a child of this object

    // Once an engine copy has arrived, the store's lists read at construction are older than it.
    bool engineCopyApplied_ = false;

    // One thread: settings and log lines reach their files in the order they were made.
    QThreadPool orderedPool_;
    // Last, so destroyed first: its destructor waits for the running work, which holds only
    // shared parts (engine, store), while every member above is still alive.
    QThreadPool pool_;
};

}  // namespace dovrel
