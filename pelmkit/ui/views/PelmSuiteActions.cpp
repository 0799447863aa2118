#include "pelmkit/ui/views/PelmSuiteActions.h"

#include "pelmkit/core/suite/PelmSuiteCommandBus.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThreadPool>

#include <mutex>

namespace pelm {

namespace {

std::mutex defaultLock;
std::shared_ptr<PelmSuiteActions> defaultOverride;

}  // namespace

std::shared_ptr<PelmSuiteActions> PelmSuiteActions::defaultActions() {
    const std::lock_guard lock(defaultLock);
    return defaultOverride ? defaultOverride : std::make_shared<PelmSuiteBusActions>();
}

void PelmSuiteActions::setDefaultActions(std::shared_ptr<PelmSuiteActions> actions) {
    const std::lock_guard lock(defaultLock);
    defaultOverride = std::move(actions);
}

bool PelmSuiteBusActions::isReachable(PelmSuiteApp app) {
    return isCLIAvailable(app) || pelm::isInstalled(app);
}

bool PelmSuiteBusActions::isInstalled(PelmSuiteApp app) {
    return pelm::isInstalled(app);
}

PelmSuiteCommandResult PelmSuiteBusActions::execute(PelmSuiteCommandKind kind, PelmSuiteApp source,
                                                    PelmSuiteApp target) {
    return PelmSuiteCommandBus::shared().execute(kind, source, target, std::nullopt, std::nullopt,
                                                 std::nullopt, false, false, {}, 45);
}

bool PelmSuiteBusActions::send(PelmSuiteCommandKind kind, PelmSuiteApp source, PelmSuiteApp target,
                               bool bringToFront) {
    return PelmSuiteCommandBus::shared().send(kind, source, target, std::nullopt, std::nullopt,
                                              std::nullopt, true, bringToFront);
}

bool PelmSuiteBusActions::launch(PelmSuiteApp app) {
    return pelm::launch(app);
}

void executeInBackground(std::shared_ptr<PelmSuiteActions> actions, PelmSuiteCommandKind kind,
                         PelmSuiteApp source, PelmSuiteApp target, QObject* receiver,
                         std::function<void(const PelmSuiteCommandResult&)> done) {
    const QPointer<QObject> guard(receiver);
    QThreadPool::globalInstance()->start([actions, kind, source, target, guard, done] {
        PelmSuiteCommandResult result = actions->execute(kind, source, target);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [guard, done, result] {
                if (guard) {
                    done(result);
                }
            },
            Qt::QueuedConnection);
    });
}

}  // namespace pelm
