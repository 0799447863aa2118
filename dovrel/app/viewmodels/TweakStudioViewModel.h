#pragma once

#include "dovrel/app/viewmodels/StudioClipboard.h"
#include "dovrel/core/models/Iso8601Date.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <string>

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
Q_MOC_INCLUDE("dovrel/app/viewmodels/URLCommandsViewModel.h")
Q_MOC_INCLUDE("dovrel/app/viewmodels/WiFiQRViewModel.h")

namespace dovrel {

class AuditViewModel;
class CatalogViewModel;
class CompanionsViewModel;
class DockExtrasViewModel;
class FullDiskAccessViewModel;
class HotCornersViewModel;
class LiveTilePublisher;
class PerAppViewModel;
class ProfilesViewModel;
class SnapshotsViewModel;
class StudioSession;
class URLCommandsViewModel;
class WiFiQRViewModel;
struct StudioDependencies;
struct StudioEngineCopy;
struct StudioLiveTileInputs;

// The windowed application's single state object: the root the Studio window's QML, the menus
// and the menu-bar item see. It holds the Studio's parts, one per feature, each with its own
// properties and signals, as constant properties, and the few values every page shows (progress,
// the toast, the language). What the parts share (the services, the thread pools, the busy guard,
// the toast, the reloads and the copies of the engine's state) is its StudioSession; this object
// wires the parts to it and hands each copy of the engine's state to them in order.
//
// Everything lives on the GUI thread. The engine and the store are only ever called off it, on
// the session's pools; their results come back as queued calls, so the GUI thread never waits
// for a `defaults` child or a data file.
class TweakStudioViewModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(dovrel::CatalogViewModel* catalog READ catalogObject CONSTANT)
    Q_PROPERTY(dovrel::ProfilesViewModel* profiles READ profilesObject CONSTANT)
    Q_PROPERTY(dovrel::SnapshotsViewModel* snapshots READ snapshotsObject CONSTANT)
    Q_PROPERTY(dovrel::AuditViewModel* audit READ auditObject CONSTANT)
    Q_PROPERTY(dovrel::FullDiskAccessViewModel* fullDiskAccess READ fullDiskAccessObject CONSTANT)
    Q_PROPERTY(dovrel::PerAppViewModel* perApp READ perAppObject CONSTANT)
    Q_PROPERTY(dovrel::HotCornersViewModel* hotCorners READ hotCornersObject CONSTANT)
    Q_PROPERTY(dovrel::DockExtrasViewModel* dockExtras READ dockExtrasObject CONSTANT)
    Q_PROPERTY(dovrel::CompanionsViewModel* companions READ companionsObject CONSTANT)
    Q_PROPERTY(dovrel::WiFiQRViewModel* wifi READ wifiObject CONSTANT)
    Q_PROPERTY(dovrel::URLCommandsViewModel* urlCommands READ urlCommandsObject CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    // True while at least one guarded engine operation runs.
    Q_PROPERTY(bool isBusy READ isBusy NOTIFY isBusyChanged)
    // While a batch of the engine runs: "Applying 12 of 74…" and the share done; empty and 0
    // otherwise.
    Q_PROPERTY(QString batchProgressText READ batchProgressText NOTIFY batchProgressChanged)
    Q_PROPERTY(double batchProgressFraction READ batchProgressFraction NOTIFY batchProgressChanged)
    Q_PROPERTY(QString language READ languageCode WRITE setLanguageCode NOTIFY languageChanged)
    // Empty while no toast is shown, and while a page's banner tells the toast's text.
    Q_PROPERTY(QString toastMessage READ toastMessageText NOTIFY toastMessageChanged)
    Q_PROPERTY(bool toastIsError READ toastIsError NOTIFY toastIsErrorChanged)
    // How many tweaks the last reload or change could not read, and the cause most of them share
    // (empty when all were read).
    Q_PROPERTY(int unreadTweakCount READ unreadTweakCount NOTIFY unreadValuesChanged)
    Q_PROPERTY(QString unreadReason READ unreadReasonText NOTIFY unreadValuesChanged)

  public:
    using Dependencies = StudioDependencies;
    // The real set (StudioDependencies::system()).
    static Dependencies systemDependencies();

    // Reads the two settings; the store's lists arrive a moment later from the thread pool. No
    // live value is read: that is the first reloadAllLiveStates.
    explicit TweakStudioViewModel(Dependencies dependencies, QObject* parent = nullptr);
    ~TweakStudioViewModel() override;

    CatalogViewModel& catalog() const { return *catalog_; }
    ProfilesViewModel& profiles() const { return *profiles_; }
    SnapshotsViewModel& snapshots() const { return *snapshots_; }
    AuditViewModel& audit() const { return *audit_; }
    FullDiskAccessViewModel& fullDiskAccess() const { return *fullDiskAccess_; }
    PerAppViewModel& perApp() const { return *perApp_; }
    HotCornersViewModel& hotCorners() const { return *hotCorners_; }
    DockExtrasViewModel& dockExtras() const { return *dockExtras_; }
    CompanionsViewModel& companions() const { return *companions_; }
    WiFiQRViewModel& wifi() const { return *wifi_; }
    URLCommandsViewModel& urlCommands() const { return *urlCommands_; }
    // What the parts share; the tests drive the operation pattern through it.
    StudioSession& session() const { return *session_; }

    bool isLoading() const;
    bool isBusy() const;
    pelm::PelmLanguage language() const;
    void setLanguage(pelm::PelmLanguage language);
    const std::optional<std::string>& toastMessage() const;
    bool toastIsError() const;
    // Shows the text for StudioSession::kToastDuration; a newer toast replaces it.
    void showToast(const std::string& message, bool isError);
    // Puts the text on the clipboard; false, with an error toast, when there is no clipboard.
    // Pages and views copy only through here.
    bool copyTextToClipboard(const std::string& text,
                             StudioClipboard::Mark mark = StudioClipboard::Mark::plain);
    // A moment's clock time in the user's locale ("14:05:09").
    std::string timeText(Timestamp moment) const;
    int unreadTweakCount() const;
    const std::optional<std::string>& unreadReason() const;

    // Reads every live value again (protected containers as the setting is now) and copies the
    // engine's state. A request while a reload runs is not lost: one more reload follows the
    // current one, with a toast when any of the waiting requests asked for one.
    Q_INVOKABLE void reloadAllLiveStates(bool showToastOnComplete);
    // The command-line tool changed stored state: reload the live values and the custom
    // profiles (a profile imported from a terminal then shows up).
    Q_INVOKABLE void handleDataChanged();
    // The sidebar's language menu: sets the language, stores the choice, republishes the tile.
    Q_INVOKABLE void chooseLanguage(const QString& code);
    // Before the application ends: no heartbeat, no tile, no pending toast dismissal (the text
    // stays).
    Q_INVOKABLE void tearDown();

    QString languageCode() const;
    void setLanguageCode(const QString& code);
    QString toastMessageText() const;
    QString batchProgressText() const;
    double batchProgressFraction() const;
    QString unreadReasonText() const;
    CatalogViewModel* catalogObject() const { return catalog_; }
    ProfilesViewModel* profilesObject() const { return profiles_; }
    SnapshotsViewModel* snapshotsObject() const { return snapshots_; }
    AuditViewModel* auditObject() const { return audit_; }
    FullDiskAccessViewModel* fullDiskAccessObject() const { return fullDiskAccess_; }
    PerAppViewModel* perAppObject() const { return perApp_; }
    HotCornersViewModel* hotCornersObject() const { return hotCorners_; }
    DockExtrasViewModel* dockExtrasObject() const { return dockExtras_; }
    CompanionsViewModel* companionsObject() const { return companions_; }
    WiFiQRViewModel* wifiObject() const { return wifi_; }
    URLCommandsViewModel* urlCommandsObject() const { return urlCommands_; }

  signals:
    void isLoadingChanged();
    void isBusyChanged();
    void batchProgressChanged();
    void languageChanged();
    void toastMessageChanged();
    void toastIsErrorChanged();
    void unreadValuesChanged();

  private:
    void connectSession();
    // The baseline, snapshots, custom profiles and history the store holds.
    void loadStoredLists();
    // The parts of one copy of the engine's state, in the order the views expect them.
    void takeEngineCopy(StudioEngineCopy& copy);
    // What the live tile shows now.
    StudioLiveTileInputs liveTileInputs() const;

    // The parts, children of this object, each made after the parts it uses.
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
    URLCommandsViewModel* urlCommands_ = nullptr;
    std::unique_ptr<LiveTilePublisher> liveTile_;

    // Last, so destroyed first: its pools wait for the running work, which holds only shared
    // parts (engine, store), while every part is still alive.
    std::unique_ptr<StudioSession> session_;
};

}  // namespace dovrel
