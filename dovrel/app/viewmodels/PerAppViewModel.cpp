/*
 * Holds what is known of the installed applications: their list, each one's read overrides in
 * perAppStates_ or its read failure in perAppReadFailures_, the selected application and a status
 * line. Work runs off the GUI thread through the session. Each background job captures the
 * executor and a shared result holder rather than this, and its completion writes the result into
 * the maps through takeScannedStates() or storeReading(). Writes go through runPerAppWrite(),
 * which refuses catalog keys, writes, reads the application back and then reports. The ForView
 * methods turn this state into Qt maps and lists for the pages.
 */
#include "dovrel/app/viewmodels/PerAppViewModel.h"

#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"
#include "dovrel/app/viewmodels/PerAppCounts.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/app/viewmodels/StudioWorkspace.h"
#include "dovrel/app/viewmodels/UnreadReason.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/perapp/PerAppCatalogTweakError.h"
#include "dovrel/core/perapp/PerAppOverrideService.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace dovrel {

PerAppViewModel::PerAppViewModel(StudioSession& session, FullDiskAccessViewModel& fullDiskAccess,
                                 QObject* parent)
    : QObject(parent), session_(session), fullDiskAccess_(fullDiskAccess) {}

void PerAppViewModel::setStatus(std::optional<std::string> status) {
    lastPerAppActionStatus_ = std::move(status);
    // Any new status is taken as not being about a particular application; handlePerAppError()
    // marks one only after calling report().
    statusDescribesApp_.reset();
    emit lastPerAppActionStatusChanged();
}

void PerAppViewModel::report(const std::string& message, bool isError) {
    setStatus(message);
    session_.showToast(message, isError);
}

void PerAppViewModel::dismissActionStatus() {
    setStatus(std::nullopt);
}

// --- The installed applications ------------------------------------------------------------------

void PerAppViewModel::loadInstalledAppsForPerAppOverrides(bool showToastOnComplete) {
    // Shared so that the background job can fill it and the completion, which runs later, can read
    // it.
    auto scan = std::make_shared<InstalledAppsScan>();
    session_.runUnderFlag(
        isLoadingInstalledApps_, [this] { emit isLoadingInstalledAppsChanged(); },
        [scanApps = session_.dependencies().scanInstalledApps,
         executor = session_.dependencies().perAppExecutor, scan] {
            *scan = scanApps();
            // Runs inside the background job, so the executor reads also stay off the GUI thread.
            readAppsTheScanCouldNotRead(*executor, *scan);
        },
        [this, scan, showToastOnComplete](std::exception_ptr error) {
            if (error) {
                return;  // the scan skips whatever it cannot read; nothing else can fail
            }
            // installedApps_ is replaced before takeScannedStates(), which clears entries by this
            // new list.
            installedApps_ = std::move(scan->apps);
            emit installedAppsChanged();
            takeScannedStates(*scan);
            // With nothing selected, the first application is chosen; otherwise the selected one
            // is selected again, which reads its overrides afresh.
            if (!selectedPerAppBundleID_ && !installedApps_.empty()) {
                selectPerApp(installedApps_.front());
            } else if (selectedPerAppBundleID_) {
                // A selected application that is gone stays selected with what was read of it.
                if (const auto* selected = installedApp(*selectedPerAppBundleID_)) {
                    selectPerApp(*selected);
                }
            }
            if (showToastOnComplete) {
                report(scanSummary(), false);
            }
        });
}

// What the scan found of every installed application replaces what was known of it before: an
// override removed since counts as none, a failure gone is forgotten, a file that cannot be read
// now is unknown. Only applications no longer installed keep what was read of them.
void PerAppViewModel::takeScannedStates(InstalledAppsScan& scan) {
    // Because every installed application is cleared first, one that is absent from scan.overrides
    // ends with no state at all.
    for (const auto& app : installedApps_) {
        perAppStates_.erase(app.bundleIdentifier);
        perAppReadFailures_.erase(app.bundleIdentifier);
    }
    for (auto& [bundleIdentifier, state] : scan.overrides) {
        perAppStates_.insert_or_assign(bundleIdentifier, std::move(state));
    }
    // Applied after the overrides, so an application found in both ends with only its failure.
    for (auto& [bundleIdentifier, failure] : scan.readFailures) {
        perAppStates_.erase(bundleIdentifier);
        perAppReadFailures_.insert_or_assign(bundleIdentifier, std::move(failure));
    }
    emit perAppStatesChanged();
}

