#pragma once

#include "dovrel/cli/Command.h"

namespace dovrel::cli {

// help, -h, --help: the usage text, always as plain text.
class HelpCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;
};

}  // namespace dovrel::cli
