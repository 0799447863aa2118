/*
 * Runs the Dock card's one-off actions through the shared StudioSession and publishes their
 * results to QML. Each Dock extra goes through runDockExtra: its work closure calls the Dock
 * executor, and the completion receives any exception as an exception_ptr. On success the
 * completion logs, stores a status in the session's language and toasts it; on failure it only
 * toasts the error. The lock-screen text is read under its own flag, and the text and check time
 * then go out through the change signals the properties name. The getters turn optional strings
 * into QString, which is empty when nothing is set.
 */
#include "dovrel/app/viewmodels/DockExtrasViewModel.h"

#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/core/engine/DockExtras.h"

#include <memory>
#include <utility>

namespace dovrel {

DockExtrasViewModel::DockExtrasViewModel(StudioSession& session, QObject* parent)
    : QObject(parent), session_(session) {}

void DockExtrasViewModel::runDockExtra(std::function<void(const SystemDefaultsExecutor&)> extra,
                                       std::string statusEN, std::string statusTR,
                                       std::string logLine) {
    session_.runBusyWork(
        StudioSession::BusyGuard::refuseWhileBusy,
        [executor = session_.dependencies().dockExecutor, extra = std::move(extra)] {
            extra(*executor);
        },
        [this, statusEN = std::move(statusEN), statusTR = std::move(statusTR),
         logLine = std::move(logLine)](std::exception_ptr error) {
            // A failed extra only shows the error; the status, the signal and the log stay as they
            // were.
            if (error) {
                session_.showToast(session_.errorDescription(error), true);
                return;
            }
            session_.logLater(pelm::PelmLogLevel::info, "dock", logLine);
            // The language is chosen when the work finishes, and the property and the toast use
            // this same text.
            lastDockActionStatus_ = session_.text(statusEN, statusTR);
            emit lastDockActionStatusChanged();
            session_.showToast(*lastDockActionStatus_, false);
        });
}

// small selects the slim or wide spacer, and the log records which: small=true gives "Added Dock
// spacer (small=true)".
void DockExtrasViewModel::addDockSpacer(bool small) {
    runDockExtra(
        [small](const SystemDefaultsExecutor& executor) {
            DockExtras::addDockSpacer(executor, small);
        },
        small ? "✓ Added slim Dock icon spacer (drag off Dock anytime to remove)."
              : "✓ Added wide Dock icon spacer (drag off Dock anytime to remove).",
        small ? "✓ Dock'a ince ikon ayıracı eklendi (kaldırmak için Dock'tan dışarı sürükleyin)."
              : "✓ Dock'a geniş ikon ayıracı eklendi (kaldırmak için Dock'tan dışarı sürükleyin).",
        std::string("Added Dock spacer (small=") + (small ? "true" : "false") + ")");
}

void DockExtrasViewModel::addDockRecentsStack() {
    runDockExtra(
        [](const SystemDefaultsExecutor& executor) { DockExtras::addDockRecentsStack(executor); },
        "✓ Added Recent Apps smart stack to Dock (right-click it in Dock to switch to "
        "Docs/Favorites).",
        "✓ Dock'a Son Kullanılanlar akıllı yığını eklendi (sağ tıklayıp Belgeler/Favoriler "
        "seçebilirsiniz).",
        "Added Dock Recent Apps smart stack");
}

void DockExtrasViewModel::resetLaunchpadLayout() {
    runDockExtra(
        [](const SystemDefaultsExecutor& executor) { DockExtras::resetLaunchpadLayout(executor); },
        "✓ Launchpad layout reset to factory order and Dock refreshed.",
        "✓ Launchpad simge düzeni fabrika sıralamasına sıfırlandı ve Dock yenilendi.",
        "Reset Launchpad icon layout and restarted Dock");
}

void DockExtrasViewModel::refreshLoginWindowText(bool showToastOnComplete) {
    // The result is shared so the work closure can write it and the completion can read it
    // afterwards; a plain value would be copied into each lambda on its own.
    auto message = std::make_shared<std::optional<std::string>>();
    // runUnderFlag drives isReadingLoginWindowText_ and calls the first lambda to announce each
    // change of the flag.
    session_.runUnderFlag(
        isReadingLoginWindowText_, [this] { emit isReadingLoginWindowTextChanged(); },
        [read = session_.dependencies().readLoginWindowText, message] { *message = read(); },
        [this, message, showToastOnComplete](std::exception_ptr error) {
            // A read that failed counts as no message.
            currentLoginWindowText_ = error ? std::nullopt : *message;
            emit currentLoginWindowTextChanged();
            // The check time is stamped even after a failed read, so the view shows when the last
            // attempt happened.
            lastLoginWindowCheckDate_ = session_.now();
            emit lastLoginWindowCheckDateChanged();
            // A silent refresh still publishes the text and the date and skips only the toast.
            if (!showToastOnComplete) {
                return;
            }
            const auto& current = currentLoginWindowText_;
            session_.showToast(
                current
                    ? session_.text("✓ Lock screen message is currently set: \"" + *current + "\"",
                                    "✓ Kilit ekranı mesajı aktif: \"" + *current + "\"")
                    : session_.text("✓ Checked — no Lock Screen message is currently set.",
                                    "✓ Kontrol edildi — şu an ayarlı kilit ekranı mesajı yok."),
                false);
        });
}

void DockExtrasViewModel::openTerminalApp() {
    // Passes an empty callback, which the completion checks before calling it.
    openTerminalApp({});
}

void DockExtrasViewModel::openTerminalApp(std::function<void(bool started)> finished) {
    // The completion toasts a failure and then reports started as "no error was raised".
    session_.runOffGuiThread(
        [workspace = session_.dependencies().workspace] { workspace->openTerminal(); },
        [this, finished = std::move(finished)](std::exception_ptr error) {
            if (error) {
                session_.showToast(session_.errorDescription(error), true);
            }
            if (finished) {
                finished(!error);
            }
        });
}

QString DockExtrasViewModel::lastDockActionStatusText() const {
    return qTextOrEmpty(lastDockActionStatus_);
}

QString DockExtrasViewModel::currentLoginWindowTextForView() const {
    return qTextOrEmpty(currentLoginWindowText_);
}

QString DockExtrasViewModel::lastLoginWindowCheckDateText() const {
    // Absent until the first read completes, which gives an empty QString.
    return lastLoginWindowCheckDate_ ? qText(iso8601Text(*lastLoginWindowCheckDate_)) : QString();
}

}  // namespace dovrel
