#pragma once

#include "dovrel/app/viewmodels/TweakCatalogState.h"
#include "dovrel/app/viewmodels/TweakListModel.h"
#include "dovrel/core/models/TweakValue.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <exception>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dovrel {

class FullDiskAccessViewModel;
class StudioSession;
struct TweakEngineStateSnapshot;

// The catalog and its changes: the page shown, the catalog's filters and search, the favourites,
// the two settings every batch reads, the live values with their baseline and the services
// waiting for a restart as the engine's last copy gave them, the visible list, and the operations
// on one tweak, on one category and on the pending services.
//
// A signal follows every assignment of its property, equal value or not; catalogViewChanged
// follows every change of an input of the derived values (the list, the counts), and
// tweaksChanged names the tweaks of which a view may now show something else.
class CatalogViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString selectedDestination READ selectedDestinationId WRITE setSelectedDestinationId
                   NOTIFY selectedDestinationChanged)
    Q_PROPERTY(
        QString searchQuery READ searchQueryText WRITE setSearchQueryText NOTIFY searchQueryChanged)
    // A TweakSafetyLevel raw value, or empty for every level.
    Q_PROPERTY(QString safetyFilter READ safetyFilterText WRITE setSafetyFilterText NOTIFY
                   safetyFilterChanged)
    Q_PROPERTY(QString statusFilter READ statusFilterText WRITE setStatusFilterText NOTIFY
                   statusFilterChanged)
    Q_PROPERTY(bool autoRestartOnQuickMode READ autoRestartOnQuickMode WRITE
                   setAutoRestartOnQuickMode NOTIFY autoRestartOnQuickModeChanged)
    Q_PROPERTY(bool includeProtectedAppsInModes READ includeProtectedAppsInModes WRITE
                   setIncludeProtectedAppsInModes NOTIFY includeProtectedAppsInModesChanged)
    // Tweak id -> the value's compact display text.
    Q_PROPERTY(QVariantMap liveValues READ liveValuesForView NOTIFY liveValuesChanged)
    Q_PROPERTY(
        QVariantMap originalBaseline READ originalBaselineForView NOTIFY originalBaselineChanged)
    // Raw values of the services waiting for a restart, in restart order.
    Q_PROPERTY(
        QStringList pendingRestarts READ pendingRestartsForView NOTIFY pendingRestartsChanged)
    // The same services as the banner lists them: maps of "target" (the raw value) and "name".
    Q_PROPERTY(QVariantList pendingRestartList READ pendingRestartListForView NOTIFY
                   pendingRestartsChanged)
    Q_PROPERTY(QStringList favoriteTweakIDs READ favoriteTweakIDsForView WRITE
                   setFavoriteTweakIDsFromView NOTIFY favoriteTweakIDsChanged)
    // The visible list, a model that follows catalogViewChanged row by row.
    Q_PROPERTY(dovrel::TweakListModel* filteredTweaks READ filteredTweaksModel CONSTANT)
    Q_PROPERTY(int modifiedTweakCount READ modifiedTweakCount NOTIFY catalogViewChanged)

  public:
    // Reads the two stored settings.
    CatalogViewModel(StudioSession& session, FullDiskAccessViewModel& fullDiskAccess,
                     QObject* parent = nullptr);

    const TweakCatalogState& catalogState() const { return catalog_; }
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
    // Stores the set (sorted) after every assignment.
    void setFavoriteTweakIDs(std::set<std::string> ids);
    // Removes the id when present, inserts it otherwise; stored as above.
    void toggleFavorite(const std::string& tweakId);
    const std::set<TweakServiceTarget>& pendingRestarts() const { return pendingRestarts_; }
    // The pending services without none, by display name (upper case first).
    std::vector<TweakServiceTarget> pendingRestartList() const;
    int modifiedTweakCount() const;
    // Whether a full read of the live values has come back: until then no count, score or mode
    // stands for the Mac.
    bool liveValuesLoaded() const { return catalog_.liveValuesLoaded; }
    // The modified count once the live values are loaded; none before, when no count is known.
    std::optional<int> knownModifiedTweakCount() const;
    // Whether the engine really read the tweak's live value (not a placeholder for a tweak that
    // was left out, could not be read, or was never loaded).
    bool wasRead(const TweakDescriptor& tweak) const;

    // What the engine's copy says of the live values (and which it could not read), the baseline
    // and the pending services.
    void takeEngineState(const TweakEngineStateSnapshot& state,
                         const std::set<std::string>& unreadTweakIds);
    // The store's baseline read at construction, before any copy of the engine's state.
    void takeStoredBaseline(std::map<std::string, TweakValue> baseline);
    // A change of something the derived values show besides the catalog's own fields.
    void notifyViewChanged() { emit catalogViewChanged(); }

    // --- Operations -----------------------------------------------------------------------------

    // Writes the value (source "manual"), lets the Dock's zoom size follow where magnification
    // would otherwise show nothing, restarts the tweak's service when asked, and ends with one
    // toast. Not guarded: a change runs whatever else runs.
    void applyValue(const TweakValue& value, const TweakDescriptor& tweak, bool autoRestart);
    // Writes a value as QML hands it over, converted by the tweak's value type; a value the tweak
    // cannot take is refused with an error toast and nothing is written.
    Q_INVOKABLE void applyValue(const QString& tweakId, const QVariant& value, bool autoRestart);
    // Puts the tweak's baseline back; its service is left pending.
    void rollbackTweak(const TweakDescriptor& tweak);
    // A category by its raw value; privacy and apps always include the protected containers,
    // other categories as set. Refused silently while busy; nothing for an unknown category.
    Q_INVOKABLE void applyCategoryRecommended(const QString& category);
    Q_INVOKABLE void resetCategoryToDefaults(const QString& category);
    // Runs while another operation is busy, and counts as busy itself while it runs.
    Q_INVOKABLE void restartPendingServices();
    // A service by its raw value; "none" and unknown names restart nothing.
    Q_INVOKABLE void restartSingleService(const QString& target);
    // Forgets the pending services without restarting any.
    Q_INVOKABLE void dismissPendingRestarts();
    // The category page's tweaks, or else the modified ones; only values that were really read.
    Q_INVOKABLE void exportActiveTweaksScriptToDisk();
    // Asks for a folder and makes it the screenshots' folder (restarting the service).
    void chooseScreenshotFolder();
    // Shows a folder in the file manager: "~" expanded, a blank path meaning "~/Desktop". Only an
    // absolute path to an existing folder is opened; nothing is ever created. A failure is an
    // error toast.
    void revealFolderInFinder(const QString& path);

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
    QVariantList pendingRestartListForView() const;
    QStringList favoriteTweakIDsForView() const;
    void setFavoriteTweakIDsFromView(const QStringList& ids);
    TweakListModel* filteredTweaksModel() const { return filteredTweaks_; }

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
    void favoriteTweakIDsChanged();
    void catalogViewChanged();
    // The tweaks (ids, in catalog order) whose live value, its being known, their baseline
    // entry or their star changed; every tweak when what counts as modified changed for all.
    void tweaksChanged(const QStringList& tweakIds);

  private:
    // Tells tweaksChanged of the tweaks that differ from `earlier`, if any.
    void announceTweaksChangedSince(const TweakCatalogState& earlier);
    void publishFavoriteTweakIDs(const TweakCatalogState& earlier);
    void refreshFilteredTweaks();
    void runCategoryBatch(TweakCategory category, bool recommended);
    void restartSingleService(TweakServiceTarget target);
    void reportChangeFailure(const TweakDescriptor& tweak, std::exception_ptr error);
    void reportRollbackFailure(const TweakDescriptor& tweak, std::exception_ptr error);

    StudioSession& session_;
    FullDiskAccessViewModel& fullDiskAccess_;
    TweakCatalogState catalog_;
    bool autoRestartOnQuickMode_ = true;
    std::set<TweakServiceTarget> pendingRestarts_;
    TweakListModel* filteredTweaks_;  // a child of this object
};

}  // namespace dovrel
