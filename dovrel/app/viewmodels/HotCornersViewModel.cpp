/*
 * Reads and writes the hot corners through HotCornersService as background work. It keeps the last
 * good state next to the last read failure. A read fills a shared Reading through readInto, which
 * catches executor errors, and storeReading publishes it on the GUI thread. A write goes through
 * runHotCornerWrite under the isBusyHotCorners_ flag; it returns the new state, or re-reads the
 * corners when it fails. updateHotCorner and clearAllHotCorners only build the messages in both
 * languages and the log lines around that helper.
 */
#include "dovrel/app/viewmodels/HotCornersViewModel.h"

#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/core/hotcorners/HotCornersService.h"

#include <memory>
#include <utility>

namespace dovrel {

HotCornersViewModel::HotCornersViewModel(StudioSession& session, QObject* parent)
    : QObject(parent), session_(session) {}

void HotCornersViewModel::report(const std::string& message) {
    lastHotCornerStatus_ = message;
    emit lastHotCornerStatusChanged();
    session_.showToast(message, false);
}

void HotCornersViewModel::readInto(const HotCornersService& service, Reading& reading) {
    try {
        reading.state = service.readState();
        // A successful read clears any earlier failure, so the card leaves the unknown state.
        reading.failure.reset();
    } catch (const DefaultsExecutorError& error) {
        // Only DefaultsExecutorError is captured here; any other exception still reaches the
        // caller.
        reading.failure = error;
    }
}

// A corner that was not read is shown as unknown with the reason, never as off.
void HotCornersViewModel::storeReading(const Reading& reading) {
    hotCornersReadFailure_ = reading.failure;
    // After a failure the previous state is kept but hidden, because the view returns an empty map
    // while a failure is set.
    if (!reading.failure) {
        hotCornersState_ = reading.state;
    }
    emit hotCornersStateChanged();
}

void HotCornersViewModel::refreshHotCorners(bool showToastOnComplete) {
    auto reading = std::make_shared<Reading>();
    session_.runOffGuiThread(
        [service = session_.dependencies().hotCorners, reading] { readInto(*service, *reading); },
        [this, reading, showToastOnComplete](std::exception_ptr error) {
            // This error is something other than a DefaultsExecutorError, since readInto catches
            // those; the card stays as it was and no toast appears.
            if (error) {
                return;
            }
            storeReading(*reading);
            if (!showToastOnComplete) {
                return;
            }
            // Only a refresh that asks for a toast reports a failed read; a silent refresh just
            // leaves the corners unknown.
            if (reading->failure) {
                session_.showToast(reading->failure->errorDescription(session_.language()), true);
                return;
            }
            // With activeCount() at 2 the message reads "(2/4 active)".
            const auto active = std::to_string(reading->state.activeCount());
            const auto time = session_.timeText(session_.now());
            report(
                session_.text("✓ Refreshed live Hot Corners (" + active + "/4 active) · " + time,
                              "✓ Canlı sıcak köşeler okundu (" + active + "/4 aktif) · " + time));
        });
}

void HotCornersViewModel::runHotCornerWrite(
    std::function<HotCornersState(const HotCornersService&)> write, std::string message,
    std::string logLine) {
    // Seeded with the current state and failure, so if the write and the re-read both fail,
    // storeReading still keeps the last known state.
    auto reading = std::make_shared<Reading>(Reading{hotCornersState_, hotCornersReadFailure_});
    session_.runUnderFlag(
        isBusyHotCorners_, [this] { emit isBusyHotCornersChanged(); },
        [service = session_.dependencies().hotCorners, write = std::move(write), reading] {
            try {
                // The write returns the state it left behind, so a successful write needs no
                // separate read.
                reading->state = write(*service);
                reading->failure.reset();
            } catch (...) {
                // Also after a failure: some keys may already be written, and the card shows
                // what is there, or that it could not be read.
                readInto(*service, *reading);
                // Rethrown so the completion reports the write's error, not the result of the
                // re-read.
                throw;
            }
        },
        [this, reading, message = std::move(message),
         logLine = std::move(logLine)](std::exception_ptr error) {
            // Stored before the error check, so a failed write still shows what the re-read found.
            storeReading(*reading);
            if (error) {
                session_.showToast(session_.errorDescription(error), true);
                return;
            }
            session_.logLater(pelm::PelmLogLevel::info, "hot-corners", logLine);
            report(message);
        });
}

void HotCornersViewModel::updateHotCorner(HotCornerPosition position, HotCornerAction action,
                                          HotCornerModifier modifier) {
    const auto corner = session_.text(titleEN(position), titleTR(position));
    const auto actionTitle = session_.text(titleEN(action), titleTR(action));
    // The modifier badge appears only when the action is enabled and a modifier is set.
    const auto suffix = !isDisabled(action) && modifier != HotCornerModifier::none
                            ? " (" + std::string(shortBadge(modifier)) + ")"
                            : std::string();
    auto message = session_.text(
        "✓ Updated " + corner + " → " + actionTitle + suffix + " & refreshed Dock.",
        "✓ " + corner + " → " + actionTitle + suffix + " uygulandı ve Dock yenilendi.");
    // The log uses the position's raw value and the CLI slugs, not the localized titles.
    auto logLine = "Hot corner " + std::string(rawValue(position)) + " -> " +
                   std::string(cliSlug(action)) + " (" + std::string(cliSlug(modifier)) + ")";
    runHotCornerWrite(
        [position, action, modifier](const HotCornersService& service) {
            return service.setCorner(position, action, modifier, true);
        },
        std::move(message), std::move(logLine));
}

void HotCornersViewModel::clearAllHotCorners() {
    runHotCornerWrite([](const HotCornersService& service) { return service.clearAll(true); },
                      session_.text("✓ Disabled all 4 Hot Corners & refreshed Dock.",
                                    "✓ 4 sıcak köşenin tamamı kapatıldı ve Dock yenilendi."),
                      "Cleared all 4 hot corners");
}

QVariantMap HotCornersViewModel::hotCornersStateForView() const {
    QVariantMap corners;
    // While the corners are unknown the map is empty, so a stale state is never shown as current.
    if (hotCornersReadFailure_) {
        return corners;
    }
    for (const auto position : allHotCornerPositions()) {
        const auto& assignment = hotCornersState_[position];
        corners.insert(
            qText(rawValue(position)),
            QVariantMap{{"action", static_cast<qint64>(rawValue(assignment.action))},
                        {"modifier", static_cast<qint64>(rawValue(assignment.modifier))}});
    }
    return corners;
}

QString HotCornersViewModel::lastHotCornerStatusText() const {
    return qTextOrEmpty(lastHotCornerStatus_);
}

}  // namespace dovrel
