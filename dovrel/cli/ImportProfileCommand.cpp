#include "dovrel/cli/ImportProfileCommand.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/TweakEngine.h"
#include "dovrel/core/engine/TweakEngineError.h"

#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/files/PelmPathNormalization.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace dovrel::cli {
namespace {

// A profile is a few kilobytes; anything far larger is the wrong file, and reading it whole
// would only cost memory.
constexpr std::size_t kMaximumProfileFileSize = 4 * 1024 * 1024;

struct Payload {
    bool ok = true;
    std::string id;
    std::string name;
    int tweakCount = 0;
    std::string summary;
};
NLOHMANN_DEFINE_TYPE_NON_INTRUSIVE(Payload, ok, id, name, tweakCount, summary)

// Only a regular file is read: a FIFO named on the command line would block the tool for ever
// and a device such as /dev/zero would never end.
std::string readProfileFile(const Invocation& invocation, const std::string& path) {
    const auto readFailure = [&](const std::string& reason) {
        invocation.fail("Could not read '" + path + "': " + reason + ".", 1);
    };
    std::optional<std::string> bytes;
    try {
        bytes = pelm::readRegularFileContents(path, kMaximumProfileFileSize);
    } catch (const std::filesystem::filesystem_error& error) {
        if (error.code() == pelm::PelmFileRefusal::tooLarge) {
            invocation.fail(
                "The file '" + path + "' is larger than 4 MiB and cannot be a Dovrel profile.", 1);
        }
        readFailure(error.code().message());
    }
    if (!bytes) {
        readFailure(std::strerror(ENOENT));
    }
    return std::move(*bytes);
}

// A value is imported only when `set` would take it: a profile holding one it refuses (a
// screenshot folder outside the user's reach, say) would fail every time it is applied.
bool setTakes(const TweakValue& value, const TweakDescriptor& descriptor) {
    try {
        TweakEngine::validate(value, descriptor);
    } catch (const TweakEngineError&) {
        return false;
    } catch (const DefaultsExecutorError&) {
        return false;
    }
    return true;
}

}  // namespace

void ImportProfileCommand::execute(Invocation& invocation) const {
    const std::vector<std::string> positionals = invocation.positionals();
    if (positionals.empty()) {
        invocation.fail("Usage: dovrel import-profile <path/to/profile.json> [--json]", 2);
    }
    const std::string bytes = readProfileFile(
        invocation, pelm::expandingOwnHomeTilde(positionals.front()).value_or(positionals.front()));
    const TweakProfile profile =
        invocation.store().importCustomProfileData(bytes, TweakCatalog::allTweaks(), setTakes);
    invocation.postDataChanged();

    const auto count = static_cast<int>(profile.values.size());
    const std::string summary = "Imported custom profile '" + profile.nameEN +
                                "' (id: " + profile.id + ", " + std::to_string(count) + " tweaks).";
    if (invocation.jsonMode()) {
        invocation.printJSON(Payload{
            .id = profile.id, .name = profile.nameEN, .tweakCount = count, .summary = summary});
        return;
    }
    invocation.printLine(summary);
}

}  // namespace dovrel::cli