void PerAppViewModel::readAppsTheScanCouldNotRead(const PerAppDefaultsExecuting& executor,
                                                  InstalledAppsScan& scan) {
    // The fast scan reads preference files itself and leaves protected containers alone. Read
    // through the executor they open where Full Disk Access is granted; where it is not, they
    // stay unknown with the read's reason. A file the scan found and could not read is read the
    // same way, so that the list says what the inspector says once the application is chosen.
    for (const InstalledMacApp& app : scan.apps) {
        // An application whose protected container the scan already read needs no second read.
        const bool protectedAndUnread =
            app.requiresFullDiskAccess() && !scan.overrides.contains(app.bundleIdentifier);
        if (!protectedAndUnread && !scan.unreadFiles.contains(app.bundleIdentifier)) {
            continue;
        }
        // readOverrides() turns a DefaultsExecutorError into a failure. Any other exception
        // escapes and fails the whole job, and the completion then returns without storing
        // anything.
        Reading reading = readOverrides(executor, app.bundleIdentifier);
        if (reading.state) {
            scan.overrides.insert_or_assign(app.bundleIdentifier, std::move(*reading.state));
        } else if (reading.failure) {
            scan.readFailures.insert_or_assign(app.bundleIdentifier, std::move(*reading.failure));
        }
    }
}

std::string PerAppViewModel::scanSummary() const {
    const auto found = std::to_string(installedApps_.size());
    // The same counts as the page's Customized pill and its list: applications whose overrides
    // are not known are counted apart rather than among those without any.
    const auto withOverrides =
        std::to_string(PerAppCounts::customizedCount(installedApps_, perAppStates_));
    const auto unread =
        PerAppCounts::unreadCount(installedApps_, perAppStates_, perAppReadFailures_);
    std::string english =
        "✓ Found " + found + " installed apps (" + withOverrides + " with active overrides";
    std::string turkish =
        "✓ " + found + " kurulu uygulama tarandı (" + withOverrides + " uygulamada özel ayar var";
    // With 120 apps, 7 with overrides and 2 unread, the result is "✓ Found 120 installed apps (7
    // with active overrides, 2 not read)."; with none unread, the last clause is left out.
    if (unread > 0) {
        english += ", " + std::to_string(unread) + " not read";
        turkish += ", " + std::to_string(unread) + " uygulama okunamadı";
    }
    // Both languages are built in full and handed to session_.text().
    return session_.text(english + ").", turkish + ").");
}

const InstalledMacApp* PerAppViewModel::installedApp(const std::string& bundleIdentifier) const {
    // The pointer points into installedApps_ and stays valid only until that vector is next
    // replaced.
    for (const auto& app : installedApps_) {
        if (app.bundleIdentifier == bundleIdentifier) {
            return &app;
        }
    }
    return nullptr;
}

PerAppViewModel::Reading PerAppViewModel::readOverrides(const PerAppDefaultsExecuting& executor,
                                                        const std::string& bundleIdentifier) {
    // Only a DefaultsExecutorError becomes a failure; any other exception passes on to the caller.
    try {
        return {executor.readState(bundleIdentifier), std::nullopt};
    } catch (const DefaultsExecutorError& error) {
        return {std::nullopt, error};
    }
}

// An application whose preferences were not read has unknown overrides, never the ones an
// earlier read found nor none at all.
void PerAppViewModel::storeReading(const std::string& bundleIdentifier, Reading reading) {
    // State and failure exclude each other for each application. A Reading with neither, such as a
    // default one that was never filled, changes nothing and emits nothing.
    if (reading.state) {
        perAppReadFailures_.erase(bundleIdentifier);
        perAppStates_[bundleIdentifier] = std::move(*reading.state);
    } else if (reading.failure) {
        perAppStates_.erase(bundleIdentifier);
        perAppReadFailures_.insert_or_assign(bundleIdentifier, std::move(*reading.failure));
    } else {
        return;
    }
    emit perAppStatesChanged();
}

void PerAppViewModel::selectPerApp(const InstalledMacApp& app) {
    // A line about what another application is does not stand above this one.
    if (statusDescribesApp_ && *statusDescribesApp_ != app.bundleIdentifier) {
        setStatus(std::nullopt);
    }
    selectedPerAppBundleID_ = app.bundleIdentifier;
    emit selectedPerAppBundleIDChanged();
    // The completion stores the reading by the bundle identifier it captured, so a read that
    // finishes after another application was selected still lands on its own application.
    auto reading = std::make_shared<Reading>();
    session_.runOffGuiThread(
        [executor = session_.dependencies().perAppExecutor, bundleIdentifier = app.bundleIdentifier,
         reading] { *reading = readOverrides(*executor, bundleIdentifier); },
        [this, bundleIdentifier = app.bundleIdentifier, reading](std::exception_ptr error) {
            if (!error) {
                storeReading(bundleIdentifier, std::move(*reading));
            }
        });
}

