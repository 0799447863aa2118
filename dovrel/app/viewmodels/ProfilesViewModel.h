#pragma once

#include "dovrel/app/viewmodels/CustomProfileSource.h"
#include "dovrel/app/viewmodels/TweakCatalogState.h"
#include "dovrel/core/models/TweakProfile.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

class CatalogViewModel;
class FullDiskAccessViewModel;
class LiveTilePublisher;
class StudioSession;
class TweakSnapshotStore;

// The built-in and the user's own profiles: applying them, capturing, editing, refreshing and
// deleting custom ones, moving them to and from files, and their scripts.
class ProfilesViewModel : public QObject {
    Q_OBJECT
    // Maps of "id", "name" (in the interface language) and "valueCount".
    Q_PROPERTY(QVariantList customProfiles READ customProfilesForView NOTIFY customProfilesChanged)
    // Empty while none has been applied / no status is shown.
    Q_PROPERTY(QString lastAppliedProfileID READ lastAppliedProfileIDText NOTIFY
                   lastAppliedProfileIDChanged)
    Q_PROPERTY(QString lastProfileActionStatus READ lastProfileActionStatusText NOTIFY
                   lastProfileActionStatusChanged)

  public:
    ProfilesViewModel(StudioSession& session, const CatalogViewModel& catalog,
                      FullDiskAccessViewModel& fullDiskAccess, LiveTilePublisher& liveTile,
                      QObject* parent = nullptr);

    // The built-in profiles: all seven, the quick modes, the workflow profiles.
    const std::vector<TweakProfile>& profiles() const { return profiles_; }
    const std::vector<TweakProfile>& quickModeProfiles() const { return quickModeProfiles_; }
    const std::vector<TweakProfile>& workflowProfiles() const { return workflowProfiles_; }
    const std::vector<TweakProfile>& customProfiles() const { return customProfiles_; }
    const std::optional<std::string>& lastAppliedProfileID() const { return lastAppliedProfileID_; }
    const std::optional<std::string>& lastProfileActionStatus() const {
        return lastProfileActionStatus_;
    }
    // A built-in profile by its trimmed id or alias, in any case; else the first custom profile
    // whose id, or else an alias, equals the id exactly but for case.
    std::optional<TweakProfile> profile(const std::string& profileId) const;
    // Nothing until the live values are loaded: no profile matches values nobody read.
    std::optional<ProfileMatchProgress> profileMatchProgress(const TweakProfile& profile) const;
    std::vector<TweakProfileDiffItem> profileDiff(const TweakProfile& profile) const;
    // The tweaks a profile of that source would capture: only those whose live value was read.
    std::vector<const TweakDescriptor*> customProfileCandidates(CustomProfileSource source) const;

    // The store's custom profiles read afresh (the command-line tool may have changed them).
    void reloadCustomProfiles();
    void takeStoredProfiles(std::vector<TweakProfile> profiles);

    // Refused silently while busy. Without a restart choice, a quick mode restarts services as
    // the Auto-Restart setting says and any other profile never does.
    void applyProfile(const TweakProfile& profile, std::optional<bool> autoRestart = std::nullopt);

    // True when the request was accepted; the profile is saved off the GUI thread and the result
    // arrives as a status line and a toast.
    bool createCustomProfile(const std::string& name, const std::string& description,
                             const std::string& symbolName, CustomProfileSource source);
    bool updateCustomProfile(const TweakProfile& profile, const std::string& name,
                             const std::string& description, const std::string& symbolName,
                             std::optional<CustomProfileSource> refreshSource);
    // A custom profile by its id; an unknown id does nothing.
    Q_INVOKABLE void refreshCustomProfileFromLive(const QString& profileId);
    Q_INVOKABLE void deleteCustomProfile(const QString& profileId);
    void exportCustomProfileToDisk(const TweakProfile& profile);
    // Reads at most StudioSession::kMaximumImportFileSize bytes.
    Q_INVOKABLE void importCustomProfileFromDisk();

    void copyProfileScript(const TweakProfile& profile);
    // Offers the apply script as "dovrel-<id>.sh".
    void exportProfileScriptToDisk(const TweakProfile& profile);
    void copyProfileRollbackScript(const TweakProfile& profile);
    void exportProfileRollbackScriptToDisk(const TweakProfile& profile);

    // The page's banner closed by the user: no status line.
    void dismissActionStatus();

    QVariantList customProfilesForView() const;
    QString lastAppliedProfileIDText() const;
    QString lastProfileActionStatusText() const;

  signals:
    void customProfilesChanged();
    void lastAppliedProfileIDChanged();
    void lastProfileActionStatusChanged();

  private:
    // A status line that is also shown as a toast.
    void report(const std::string& message, bool isError);
    void setStatus(std::optional<std::string> status);
    std::optional<TweakProfile> customProfileByID(const QString& profileId) const;
    std::map<std::string, TweakValue> capturedValues(
        const std::vector<const TweakDescriptor*>& tweaks) const;
    // Refuses, with a plain toast, a capture before the first reload has read the live values.
    bool liveValuesReadyForCapture();
    // Runs a change of the stored profiles off the GUI thread and reloads customProfiles; then
    // `done` gets the profile the change returned, or `failed` the error's description.
    void changeCustomProfiles(std::function<TweakProfile(TweakSnapshotStore&)> change,
                              std::function<void(const TweakProfile&)> done,
                              std::function<void(const std::string&)> failed);
    // Saves a changed custom profile under its own id with these values (badges filled, tier
    // custom), as changeCustomProfiles does.
    void saveEditedCustomProfile(TweakProfile profile, TweakProfile::Values values,
                                 std::function<void(const TweakProfile&)> done,
                                 std::function<void(const std::string&)> failed);
    void refreshCustomProfileFromLive(const TweakProfile& profile);
    void deleteCustomProfile(const TweakProfile& profile);

    StudioSession& session_;
    const CatalogViewModel& catalog_;
    FullDiskAccessViewModel& fullDiskAccess_;
    LiveTilePublisher& liveTile_;
    const std::vector<TweakProfile> profiles_;
    const std::vector<TweakProfile> quickModeProfiles_;
    const std::vector<TweakProfile> workflowProfiles_;
    std::vector<TweakProfile> customProfiles_;
    std::optional<std::string> lastAppliedProfileID_;
    std::optional<std::string> lastProfileActionStatus_;
    // The status says the live values are still being read.
    bool statusWaitsForTheRead_ = false;
};

}  // namespace dovrel
