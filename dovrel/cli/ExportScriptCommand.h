#pragma once

#include "dovrel/cli/Command.h"

namespace dovrel::cli {

// export-script <profile-id> | --profile <profile-id> [--rollback]: the bash script that applies a
// profile, or that puts its tweaks back to the stored baseline.
class ExportScriptCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;
};

}  // namespace dovrel::cli
