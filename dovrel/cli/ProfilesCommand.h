#pragma once

#include "dovrel/cli/Command.h"

namespace dovrel::cli {

// profiles, modes: the built-in profiles, then the user's custom ones.
class ProfilesCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;
};

}  // namespace dovrel::cli
