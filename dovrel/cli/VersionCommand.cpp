#include "dovrel/cli/VersionCommand.h"

#include "dovrel/cli/DovrelCLI.h"

namespace dovrel::cli {

void VersionCommand::execute(Invocation& invocation) const {
    invocation.printLine("dovrel " +
                         DovrelCLI::resolvedBundleVersion(invocation.programPath().c_str()) +
                         " (Fennimor Headless macOS Tweaks CLI)");
}

}  // namespace dovrel::cli
