#pragma once

#include "dovrel/cli/Command.h"

namespace dovrel::cli {

// import-profile <path>: stores an exported (or bare) profile as a new custom profile.
class ImportProfileCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;
};

}  // namespace dovrel::cli
