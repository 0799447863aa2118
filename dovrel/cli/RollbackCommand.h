#pragma once

#include "dovrel/cli/Command.h"

namespace dovrel::cli {

// rollback <tweak-id>: back to the value the tweak had before Dovrel first changed it.
class RollbackCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;
};

}  // namespace dovrel::cli
