#pragma once

#include "dovrel/app/viewmodels/CustomProfileSource.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/app/viewmodels/TweakCatalogState.h"
#include "dovrel/core/companions/PelmSystemCompanionService.h"
#include "dovrel/core/engine/SystemDefaultsExecutor.h"
#include "dovrel/core/engine/TweakEngine.h"
#include "dovrel/core/hotcorners/HotCornersService.h"
#include "dovrel/core/models/Iso8601Date.h"
#include "dovrel/core/models/TweakChangeRecord.h"
#include "dovrel/core/models/TweakProfile.h"
#include "dovrel/core/models/TweakSnapshot.h"
#include "dovrel/core/models/TweakURLCommand.h"
#include "dovrel/core/perapp/InstalledMacApp.h"
#include "dovrel/core/store/TweakSnapshotStore.h"
#include "dovrel/core/wifiqr/WiFiQRConfiguration.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/log/PelmAppLogger.h"
#include "pelmkit/core/suite/PelmSuiteTelemetryBus.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <sys/types.h>

#include <chrono>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The parts are only declared here: what includes this header is not rebuilt when one changes.
Q_MOC_INCLUDE("dovrel/app/viewmodels/AuditViewModel.h")
Q_MOC_INCLUDE("dovrel/app/viewmodels/CatalogViewModel.h")
Q_MOC_INCLUDE("dovrel/app/viewmodels/CompanionsViewModel.h")
Q_MOC_INCLUDE("dovrel/app/viewmodels/DockExtrasViewModel.h")
Q_MOC_INCLUDE("dovrel/app/viewmodels/FullDiskAccessViewModel.h")
Q_MOC_INCLUDE("dovrel/app/viewmodels/HotCornersViewModel.h")
Q_MOC_INCLUDE("dovrel/app/viewmodels/PerAppViewModel.h")
Q_MOC_INCLUDE("dovrel/app/viewmodels/ProfilesViewModel.h")
Q_MOC_INCLUDE("dovrel/app/viewmodels/SnapshotsViewModel.h")
Q_MOC_INCLUDE("dovrel/app/viewmodels/WiFiQRViewModel.h")

namespace dovrel {

class AuditViewModel;
class LiveTilePublisher;
class HotCornersViewModel;
class PerAppViewModel;
class ProfilesViewModel;
class SnapshotsViewModel;
class WiFiQRViewModel;
struct StudioLiveTileInputs;
class CatalogViewModel;
class CompanionsViewModel;
class DockExtrasViewModel;
class FullDiskAccessViewModel;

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

    Q_PROPERTY(dovrel::CatalogViewModel* catalog READ catalogObject CONSTANT)
    Q_PROPERTY(dovrel::AuditViewModel* audit READ auditObject CONSTANT)
    Q_PROPERTY(dovrel::SnapshotsViewModel* snapshots READ snapshotsObject CONSTANT)
    Q_PROPERTY(dovrel::ProfilesViewModel* profiles READ profilesObject CONSTANT)
    Q_PROPERTY(dovrel::FullDiskAccessViewModel* fullDiskAccess READ fullDiskAccessObject CONSTANT)
    // Progress and messages.
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    Q_PROPERTY(QString language READ languageCode WRITE setLanguageCode NOTIFY languageChanged)
    // Empty while no toast is shown.
    Q_PROPERTY(QString toastMessage READ toastMessageText NOTIFY toastMessageChanged)
    Q_PROPERTY(bool toastIsError READ toastIsError NOTIFY toastIsErrorChanged)
    Q_PROPERTY(dovrel::PerAppViewModel* perApp READ perAppObject CONSTANT)
    Q_PROPERTY(dovrel::HotCornersViewModel* hotCorners READ hotCornersObject CONSTANT)
    Q_PROPERTY(dovrel::DockExtrasViewModel* dockExtras READ dockExtrasObject CONSTANT)
    Q_PROPERTY(dovrel::CompanionsViewModel* companions READ companionsObject CONSTANT)
    Q_PROPERTY(dovrel::WiFiQRViewModel* wifi READ wifiObject CONSTANT)
    // A profile a "dovrel://profile" address asked for, shown with its differences and an Apply
    // button; empty while none is asked for.
    Q_PROPERTY(
        QString requestedProfileID READ requestedProfileIDText NOTIFY requestedProfileChanged)
    Q_PROPERTY(QVariantList requestedProfileDiff READ requestedProfileDiffForView NOTIFY
                   requestedProfileChanged)

