// Per-application overrides and hot corners: both bypass the engine and write through their own
// services, so they leave no change record, baseline entry or pending restart.

#include "dovrel/app/viewmodels/FullDiskAccessViewModel.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"

namespace dovrel {

// --- The installed applications ------------------------------------------------------------------

void TweakStudioViewModel::loadInstalledAppsForPerAppOverrides(bool showToastOnComplete) {
    // The scan result lives behind a shared pointer. The worker lambda fills it off the GUI
    // thread, and the completion lambda reads it afterwards through its own copy of the same
    // pointer. The worker therefore never touches the view model's members.
    auto scan = std::make_shared<InstalledAppsScan>();
    // The loading flag and its change signal are passed as member pointers. The same helper drives
    // isLoadingInstalledApps_ here, isBusyPerApp_ for per-app writes and isBusyHotCorners_ for
    // corner writes.
    runUnderFlag(
        &TweakStudioViewModel::isLoadingInstalledApps_,
        &TweakStudioViewModel::isLoadingInstalledAppsChanged,
        [scanApps = session_->dependencies().scanInstalledApps, scan] { *scan = scanApps(); },
        [this, scan, showToastOnComplete](std::exception_ptr error) {
            // On error the previous app list and stored states stay exactly as they were, and no
            // toast appears even when one was asked for.
            if (error) {
                return;  // the scan skips whatever it cannot read; nothing else can fail
            }
            installedApps_ = std::move(scan->apps);
            emit installedAppsChanged();
            // Scanned overrides are merged into perAppStates_ and do not replace it. An app whose
            // state was stored by an earlier selection but is absent from scan->overrides keeps
            // its old entry.
            for (auto& [bundleIdentifier, state] : scan->overrides) {
                perAppStates_[bundleIdentifier] = std::move(state);
            }
            emit perAppStatesChanged();
            // With nothing selected, the first scanned app is picked, which also starts a read of
            // its state. With a selection that still exists, it is selected again so its state is
            // reread. With an empty scan and no selection, nothing is selected.
            if (!selectedPerAppBundleID_ && !installedApps_.empty()) {
                selectPerApp(installedApps_.front());
            } else if (selectedPerAppBundleID_) {
                // A selected application that is gone stays selected with what was read of it.
                if (const auto* selected = installedApp(qText(*selectedPerAppBundleID_))) {
                    // installedApp points into the installedApps_ vector that was just replaced.
                    // selectPerApp copies the bundle identifier out of it at once.
                    selectPerApp(*selected);
                }
            }
            if (showToastOnComplete) {
                // For example, 42 scanned apps with 3 entries in the scan's override map give
                // "Found 42 installed apps (3 with active overrides)". The second count comes from
                // the scan, not from perAppStates_, so states kept from earlier selections are not
                // counted.
                const auto found = std::to_string(installedApps_.size());
                const auto overridden = std::to_string(scan->overrides.size());
                // The last argument of report is false on every success path in this file and true
                // only for an executor error description.
                report(&TweakStudioViewModel::lastPerAppActionStatus_,
                       &TweakStudioViewModel::lastPerAppActionStatusChanged,
                       text("✓ Found " + found + " installed apps (" + overridden +
                                " with active overrides).",
                            "✓ " + found + " kurulu uygulama tarandı (" + overridden +
                                " uygulamada özel ayar var)."),
                       false);
            }
        });
}

// Linear search by exact bundle identifier. The returned pointer points into installedApps_ and is
// only good until the next scan replaces that vector, so callers use it straight away. A null
// result makes each QString entry point below do nothing.
const InstalledMacApp* TweakStudioViewModel::installedApp(const QString& bundleIdentifier) const {
    const auto wanted = stdText(bundleIdentifier);
    for (const auto& app : installedApps_) {
        if (app.bundleIdentifier == wanted) {
            return &app;
        }
    }
    return nullptr;
}

// Storing by bundle identifier keeps one entry per app, overwriting any earlier one. The signal is
// emitted even when the new state equals the old.
void TweakStudioViewModel::storePerAppState(PerAppOverrideState state) {
    perAppStates_[state.bundleIdentifier] = std::move(state);
    emit perAppStatesChanged();
}

// The selection changes at once, before the read finishes. The state read later is stored under
// this app's identifier even if another app was selected meanwhile. A failed read leaves any
// earlier state in place.
void TweakStudioViewModel::selectPerApp(const InstalledMacApp& app) {
    selectedPerAppBundleID_ = app.bundleIdentifier;
    emit selectedPerAppBundleIDChanged();
    auto state = std::make_shared<PerAppOverrideState>();
    session_->runOffGuiThread([executor = session_->dependencies().perAppExecutor,
                               bundleIdentifier = app.bundleIdentifier,
                               state] { *state = executor->readState(bundleIdentifier); },
                              [this, state](std::exception_ptr error) {
                                  if (!error) {
                                      storePerAppState(std::move(*state));
                                  }
                              });
}

// QML entry point. An identifier not found in the last scan is ignored.
void TweakStudioViewModel::selectPerApp(const QString& bundleIdentifier) {
    if (const auto* app = installedApp(bundleIdentifier)) {
        selectPerApp(*app);
    }
}

// --- Per-application writes ----------------------------------------------------------------------

void TweakStudioViewModel::runPerAppWrite(const InstalledMacApp& app,
                                          std::function<void(const PerAppDefaultsExecuting&)> write,
                                          std::function<std::string()> message,
                                          std::string logLine) {
    // Every per-app write has the same shape: run the executor call, then read the app's state
    // back. The stored state then shows what is actually on disk rather than what was requested.
    auto state = std::make_shared<PerAppOverrideState>();
    runUnderFlag(
        &TweakStudioViewModel::isBusyPerApp_, &TweakStudioViewModel::isBusyPerAppChanged,
        [executor = session_->dependencies().perAppExecutor, write = std::move(write),
         bundleIdentifier = app.bundleIdentifier, state] {
            try {
                write(*executor);
            } catch (...) {
                // A reset stops at its first failure after some keys went: show what is there.
                *state = executor->readState(bundleIdentifier);
                // Rethrowing after the read-back hands the completion the original failure while
                // `state` already holds the partial result.
                throw;
            }
            *state = executor->readState(bundleIdentifier);
        },
        [this, app, state, message = std::move(message),
         logLine = std::move(logLine)](std::exception_ptr error) {
            // The state is stored before the error check, so the view shows a partial write even
            // when the completion reports a failure.
            storePerAppState(std::move(*state));
            if (error) {
                handlePerAppError(error, app);
                return;
            }
            // Only successful writes are logged. The caller builds the log line and message before
            // the write starts.
            session_->logLater(pelm::PelmLogLevel::info, "per-app", logLine);
            report(&TweakStudioViewModel::lastPerAppActionStatus_,
                   &TweakStudioViewModel::lastPerAppActionStatusChanged, message(), false);
        });
}

void TweakStudioViewModel::setPerAppLanguage(const std::optional<std::string>& code,
                                             const InstalledMacApp& app) {
    const auto& name = app.displayName;
    // A missing code means going back to the system default. For example, code "de" for an app
    // named "Foo" gives "✓ Set 'Foo' display language to 'de' — reopen app to apply."
    const auto message = code
                             ? text("✓ Set '" + name + "' display language to '" + *code +
                                        "' — reopen app to apply.",
                                    "✓ '" + name + "' dili '" + *code +
                                        "' olarak ayarlandı — uygulamayı yeniden açın.")
                             : text("✓ Restored '" + name + "' language to macOS System Default.",
                                    "✓ '" + name + "' dili macOS Sistem Varsayılanına döndürüldü.");
    // The message is fixed before the write runs. The lambda only returns it, and runPerAppWrite
    // calls it only after a successful write.
    runPerAppWrite(
        app,
        [code, bundleIdentifier = app.bundleIdentifier](const PerAppDefaultsExecuting& executor) {
            executor.setLanguage(code, bundleIdentifier);
        },
        [message] { return message; },
        "Per-app language " + app.bundleIdentifier + " -> " + code.value_or("default"));
}

void TweakStudioViewModel::setPerAppBoolOverride(std::optional<bool> value, PerAppOverrideKey key,
                                                 const InstalledMacApp& app) {
    // There are three cases: nullopt gives the localized "System Default", true gives "TRUE" and
    // false gives "FALSE". Only the nullopt label depends on the language, so the log line can
    // carry the Turkish label.
    const auto valueText = !value   ? text("System Default", "Sistem Varsayılanı")
                           : *value ? std::string("TRUE")
                                    : std::string("FALSE");
    // The key's raw value is used unchanged in both the visible message and the log line.
    const std::string keyName(rawValue(key));
    const auto& name = app.displayName;
    const auto message =
        text("✓ Updated '" + name + "' (" + keyName + " → " + valueText + ").",
             "✓ '" + name + "' güncellendi (" + keyName + " → " + valueText + ").");
    runPerAppWrite(
        app,
        [value, key,
         bundleIdentifier = app.bundleIdentifier](const PerAppDefaultsExecuting& executor) {
            executor.setBoolOverride(value, key, bundleIdentifier);
        },
        [message] { return message; },
        "Per-app override " + app.bundleIdentifier + " " + keyName + " -> " + valueText);
}

void TweakStudioViewModel::resetAllPerAppOverrides(const InstalledMacApp& app) {
    const auto message =
        text("✓ Reset all custom overrides for '" + app.displayName + "' back to macOS defaults.",
             "✓ '" + app.displayName + "' için tüm özel ayarlar varsayılana sıfırlandı.");
    // A reset may fail partway. The catch in runPerAppWrite then reads back whichever keys remain.
    runPerAppWrite(
        app,
        [bundleIdentifier = app.bundleIdentifier](const PerAppDefaultsExecuting& executor) {
            executor.resetAllOverrides(bundleIdentifier);
        },
        [message] { return message; }, "Reset all per-app overrides for " + app.bundleIdentifier);
}

void TweakStudioViewModel::setPerAppLanguage(const QVariant& code,
                                             const QString& bundleIdentifier) {
    if (const auto* app = installedApp(bundleIdentifier)) {
        // A null or invalid QVariant clears the language. Any other value is converted to a
        // string, so an empty string is passed on as a code and does not reset.
        setPerAppLanguage(code.isNull() || !code.isValid()
                              ? std::nullopt
                              : std::optional<std::string>(stdText(code.toString())),
                          *app);
    }
}

void TweakStudioViewModel::setPerAppBoolOverride(const QVariant& value, const QString& key,
                                                 const QString& bundleIdentifier) {
    const auto* app = installedApp(bundleIdentifier);
    const auto parsedKey = perAppOverrideKeyFromRaw(stdText(key));
    // Both the app and the key must resolve. An unknown key string, or an app missing from the
    // last scan, returns without any status.
    if (!app || !parsedKey) {
        return;
    }
    // A null or invalid variant removes the override. Any other variant goes through
    // QVariant::toBool.
    setPerAppBoolOverride(
        value.isNull() || !value.isValid() ? std::nullopt : std::optional<bool>(value.toBool()),
        *parsedKey, *app);
}

void TweakStudioViewModel::resetAllPerAppOverrides(const QString& bundleIdentifier) {
    if (const auto* app = installedApp(bundleIdentifier)) {
        resetAllPerAppOverrides(*app);
    }
}

void TweakStudioViewModel::handlePerAppError(std::exception_ptr error, const InstalledMacApp& app) {
    try {
        // Rethrowing the stored exception pointer is how its concrete type is recovered, so the
        // catch clauses below can match it.
        std::rethrow_exception(error);
    } catch (const DefaultsExecutorError& failure) {
        // A container permission denial is the only case handled specially. The failing domain is
        // recorded as blocked with the Full Disk Access view model, and the status names the app
        // and points to the grant instead of showing the raw error text.
        if (failure.errorCase() == DefaultsExecutorError::Case::containerPermissionDenied) {
            fullDiskAccess_->recordBlocked({failure.domain()}, 1);
            report(&TweakStudioViewModel::lastPerAppActionStatus_,
                   &TweakStudioViewModel::lastPerAppActionStatusChanged,
                   text("'" + app.displayName +
                            "' is protected by macOS — grant Full Disk Access above to modify it.",
                        "'" + app.displayName +
                            "' macOS tarafından korunuyor — değiştirmek için yukarıdan Tam Disk "
                            "Erişimi verin."),
                   false);
            return;
        }
        // Any other executor error shows its own description in the session's language and is
        // flagged as a failure.
        report(&TweakStudioViewModel::lastPerAppActionStatus_,
               &TweakStudioViewModel::lastPerAppActionStatusChanged,
               failure.errorDescription(session_->language()), true);
    } catch (...) {
        // Anything that is not a DefaultsExecutorError goes to a toast, not the per-app status
        // line.
        showToast(session_->errorDescription(std::current_exception()), true);
    }
}

// --- Hot corners ---------------------------------------------------------------------------------

void TweakStudioViewModel::refreshHotCorners(bool showToastOnComplete) {
    auto state = std::make_shared<HotCornersState>();
    // Unlike the corner writes, a refresh sets no busy flag. A failed read leaves hotCornersState_
    // unchanged and shows nothing.
    session_->runOffGuiThread(
        [service = session_->dependencies().hotCorners, state] { *state = service->readState(); },
        [this, state, showToastOnComplete](std::exception_ptr error) {
            if (error) {
                return;
            }
            hotCornersState_ = *state;
            emit hotCornersStateChanged();
            if (!showToastOnComplete) {
                return;
            }
            // For example, two assigned corners give "(2/4 active)". The time is taken when the
            // completion runs, not when the read started.
            const auto active = std::to_string(state->activeCount());
            const auto time = session_->timeText(session_->dependencies().now());
            report(&TweakStudioViewModel::lastHotCornerStatus_,
                   &TweakStudioViewModel::lastHotCornerStatusChanged,
                   text("✓ Refreshed live Hot Corners (" + active + "/4 active) · " + time,
                        "✓ Canlı sıcak köşeler okundu (" + active + "/4 aktif) · " + time),
                   false);
        });
}

void TweakStudioViewModel::finishHotCornerWrite(const HotCornersState& state,
                                                std::exception_ptr error,
                                                const std::string& message,
                                                const std::string& logLine) {
    // Also after a failure: some keys may already be written, and the card shows what is.
    hotCornersState_ = state;
    emit hotCornersStateChanged();
    // Failures go to a toast and leave lastHotCornerStatus_ alone, so the status line keeps the
    // last success message.
    if (error) {
        showToast(session_->errorDescription(error), true);
        return;
    }
    session_->logLater(pelm::PelmLogLevel::info, "hot-corners", logLine);
    report(&TweakStudioViewModel::lastHotCornerStatus_,
           &TweakStudioViewModel::lastHotCornerStatusChanged, message, false);
}

void TweakStudioViewModel::updateHotCorner(HotCornerPosition position, HotCornerAction action,
                                           HotCornerModifier modifier) {
    const auto corner = text(titleEN(position), titleTR(position));
    const auto actionTitle = text(titleEN(action), titleTR(action));
    // The modifier badge is added only for an action that is not disabled and a modifier other
    // than none. A disabled corner never shows a modifier, even when one is passed.
    const auto suffix = !isDisabled(action) && modifier != HotCornerModifier::none
                            ? " (" + std::string(shortBadge(modifier)) + ")"
                            : std::string();
    const auto message =
        text("✓ Updated " + corner + " → " + actionTitle + suffix + " & refreshed Dock.",
             "✓ " + corner + " → " + actionTitle + suffix + " uygulandı ve Dock yenilendi.");
    // The log uses raw and CLI forms rather than localized titles, so it reads the same in either
    // language.
    const auto logLine = "Hot corner " + std::string(rawValue(position)) + " -> " +
                         std::string(cliSlug(action)) + " (" + std::string(cliSlug(modifier)) + ")";
    // The state starts as a copy of the current one. The worker then replaces it with setCorner's
    // returned state, or with a fresh read on failure.
    auto state = std::make_shared<HotCornersState>(hotCornersState_);
    runUnderFlag(
        &TweakStudioViewModel::isBusyHotCorners_, &TweakStudioViewModel::isBusyHotCornersChanged,
        [service = session_->dependencies().hotCorners, position, action, modifier, state] {
            try {
                *state = service->setCorner(position, action, modifier, true);
            } catch (...) {
                *state = service->readState();
                // The rethrow lets finishHotCornerWrite show the error while still publishing the
                // state read after the failure.
                throw;
            }
        },
        [this, state, message, logLine](std::exception_ptr error) {
            finishHotCornerWrite(*state, error, message, logLine);
        });
}

void TweakStudioViewModel::updateHotCorner(const QString& position, qint64 actionCode,
                                           qint64 modifierMask) {
    const auto parsedPosition = hotCornerPositionFromRaw(stdText(position));
    const auto action = hotCornerActionFromRaw(actionCode);
    const auto modifier = hotCornerModifierFromRaw(modifierMask);
    // All three raw inputs must parse. An unknown position, action code or modifier mask drops the
    // whole call without any message.
    if (parsedPosition && action && modifier) {
        updateHotCorner(*parsedPosition, *action, *modifier);
    }
}

void TweakStudioViewModel::clearAllHotCorners() {
    // Same pattern as a single corner update. clearAll returns the resulting state, and a failure
    // falls back to a fresh read.
    auto state = std::make_shared<HotCornersState>(hotCornersState_);
    runUnderFlag(
        &TweakStudioViewModel::isBusyHotCorners_, &TweakStudioViewModel::isBusyHotCornersChanged,
        [service = session_->dependencies().hotCorners, state] {
            try {
                *state = service->clearAll(true);
            } catch (...) {
                *state = service->readState();
                throw;
            }
        },
        [this, state](std::exception_ptr error) {
            finishHotCornerWrite(*state, error,
                                 text("✓ Disabled all 4 Hot Corners & refreshed Dock.",
                                      "✓ 4 sıcak köşenin tamamı kapatıldı ve Dock yenilendi."),
                                 "Cleared all 4 hot corners");
        });
}

// --- Published forms -----------------------------------------------------------------------------

QVariantList TweakStudioViewModel::installedAppsForView() const {
    QVariantList apps;
    for (const auto& app : installedApps_) {
        // Each app becomes a map of three strings, with appURL holding the path's string form.
        apps.append(QVariantMap{{"bundleIdentifier", qText(app.bundleIdentifier)},
                                {"displayName", qText(app.displayName)},
                                {"appURL", qText(app.appURL.string())}});
    }
    return apps;
}

QString TweakStudioViewModel::selectedPerAppBundleIDText() const {
    return qTextOrEmpty(selectedPerAppBundleID_);
}

QVariantMap TweakStudioViewModel::perAppStatesForView() const {
    QVariantMap states;
    for (const auto& [bundleIdentifier, state] : perAppStates_) {
        QVariantMap fields;
        // A field is present only when the state holds a value for it. An app with no values read
        // maps to an empty map, still keyed by its bundle identifier.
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

QString TweakStudioViewModel::lastPerAppActionStatusText() const {
    return qTextOrEmpty(lastPerAppActionStatus_);
}

QVariantMap TweakStudioViewModel::hotCornersStateForView() const {
    QVariantMap corners;
    // Every position gets an entry, even an unassigned one, keyed by its raw name. Action and
    // modifier are given as integer raw values, the same forms the QString/qint64 overload of
    // updateHotCorner parses back.
    for (const auto position : allHotCornerPositions()) {
        const auto& assignment = hotCornersState_[position];
        corners.insert(
            qText(rawValue(position)),
            QVariantMap{{"action", static_cast<qint64>(rawValue(assignment.action))},
                        {"modifier", static_cast<qint64>(rawValue(assignment.modifier))}});
    }
    return corners;
}

QString TweakStudioViewModel::lastHotCornerStatusText() const {
    return qTextOrEmpty(lastHotCornerStatus_);
}

}  // namespace dovrel
