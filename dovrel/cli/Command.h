#pragma once

#include "dovrel/cli/Invocation.h"

namespace dovrel::cli {

// One command of the tool. A command reads its operands from the invocation, writes its result
// through it, and leaves early through Invocation::fail; an exception it lets through ends the
// tool with status 1 and the exception's description.
class Command {
  public:
    virtual ~Command() = default;
    virtual void execute(Invocation& invocation) const = 0;
};

}  // namespace dovrel::cli
