#pragma once

#include "pelmkit/core/system/PelmMainThreadDispatcher.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <functional>
#include <utility>

namespace pelm {

// Hands the kit's notifications to the Qt GUI thread as queued calls: they run in a later turn
// of the event loop, never inside the notification center's own thread.
class PelmQtMainThreadDispatcher : public PelmMainThreadDispatcher {
  public:
    void dispatch(std::function<void()> work) override {
        if (auto* application = QCoreApplication::instance()) {
            QMetaObject::invokeMethod(application, std::move(work), Qt::QueuedConnection);
        }
    }
};

}  // namespace pelm
