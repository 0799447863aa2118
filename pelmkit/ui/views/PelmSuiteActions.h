#pragma once

#include "pelmkit/core/suite/PelmSuiteApp.h"
#include "pelmkit/core/suite/PelmSuiteCommandKind.h"
#include "pelmkit/core/suite/PelmSuiteCommandResult.h"

#include <QObject>

#include <functional>
#include <memory>

namespace pelm {

// What the suite views do to the sibling applications. The real one goes through the suite
// command bus; tests record the calls.
class PelmSuiteActions {
  public:
    virtual ~PelmSuiteActions() = default;
    // The sibling's command-line tool is found, or the application is installed.
    virtual bool isReachable(PelmSuiteApp app) = 0;
    virtual bool isInstalled(PelmSuiteApp app) = 0;
    // A headless command, waiting for its result (45-second time-out). Called off the GUI thread.
    virtual PelmSuiteCommandResult execute(PelmSuiteCommandKind kind, PelmSuiteApp source,
                                           PelmSuiteApp target) = 0;
    // A delivered command, launching the target when needed.
    virtual bool send(PelmSuiteCommandKind kind, PelmSuiteApp source, PelmSuiteApp target,
                      bool bringToFront) = 0;
    virtual bool launch(PelmSuiteApp app) = 0;

    // What views made from QML use: the suite command bus unless a host or test set another.
    static std::shared_ptr<PelmSuiteActions> defaultActions();
    static void setDefaultActions(std::shared_ptr<PelmSuiteActions> actions);
};

// Through PelmSuiteCommandBus::shared() and the suite's application table.
class PelmSuiteBusActions : public PelmSuiteActions {
  public:
    bool isReachable(PelmSuiteApp app) override;
    bool isInstalled(PelmSuiteApp app) override;
    PelmSuiteCommandResult execute(PelmSuiteCommandKind kind, PelmSuiteApp source,
                                   PelmSuiteApp target) override;
    bool send(PelmSuiteCommandKind kind, PelmSuiteApp source, PelmSuiteApp target,
              bool bringToFront) override;
    bool launch(PelmSuiteApp app) override;
};

// Runs a headless command on a pool thread and hands its result to `done` on the GUI thread,
// unless `receiver` is gone by then.
void executeInBackground(std::shared_ptr<PelmSuiteActions> actions, PelmSuiteCommandKind kind,
                         PelmSuiteApp source, PelmSuiteApp target, QObject* receiver,
                         std::function<void(const PelmSuiteCommandResult&)> done);

}  // namespace pelm
