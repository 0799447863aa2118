/*
 * Prints a stored or built-in profile as its export envelope, the data `import-profile` reads
 * back. Output goes through `printFileContent` with no escaping, so a redirect saves the file
 * as-is.
 */
#include "dovrel/cli/ExportProfileCommand.h"

#include "dovrel/cli/ProfileLookup.h"

#include <string>
#include <vector>

namespace dovrel::cli {

void ExportProfileCommand::execute(Invocation& invocation) const {
    const std::vector<std::string> positionals = invocation.positionals();
    const std::optional<TweakProfile> profile =
        positionals.empty()
            ? std::nullopt
            : findProfile(invocation, positionals.front(), ProfileOrder::customFirst);
    if (!profile) {
        invocation.fail("Usage: dovrel export-profile <profile-id> [--json]", 2);
    }
    invocation.printFileContent(invocation.store().exportCustomProfileData(*profile) + "\n");
}

}  // namespace dovrel::cli
