#include "dovrel/app/viewmodels/HotCornersViewModel.h"

#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"

#include <memory>

namespace dovrel {

HotCornersViewModel::HotCornersViewModel(StudioSession& session, QObject* parent)
    : QObject(parent), session_(session) {}

void HotCornersViewModel::report(const std::string& message) {
    lastHotCornerStatus_ = message;
    emit lastHotCornerStatusChanged();
    session_.showToast(message, false);
}

void HotCornersViewModel::refreshHotCorners(bool showToastOnComplete) {
    auto state = std::make_shared<HotCornersState>();
    session_.runOffGuiThread(
        [service = session_.dependencies().hotCorners, state] { *state = service->readState(); },
        [this, state, showToastOnComplete](std::exception_ptr error) {
            if (error) {
                return;
            }
            hotCornersState_ = *state;
            emit hotCornersStateChanged();
            if (!showToastOnComplete) {
                return;
            }
            const auto active = std::to_string(state->activeCount());
            const auto time = session_.timeText(session_.now());
            report(
                session_.text("✓ Refreshed live Hot Corners (" + active + "/4 active) · " + time,
                              "✓ Canlı sıcak köşeler okundu (" + active + "/4 aktif) · " + time));
        });
}

void HotCornersViewModel::finishHotCornerWrite(const HotCornersState& state,
                                               std::exception_ptr error, const std::string& message,
                                               const std::string& logLine) {
    // Also after a failure: some keys may already be written, and the card shows what is.
    hotCornersState_ = state;
    emit hotCornersStateChanged();
    if (error) {
        session_.showToast(session_.errorDescription(error), true);
        return;
    }
    session_.logLater(pelm::PelmLogLevel::info, "hot-corners", logLine);
    report(message);
}

void HotCornersViewModel::updateHotCorner(HotCornerPosition position, HotCornerAction action,
                                          HotCornerModifier modifier) {
    const auto corner = session_.text(titleEN(position), titleTR(position));
    const auto actionTitle = session_.text(titleEN(action), titleTR(action));
    const auto suffix = !isDisabled(action) && modifier != HotCornerModifier::none
                            ? " (" + std::string(shortBadge(modifier)) + ")"
                            : std::string();
    const auto message = session_.text(
        "✓ Updated " + corner + " → " + actionTitle + suffix + " & refreshed Dock.",
        "✓ " + corner + " → " + actionTitle + suffix + " uygulandı ve Dock yenilendi.");
    const auto logLine = "Hot corner " + std::string(rawValue(position)) + " -> " +
                         std::string(cliSlug(action)) + " (" + std::string(cliSlug(modifier)) + ")";
    auto state = std::make_shared<HotCornersState>(hotCornersState_);
    session_.runUnderFlag(
        isBusyHotCorners_, [this] { emit isBusyHotCornersChanged(); },
        [service = session_.dependencies().hotCorners, position, action, modifier, state] {
            try {
                *state = service->setCorner(position, action, modifier, true);
            } catch (...) {
                *state = service->readState();
                throw;
            }
        },
        [this, state, message, logLine](std::exception_ptr error) {
            finishHotCornerWrite(*state, error, message, logLine);
        });
}

void HotCornersViewModel::clearAllHotCorners() {
    auto state = std::make_shared<HotCornersState>(hotCornersState_);
    session_.runUnderFlag(
        isBusyHotCorners_, [this] { emit isBusyHotCornersChanged(); },
        [service = session_.dependencies().hotCorners, state] {
            try {
                *state = service->clearAll(true);
            } catch (...) {
                *state = service->readState();
                throw;
            }
        },
        [this, state](std::exception_ptr error) {
            finishHotCornerWrite(*state, error,
                                 session_.text("✓ Disabled all 4 Hot Corners & refreshed Dock.",
                                               "✓ 4 sıcak köşenin tamamı kapatıldı ve Dock "
                                               "yenilendi."),
                                 "Cleared all 4 hot corners");
        });
}

QVariantMap HotCornersViewModel::hotCornersStateForView() const {
    QVariantMap corners;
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
