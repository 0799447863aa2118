#pragma once

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/perapp/InstalledMacApp.h"
#include "dovrel/core/perapp/PerAppOverrideState.h"

#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

class FullDiskAccessViewModel;
class PerAppDefaultsExecuting;
struct InstalledAppsScan;
class StudioSession;

// Per-application overrides: the installed applications, the override states read from them,
// the selected one, and the writes of one application's overrides. They bypass the engine and
// write through their own executor, so they leave no change record, baseline entry or pending
// restart.
class PerAppViewModel : public QObject {
    Q_OBJECT
    // Maps of "bundleIdentifier", "displayName" and "appURL", by name.
    Q_PROPERTY(QVariantList installedApps READ installedAppsForView NOTIFY installedAppsChanged)
    Q_PROPERTY(QString selectedPerAppBundleID READ selectedPerAppBundleIDText NOTIFY
                   selectedPerAppBundleIDChanged)
    // Bundle identifier -> map of "languageCode" and the three Booleans (absent: no override).
    Q_PROPERTY(QVariantMap perAppStates READ perAppStatesForView NOTIFY perAppStatesChanged)
    Q_PROPERTY(bool isLoadingInstalledApps READ isLoadingInstalledApps NOTIFY
                   isLoadingInstalledAppsChanged)
    Q_PROPERTY(bool isBusyPerApp READ isBusyPerApp NOTIFY isBusyPerAppChanged)
    Q_PROPERTY(QString lastPerAppActionStatus READ lastPerAppActionStatusText NOTIFY
                   lastPerAppActionStatusChanged)

  public:
    PerAppViewModel(StudioSession& session, FullDiskAccessViewModel& fullDiskAccess,
                    QObject* parent = nullptr);

    const std::vector<InstalledMacApp>& installedApps() const { return installedApps_; }
    const std::optional<std::string>& selectedPerAppBundleID() const {
        return selectedPerAppBundleID_;
    }
    const std::map<std::string, PerAppOverrideState>& perAppStates() const { return perAppStates_; }
    // Bundle identifier -> why its last read did not happen. Such an application's overrides are
    // unknown: it has no entry in perAppStates. Changes with perAppStates (perAppStatesChanged).
    const std::map<std::string, DefaultsExecutorError>& perAppReadFailures() const {
        return perAppReadFailures_;
    }
    bool isLoadingInstalledApps() const { return isLoadingInstalledApps_; }
    bool isBusyPerApp() const { return isBusyPerApp_; }
    const std::optional<std::string>& lastPerAppActionStatus() const {
        return lastPerAppActionStatus_;
    }

    // One scan at a time; the first application is selected when none is.
    Q_INVOKABLE void loadInstalledAppsForPerAppOverrides(bool showToastOnComplete);
    // Selects the application and reads its overrides again.
    void selectPerApp(const InstalledMacApp& app);
    // No code / value: the system default.
    void setPerAppLanguage(const std::optional<std::string>& code, const InstalledMacApp& app);
    void setPerAppBoolOverride(std::optional<bool> value, PerAppOverrideKey key,
                               const InstalledMacApp& app);
    void resetAllPerAppOverrides(const InstalledMacApp& app);
    // Starts the application's own program; one that cannot be started says so in an error
    // toast, as every other launch of the Studio does.
    void launchApp(const InstalledMacApp& app);
    // The page's banner closed by the user: no status line.
    void dismissActionStatus();

    QVariantList installedAppsForView() const;
    QString selectedPerAppBundleIDText() const;
    QVariantMap perAppStatesForView() const;
    QString lastPerAppActionStatusText() const;

  signals:
    void installedAppsChanged();
    void selectedPerAppBundleIDChanged();
    void perAppStatesChanged();
    void isLoadingInstalledAppsChanged();
    void isBusyPerAppChanged();
    void lastPerAppActionStatusChanged();

  private:
    // What one read of an application's overrides learned: its state, or why it was not read.
    struct Reading {
        std::optional<PerAppOverrideState> state;
        std::optional<DefaultsExecutorError> failure;
    };
    // Reads without throwing (off the GUI thread).
    static Reading readOverrides(const PerAppDefaultsExecuting& executor,
                                 const std::string& bundleIdentifier);

    // Reads the applications the scan found and could not look into itself: the protected ones
    // and those whose preference file it could not read.
    static void readAppsTheScanCouldNotRead(const PerAppDefaultsExecuting& executor,
                                            InstalledAppsScan& scan);
    void takeScannedStates(InstalledAppsScan& scan);
    // The toast of a finished scan, counted as the page counts.
    std::string scanSummary() const;
    const InstalledMacApp* installedApp(const std::string& bundleIdentifier) const;
    void storeReading(const std::string& bundleIdentifier, Reading reading);
    // Runs `write` off the GUI thread, unless one of `keys` (those it touches) is a catalog
    // tweak's in the application's domain: then nothing is written and the page says why.
    void runPerAppWrite(const InstalledMacApp& app, std::vector<PerAppOverrideKey> keys,
                        std::function<void(const PerAppDefaultsExecuting&)> write,
                        std::string message, std::string logLine);
    void handlePerAppError(std::exception_ptr error, const InstalledMacApp& app);
    // A status line that is also shown as a toast.
    void report(const std::string& message, bool isError);
    void setStatus(std::optional<std::string> status);

    StudioSession& session_;
    FullDiskAccessViewModel& fullDiskAccess_;
    std::vector<InstalledMacApp> installedApps_;
    std::optional<std::string> selectedPerAppBundleID_;
    std::map<std::string, PerAppOverrideState> perAppStates_;
    std::map<std::string, DefaultsExecutorError> perAppReadFailures_;
    bool isLoadingInstalledApps_ = false;
    bool isBusyPerApp_ = false;
    std::optional<std::string> lastPerAppActionStatus_;
    // The application whose state (not the outcome of an action) the status line describes.
    std::optional<std::string> statusDescribesApp_;
};

}  // namespace dovrel
