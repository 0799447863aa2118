#pragma once

#include "pelmkit/core/system/PelmMainThreadDispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <functional>
#include <utility>

namespace pelm {

// Hands the kit's main-thread work (notifications, the account store's results) to the Qt GUI
// thread as queued calls: they run in a later turn of the event loop, never inside the caller's
// own call or thread. Once the application object is gone there is no loop to run them: the work
// is dropped.
class PelmQtMainThreadDispatcher : public PelmMainThreadDispatcher {
  public:
    void dispatch(std::function<void()> work) override {
        if (auto* application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
        }
    }
};

}  // namespace pelm
