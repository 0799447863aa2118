#pragma once

#include "dovrel/cli/Command.h"

namespace dovrel::cli {

// version, -v, --version: one plain-text line, also in JSON mode.
class VersionCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;
};

}  // namespace dovrel::cli
