#pragma once

#include "dovrel/cli/Command.h"

namespace dovrel::cli {

// audit, health [--apply] [--restart] [--include-protected]: scores the live values and, with
// --apply, applies every suggested fix as one batch with the source "cli-audit".
class AuditCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;
};

}  // namespace dovrel::cli
