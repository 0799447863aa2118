#pragma once

#include "dovrel/core/models/Iso8601Date.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <string>

namespace dovrel {

class StudioSession;
class SystemDefaultsExecutor;

// The Dock card's tools beside the catalog (spacers, the recents stack, Launchpad's layout) and
// the lock-screen message as the system holds it, with the Terminal its commands are pasted in.
class DockExtrasViewModel : public QObject {
    Q_OBJECT
    // Empty while no status is shown / no message is set.
    Q_PROPERTY(QString lastDockActionStatus READ lastDockActionStatusText NOTIFY
                   lastDockActionStatusChanged)
    Q_PROPERTY(QString currentLoginWindowText READ currentLoginWindowTextForView NOTIFY
                   currentLoginWindowTextChanged)
    Q_PROPERTY(bool isReadingLoginWindowText READ isReadingLoginWindowText NOTIFY
                   isReadingLoginWindowTextChanged)
    // ISO-8601 text, empty before the first read.
    Q_PROPERTY(QString lastLoginWindowCheckDate READ lastLoginWindowCheckDateText NOTIFY
                   lastLoginWindowCheckDateChanged)

  public:
    explicit DockExtrasViewModel(StudioSession& session, QObject* parent = nullptr);

    const std::optional<std::string>& lastDockActionStatus() const { return lastDockActionStatus_; }
    const std::optional<std::string>& currentLoginWindowText() const {
        return currentLoginWindowText_;
    }
    bool isReadingLoginWindowText() const { return isReadingLoginWindowText_; }
    const std::optional<Timestamp>& lastLoginWindowCheckDate() const {
        return lastLoginWindowCheckDate_;
    }

    // Refused, silently, while another guarded operation runs; each counts as busy.
    Q_INVOKABLE void addDockSpacer(bool small);
    Q_INVOKABLE void addDockRecentsStack();
    Q_INVOKABLE void resetLaunchpadLayout();
    // One read at a time; a failed read counts as no message.
    Q_INVOKABLE void refreshLoginWindowText(bool showToastOnComplete);
    Q_INVOKABLE void openTerminalApp();
    // The same; `finished` then learns on the GUI thread whether the Terminal started (a failure
    // is also an error toast).
    void openTerminalApp(std::function<void(bool started)> finished);

    QString lastDockActionStatusText() const;
    QString currentLoginWindowTextForView() const;
    QString lastLoginWindowCheckDateText() const;

  signals:
    void lastDockActionStatusChanged();
    void currentLoginWindowTextChanged();
    void isReadingLoginWindowTextChanged();
    void lastLoginWindowCheckDateChanged();

  private:
    void runDockExtra(std::function<void(const SystemDefaultsExecutor&)> extra,
                      std::string statusEN, std::string statusTR, std::string logLine);

    StudioSession& session_;
    std::optional<std::string> lastDockActionStatus_;
    std::optional<std::string> currentLoginWindowText_;
    bool isReadingLoginWindowText_ = false;
    std::optional<Timestamp> lastLoginWindowCheckDate_;
};

}  // namespace dovrel