// --- Per-application writes ----------------------------------------------------------------------

void PerAppViewModel::runPerAppWrite(const InstalledMacApp& app,
                                     std::vector<PerAppOverrideKey> keys,
                                     std::function<void(const PerAppDefaultsExecuting&)> write,
                                     std::string message, std::string logLine) {
    try {
        // Keys that a catalog tweak owns are refused before anything runs, and the refusal is
        // reported as an error.
        PerAppOverrideService::refuseCatalogTweakKeys(app.bundleIdentifier, keys);
    } catch (const PerAppCatalogTweakError& refusal) {
        report(refusal.errorDescription(session_.language()), true);
        return;
    }
    auto reading = std::make_shared<Reading>();
    session_.runUnderFlag(
        isBusyPerApp_, [this] { emit isBusyPerAppChanged(); },
        [executor = session_.dependencies().perAppExecutor, write = std::move(write),
         bundleIdentifier = app.bundleIdentifier, reading] {
            try {
                // write runs in the background job with the executor taken from the session's
                // dependencies.
                write(*executor);
            } catch (...) {
                // A reset stops at its first failure after some keys went: show what is there.
                *reading = readOverrides(*executor, bundleIdentifier);
                throw;
            }
            *reading = readOverrides(*executor, bundleIdentifier);
        },
        [this, app, reading, message = std::move(message),
         logLine = std::move(logLine)](std::exception_ptr error) {
            // Copied out because storeReading() takes the reading by move.
            const std::optional<DefaultsExecutorError> readFailure = reading->failure;
            // The read-back is stored whether or not the write failed, so the page shows what the
            // application holds even after a partial reset.
            storeReading(app.bundleIdentifier, std::move(*reading));
            if (error) {
                handlePerAppError(error, app);
                return;
            }
            // Logged only once the write has succeeded, even when its read-back then failed.
            session_.logLater(pelm::PelmLogLevel::info, "per-app", logLine);
            if (readFailure) {
                // Written, but what the application now holds is not known: no success line
                // that would vouch for it.
                report(session_.text("The change to '" + app.displayName +
                                         "' was written, but its overrides could not be read "
                                         "back: ",
                                     "'" + app.displayName +
                                         "' değişikliği yazıldı, ancak özel ayarları geri "
                                         "okunamadı: ") +
                           unreadReasonText(*readFailure, session_.language()),
                       true);
                return;
            }
            report(message, false);
        });
}

void PerAppViewModel::setPerAppLanguage(const std::optional<std::string>& code,
                                        const InstalledMacApp& app) {
    const auto& name = app.displayName;
    // A missing code removes the language override; the log line then says default.
    auto message =
        code ? session_.text("✓ Set '" + name + "' display language to '" + *code +
                                 "' — reopen app to apply.",
                             "✓ '" + name + "' dili '" + *code +
                                 "' olarak ayarlandı — uygulamayı yeniden açın.")
             : session_.text("✓ Restored '" + name + "' language to macOS System Default.",
                             "✓ '" + name + "' dili macOS Sistem Varsayılanına döndürüldü.");
    runPerAppWrite(
        app, {PerAppOverrideKey::appleLanguages},
        [code, bundleIdentifier = app.bundleIdentifier](const PerAppDefaultsExecuting& executor) {
            executor.setLanguage(code, bundleIdentifier);
        },
        std::move(message),
        "Per-app language " + app.bundleIdentifier + " -> " + code.value_or("default"));
}

void PerAppViewModel::setPerAppBoolOverride(std::optional<bool> value, PerAppOverrideKey key,
                                            const InstalledMacApp& app) {
    // Three texts: the system default when there is no value, otherwise TRUE or FALSE.
    const auto valueText = !value   ? session_.text("System Default", "Sistem Varsayılanı")
                           : *value ? std::string("TRUE")
                                    : std::string("FALSE");
    const std::string keyName(rawValue(key));
    const auto& name = app.displayName;
    auto message =
        session_.text("✓ Updated '" + name + "' (" + keyName + " → " + valueText + ").",
                      "✓ '" + name + "' güncellendi (" + keyName + " → " + valueText + ").");
    runPerAppWrite(
        app, {key},
        [value, key,
         bundleIdentifier = app.bundleIdentifier](const PerAppDefaultsExecuting& executor) {
            executor.setBoolOverride(value, key, bundleIdentifier);
        },
        std::move(message),
        "Per-app override " + app.bundleIdentifier + " " + keyName + " -> " + valueText);
}