  public:
    using Dependencies = StudioDependencies;
    // The real set (StudioDependencies::system()).
    static Dependencies systemDependencies();

    // Reads the two settings; the store's lists arrive a moment later from the thread pool. No
    // live value is read: that is the first reloadAllLiveStates.
    explicit TweakStudioViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~TweakStudioViewModel() override;

    // --- Typed state ----------------------------------------------------------------------------

    CatalogViewModel& catalog() const { return *catalog_; }
    AuditViewModel& audit() const { return *audit_; }
    AuditViewModel* auditObject() const { return audit_; }
    CatalogViewModel* catalogObject() const { return catalog_; }
    ProfilesViewModel& profiles() const { return *profiles_; }
    ProfilesViewModel* profilesObject() const { return profiles_; }
    PerAppViewModel& perApp() const { return *perApp_; }
    PerAppViewModel* perAppObject() const { return perApp_; }
    HotCornersViewModel& hotCorners() const { return *hotCorners_; }
    HotCornersViewModel* hotCornersObject() const { return hotCorners_; }
    DockExtrasViewModel& dockExtras() const { return *dockExtras_; }
    DockExtrasViewModel* dockExtrasObject() const { return dockExtras_; }
    CompanionsViewModel& companions() const { return *companions_; }
    CompanionsViewModel* companionsObject() const { return companions_; }
    WiFiQRViewModel& wifi() const { return *wifi_; }
    WiFiQRViewModel* wifiObject() const { return wifi_; }
    SnapshotsViewModel& snapshots() const { return *snapshots_; }
    SnapshotsViewModel* snapshotsObject() const { return snapshots_; }
    FullDiskAccessViewModel& fullDiskAccess() const { return *fullDiskAccess_; }
    FullDiskAccessViewModel* fullDiskAccessObject() const { return fullDiskAccess_; }
    bool isLoading() const { return session_->isLoading(); }
    // True while at least one guarded engine operation runs.
    bool isBusy() const { return session_->isBusy(); }
    pelm::PelmLanguage language() const { return session_->language(); }
    void setLanguage(pelm::PelmLanguage language);
    const std::optional<std::string>& toastMessage() const { return session_->toastMessage(); }
    bool toastIsError() const { return session_->toastIsError(); }

    // --- Operations -----------------------------------------------------------------------------

    // Reads every live value again (protected containers as the setting is now) and copies the
    // engine's state. A request while a reload runs is not lost: one more reload follows the
    // current one, with a toast when any of the waiting requests asked for one.
    Q_INVOKABLE void reloadAllLiveStates(bool showToastOnComplete);
    // The command-line tool changed stored state: reload the live values and the custom
    // profiles (a profile imported from a terminal then shows up).
    Q_INVOKABLE void handleDataChanged();
    // Shows the text for kToastDuration; a newer toast replaces it and starts the time again.
    void showToast(const std::string& message, bool isError);
    // Before the application ends: no pending toast dismissal (the text stays).
    Q_INVOKABLE void tearDown();

    // --- Live audit and Full Disk Access --------------------------------------------------------

    // A page's banner closed by the user: "profiles", "audit" or "perApp" sets that page's
    // status line to none.
    Q_INVOKABLE void dismissPageStatus(const QString& page);

    // --- The live tile ---------------------------------------------------------------------------

    // The sidebar's language menu: sets the language, stores the choice, republishes the tile.
    Q_INVOKABLE void chooseLanguage(const QString& code);

    // --- URL commands ---------------------------------------------------------------------------

