#pragma once

#include "dovrel/cli/Command.h"

namespace dovrel::cli {

// get <tweak-id>: the live value of one tweak.
class GetCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;
};

}  // namespace dovrel::cli
