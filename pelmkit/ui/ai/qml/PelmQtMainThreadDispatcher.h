#pragma once

#include "pelmkit/core/system/PelmMainThreadDispatcher.h"

#include <functional>

namespace pelm {

// Hands the kit's main-thread work to the Qt GUI thread's event loop, for hosts of the views
// whose stores take a dispatcher (the credits account store).
class PelmQtMainThreadDispatcher : public PelmMainThreadDispatcher {
  public:
    void dispatch(std::function<void()> work) override;
};

}  // namespace pelm
