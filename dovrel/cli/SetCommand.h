#pragma once

#include "dovrel/cli/Command.h"

namespace dovrel::cli {

// set <tweak-id> <value|unset> [--restart]: applies one value with the source "cli".
class SetCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;
};

}  // namespace dovrel::cli
