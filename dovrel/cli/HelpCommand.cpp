#include "dovrel/cli/HelpCommand.h"

#include "dovrel/cli/DovrelCLI.h"

namespace dovrel::cli {

void HelpCommand::execute(Invocation& invocation) const {
    invocation.printLine(DovrelCLI::usageText());
}

}  // namespace dovrel::cli
