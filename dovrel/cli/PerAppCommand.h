#pragma once

#include "dovrel/cli/Command.h"

namespace dovrel::cli {

// per-app, perapp <bundle-id> [--reset] [--lang <code|default>] [--key-repeat <on|off|default>]
// [--no-app-nap <on|off|default>] [--keep-windows <on|off|default>]: sets or removes one
// application's overrides and prints them as they are afterwards.
class PerAppCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;
};

}  // namespace dovrel::cli
