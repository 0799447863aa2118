#pragma once

#include "dovrel/cli/Command.h"

namespace dovrel::cli {

// list, ls [--category <name>]: the catalog's tweaks, one line each.
class ListCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;
};

}  // namespace dovrel::cli
