#include "pelmkit/ui/ai/qml/PelmQtMainThreadDispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace pelm {

void PelmQtMainThreadDispatcher::dispatch(std::function<void()> work) {
    // Queued even on the GUI thread: the work never runs inside the caller's own call.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [work = std::move(work)] { work(); }, Qt::QueuedConnection);
}

}  // namespace pelm
