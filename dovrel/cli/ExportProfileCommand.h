#pragma once

#include "dovrel/cli/Command.h"

namespace dovrel::cli {

// export-profile <profile-id>: the profile's export envelope, pretty-printed, in every mode.
class ExportProfileCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;
};

}  // namespace dovrel::cli