void PerAppViewModel::resetAllPerAppOverrides(const InstalledMacApp& app) {
    auto message = session_.text(
        "✓ Reset all custom overrides for '" + app.displayName + "' back to macOS defaults.",
        "✓ '" + app.displayName + "' için tüm özel ayarlar varsayılana sıfırlandı.");
    const auto& allKeys = allPerAppOverrideKeys();
    // Every override key goes through the catalog check, since a reset touches all of them.
    runPerAppWrite(
        app, {allKeys.begin(), allKeys.end()},
        [bundleIdentifier = app.bundleIdentifier](const PerAppDefaultsExecuting& executor) {
            executor.resetAllOverrides(bundleIdentifier);
        },
        std::move(message), "Reset all per-app overrides for " + app.bundleIdentifier);
}

void PerAppViewModel::launchApp(const InstalledMacApp& app) {
    // Only the application's URL is captured for the workspace call.
    session_.launch([application = app.appURL](StudioWorkspace& workspace) {
        workspace.openApplication(application);
    });
}

void PerAppViewModel::handlePerAppError(std::exception_ptr error, const InstalledMacApp& app) {
    try {
        std::rethrow_exception(error);
    } catch (const DefaultsExecutorError& failure) {
        // A permission refusal is recorded with the Full Disk Access view model and reported as
        // guidance rather than as an error.
        if (failure.errorCase() == DefaultsExecutorError::Case::containerPermissionDenied) {
            fullDiskAccess_.recordBlocked(failure.domain(), failure.domain());
            report(session_.text("'" + app.displayName +
                                     "' is protected by macOS — grant Full Disk Access above to "
                                     "modify it.",
                                 "'" + app.displayName +
                                     "' macOS tarafından korunuyor — değiştirmek için yukarıdan "
                                     "Tam Disk Erişimi verin."),
                   false);
            // Set after report(), because its setStatus() clears this; selecting another
            // application then removes the line.
            statusDescribesApp_ = app.bundleIdentifier;
            return;
        }
        report(failure.errorDescription(session_.language()), true);
    } catch (...) {
        // Any other exception reaches only a toast, and the status line is left as it was.
        session_.showToast(session_.errorDescription(std::current_exception()), true);
    }
}

// --- Published forms -----------------------------------------------------------------------------

QVariantList PerAppViewModel::installedAppsForView() const {
    QVariantList apps;
    for (const auto& app : installedApps_) {
        // Each map carries only these three fields, with the URL as a string.
        apps.append(QVariantMap{{"bundleIdentifier", qText(app.bundleIdentifier)},
                                {"displayName", qText(app.displayName)},
                                {"appURL", qText(app.appURL.string())}});
    }
    return apps;
}

QString PerAppViewModel::selectedPerAppBundleIDText() const {
    return qTextOrEmpty(selectedPerAppBundleID_);
}

QVariantMap PerAppViewModel::perAppStatesForView() const {
    // A field is added only for an override that is set, so an unset one is left out rather than
    // stored as null. Read failures are not included here, while states kept for applications that
    // are no longer installed still are.
    QVariantMap states;
    for (const auto& [bundleIdentifier, state] : perAppStates_) {
        QVariantMap fields;
        if (state.languageCode) {
            fields.insert("languageCode", qText(*state.languageCode));
        }
        if (state.pressAndHoldEnabled) {
            fields.insert("pressAndHoldEnabled", *state.pressAndHoldEnabled);
        }
        if (state.appNapDisabled) {
            fields.insert("appNapDisabled", *state.appNapDisabled);
        }
        if (state.quitAlwaysKeepsWindows) {
            fields.insert("quitAlwaysKeepsWindows", *state.quitAlwaysKeepsWindows);
        }
        states.insert(qText(bundleIdentifier), fields);
    }
    return states;
}

QString PerAppViewModel::lastPerAppActionStatusText() const {
    // Empty text when there is no status.
    return qTextOrEmpty(lastPerAppActionStatus_);
}

}  // namespace dovrel