    // Brings the Studio forward, then opens the command's page. A profile command opens the
    // profiles page with that profile's differences; it never applies anything by itself.
    void handleURLCommand(const TweakURLCommand& command);
    // The same for an address; one that is no "dovrel:" command is ignored.
    Q_INVOKABLE void handleURL(const QString& url);
    // The application frame's open-the-Studio action.
    void setOnOpenStudioRequested(std::function<void()> action) {
        onOpenStudioRequested_ = std::move(action);
    }
    const std::optional<std::string>& requestedProfileID() const { return requestedProfileID_; }
    // Applies the profile the address asked for, as its own rule says, and forgets the request.
    Q_INVOKABLE void applyRequestedProfile();
    Q_INVOKABLE void dismissRequestedProfile();

    // Puts the text on the clipboard; false, with an error toast, when there is no clipboard.
    bool copyTextToClipboard(const std::string& text) {
        return session_->copyTextToClipboard(text);
    }
    // A moment's clock time in the user's locale ("14:05:09").
    std::string timeText(Timestamp moment) const { return session_->timeText(moment); }

    // The shared services, pools, busy guard, toast and engine copies of the view model.
    StudioSession& session() const { return *session_; }

    // --- Published forms ------------------------------------------------------------------------

    QString languageCode() const;
    void setLanguageCode(const QString& code);
    QString toastMessageText() const;
    QString requestedProfileIDText() const;
    QVariantList requestedProfileDiffForView() const;

  signals:
    void isLoadingChanged();
    void isBusyChanged();
    void languageChanged();
    void toastMessageChanged();
    void toastIsErrorChanged();
    void requestedProfileChanged();

  private:
    struct StoredLists;

    void loadStoredLists();
    // The parts of one copy of the engine's state, in the order the views expect them.
    void takeEngineCopy(const StudioEngineCopy& copy);
    std::string text(std::string_view en, std::string_view tr) const;

    // Runs `work` off the GUI thread while one of the per-family flags holds; refused while it
    // already holds. The flag is cleared after `finished`, on every path.
    using FlagSignal = void (TweakStudioViewModel::*)();
    bool runUnderFlag(bool TweakStudioViewModel::*flag, FlagSignal changed,
                      std::function<void()> work, std::function<void(std::exception_ptr)> finished);
    void setFlag(bool TweakStudioViewModel::*flag, FlagSignal changed, bool value);
    void setText(std::optional<std::string> TweakStudioViewModel::*field, FlagSignal changed,
                 std::optional<std::string> value);
    // A status line that is also shown as a toast.
    void report(std::optional<std::string> TweakStudioViewModel::*status, FlagSignal changed,
                const std::string& message, bool isError);

    // What the live tile shows now.
    StudioLiveTileInputs liveTileInputs() const;
    void setRequestedProfile(std::optional<std::string> profileId);
    // Maps of "tweakId", "title", "currentValue" and "targetValue".
    QVariantList diffRowsForView(const std::vector<TweakProfileDiffItem>& items) const;

    std::optional<std::string> requestedProfileID_;
    std::function<void()> onOpenStudioRequested_;
    std::unique_ptr<LiveTilePublisher> liveTile_;

    // The parts, children of this object.
    FullDiskAccessViewModel* fullDiskAccess_ = nullptr;
    CatalogViewModel* catalog_ = nullptr;
    AuditViewModel* audit_ = nullptr;
    SnapshotsViewModel* snapshots_ = nullptr;
    ProfilesViewModel* profiles_ = nullptr;
    PerAppViewModel* perApp_ = nullptr;
    HotCornersViewModel* hotCorners_ = nullptr;
    DockExtrasViewModel* dockExtras_ = nullptr;
    CompanionsViewModel* companions_ = nullptr;
    WiFiQRViewModel* wifi_ = nullptr;

    // Last, so destroyed first: its pools wait for the running work, which holds only shared
    // parts (engine, store), while every member above is still alive.
    std::unique_ptr<StudioSession> session_;
};

}  // namespace dovrel
