#pragma once

#include "dovrel/cli/Command.h"

namespace dovrel::cli {

// hot-corners, hotcorners [--clear] [--tl|--tr|--bl|--br <action[:modifier]>] [--restart]: sets or
// clears the Dock's hot corners and prints the four corners as they are afterwards.
class HotCornersCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;
};

}  // namespace dovrel::cli
