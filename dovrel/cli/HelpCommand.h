#pragma once

#include "dovrel/cli/Command.h"

#include <string>

namespace dovrel::cli {

// help, -h, --help: the usage text, always as plain text.
class HelpCommand final : public Command {
  public:
    void execute(Invocation& invocation) const override;

    // The 17 lines of the help text joined by newlines, without a final newline. The tool also
    // prints it when it is run without arguments.
    static std::string usageText();
};

}  // namespace dovrel::cli
