#pragma once

#include "dovrel/core/hotcorners/HotCorners.h"

#include <QObject>
#include <QString>
#include <QVariantMap>

#include <exception>
#include <optional>
#include <string>

namespace dovrel {

class StudioSession;

// The hot corners as the Windows page's card shows them: the live assignments, one write at a
// time, and the last write's status. Like the per-application overrides they bypass the engine.
class HotCornersViewModel : public QObject {
    Q_OBJECT
    // Position raw value -> map of "action" (code) and "modifier" (mask).
    Q_PROPERTY(
        QVariantMap hotCornersState READ hotCornersStateForView NOTIFY hotCornersStateChanged)
    Q_PROPERTY(bool isBusyHotCorners READ isBusyHotCorners NOTIFY isBusyHotCornersChanged)
    Q_PROPERTY(
        QString lastHotCornerStatus READ lastHotCornerStatusText NOTIFY lastHotCornerStatusChanged)

  public:
    explicit HotCornersViewModel(StudioSession& session, QObject* parent = nullptr);

    const HotCornersState& hotCornersState() const { return hotCornersState_; }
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
    void finishHotCornerWrite(const HotCornersState& state, std::exception_ptr error,
                              const std::string& message, const std::string& logLine);
    // A status line that is also shown as a toast.
    void report(const std::string& message);

    StudioSession& session_;
    HotCornersState hotCornersState_;
    bool isBusyHotCorners_ = false;
    std::optional<std::string> lastHotCornerStatus_;
};

}  // namespace dovrel
