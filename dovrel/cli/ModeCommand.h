#pragma once

#include "dovrel/cli/Command.h"

namespace dovrel::cli {

// mode, apply-profile <profile-id> [--restart]: applies a built-in or custom profile as one batch,
// protected application containers included.
class ModeCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;
};

}  // namespace dovrel::cli
