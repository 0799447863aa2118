#pragma once

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/hotcorners/HotCorners.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace dovrel {

class HotCornersService;
class StudioSession;

// The hot corners as the Windows page's card shows them: the live assignments, one write at a
// time, and the last write's status. Like the per-application overrides they bypass the engine.
class HotCornersViewModel : public QObject {
    Q_OBJECT
    // Position raw value -> map of "action" (code) and "modifier" (mask); empty while the corners
    // are unknown.
    Q_PROPERTY(
        QVariantMap hotCornersState READ hotCornersStateForView NOTIFY hotCornersStateChanged)
    Q_PROPERTY(bool isBusyHotCorners READ isBusyHotCorners NOTIFY isBusyHotCornersChanged)
    Q_PROPERTY(
        QString lastHotCornerStatus READ lastHotCornerStatusText NOTIFY lastHotCornerStatusChanged)

  public:
    explicit HotCornersViewModel(StudioSession& session, QObject* parent = nullptr);

    // Meaningful only while hotCornersReadFailure() is empty.
    const HotCornersState& hotCornersState() const { return hotCornersState_; }
    // Why the corners are unknown: the last read of the Dock's preferences did not happen. It
    // changes with hotCornersState (hotCornersStateChanged).
    const std::optional<DefaultsExecutorError>& hotCornersReadFailure() const {
        return hotCornersReadFailure_;
    }
    bool isBusyHotCorners() const { return isBusyHotCorners_; }
    const std::optional<std::string>& lastHotCornerStatus() const { return lastHotCornerStatus_; }

    Q_INVOKABLE void refreshHotCorners(bool showToastOnComplete);
    void updateHotCorner(HotCornerPosition position, HotCornerAction action,
                         HotCornerModifier modifier);
    Q_INVOKABLE void clearAllHotCorners();

    QVariantMap hotCornersStateForView() const;
    QString lastHotCornerStatusText() const;

  signals:
    void hotCornersStateChanged();
    void isBusyHotCornersChanged();
    void lastHotCornerStatusChanged();

  private:
    // What one read of the corners learned: the state, or why it was not read.
    struct Reading {
        HotCornersState state;
        std::optional<DefaultsExecutorError> failure;
    };
    // Reads the corners again without throwing (off the GUI thread).
    static void readInto(const HotCornersService& service, Reading& reading);
    void storeReading(const Reading& reading);
    void runHotCornerWrite(std::function<HotCornersState(const HotCornersService&)> write,
                           std::string message, std::string logLine);
    // A status line that is also shown as a toast.
    void report(const std::string& message);

    StudioSession& session_;
    HotCornersState hotCornersState_;
    std::optional<DefaultsExecutorError> hotCornersReadFailure_;
    bool isBusyHotCorners_ = false;
    std::optional<std::string> lastHotCornerStatus_;
};

}  // namespace dovrel
