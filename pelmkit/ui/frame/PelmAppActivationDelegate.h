#pragma once

#include "pelmkit/ui/frame/PelmApplicationDelegate.h"

#include <QObject>

#include <chrono>
#include <memory>

namespace pelm {

class PelmAppLogger;

// A ready-made delegate for the suite's smaller applications: one launch line in the
// application's log, its main window brought to the front shortly after launch, and a reopen
// (the application started again) that brings a window forward or, with none visible, asks the
// host to open its main window (`reopenStudioWindow`, the in-process notification
// "com.fennimor.reopenStudioWindow").
class PelmAppActivationDelegate : public QObject, public PelmApplicationDelegate {
    Q_OBJECT

  public:
    static constexpr char reopenStudioWindowName[] = "com.fennimor.reopenStudioWindow";
    static constexpr std::chrono::milliseconds launchFrontDelay{100};

    // Without a logger: the application's shared log, under its name.
    explicit PelmAppActivationDelegate(std::shared_ptr<PelmAppLogger> logger = {},
                                       QObject* parent = nullptr);

    void applicationDidFinishLaunching() override;
    // Always true.
    bool applicationShouldHandleReopen(bool hasVisibleWindows) override;

    // The first top-level window that can be a main window (no panel, tool or popup), restored
    // when minimized, made active and raised; nothing when there is none.
    static void bringStudioWindowToFront();

  signals:
    void reopenStudioWindow();

  private:
    std::shared_ptr<PelmAppLogger> logger_;
};

}  // namespace pelm
