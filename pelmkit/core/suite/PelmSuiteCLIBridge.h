#pragma once

#include "pelmkit/core/system/PelmDistributedNotificationCenter.h"
#include "pelmkit/core/suite/PelmSuiteApp.h"
#include "pelmkit/core/suite/PelmSuiteCommandEnvelope.h"
#include "pelmkit/core/suite/PelmSuiteCommandResult.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace pelm {

// One planned run of a sibling's command-line tool.
struct PelmSuiteCLIInvocation {
    PelmSuiteApp targetApp = PelmSuiteApp::dovrel;
    std::vector<std::string> arguments;  // after the executable, in order

    friend bool operator==(const PelmSuiteCLIInvocation&, const PelmSuiteCLIInvocation&) = default;
};

// The data-changed signal between the processes of one suite application, and the running of
// siblings' command-line tools for the command bus.
namespace PelmSuiteCLIBridge {

// "com.fennimor.suite.datachanged." followed by the lower-cased raw value.
std::string dataChangedNotificationName(PelmSuiteApp app);

// Tells the application's other processes that its stored state changed. Carries nothing; with
// nobody listening, or without a session bus, nothing happens.
void postDataChanged(PelmSuiteApp app);
void postDataChanged(PelmSuiteApp app, PelmDistributedNotificationCenter& center);

// The tool's argument list for an envelope, or absent when the kind has no command-line form,
// a value it needs is missing, or a value that would stand as a positional argument begins with
// "-" (the tool would read it as an option).
std::optional<PelmSuiteCLIInvocation> invocation(const PelmSuiteCommandEnvelope& envelope);

// Runs the envelope's invocation through the target's tool within `timeoutSeconds` (at least one
// second). Absent when there is no invocation or no tool, so that the caller can fall back.
// Blocks the calling thread until the tool has ended or been stopped.
std::optional<PelmSuiteCommandResult> runCLI(const PelmSuiteCommandEnvelope& envelope,
                                             const std::vector<std::string>& extraSearchDirectories,
                                             double timeoutSeconds);

// Runs the application's tool with `arguments` unchanged; exit code 127 without a tool.
PelmSuiteCommandResult runRawCLI(PelmSuiteApp app, const std::vector<std::string>& arguments,
                                 const std::vector<std::string>& extraSearchDirectories,
                                 double timeoutSeconds);

// One line for the user from a tool's output: a JSON object's "summary", "message" or "error",
// a JSON array's element count, else the first non-blank line (of standard error after a failure
// that wrote to it), else a generic line.
std::string extractSummary(const std::string& stdoutText, const std::string& stderrText,
                           const std::string& binaryName, std::int32_t exitCode);

// "on", "off" or "toggle" for a payload.
std::string normalizeToggleAction(const std::optional<std::string>& value);

// The path and SQL text of the SQL kinds, from a JSON payload, a "path::sql" payload, or the
// target name and the payload.
std::optional<std::pair<std::string, std::string>> parsePathAndSQL(
    const std::optional<std::string>& payload, const std::optional<std::string>& targetName);

}  // namespace PelmSuiteCLIBridge

}  // namespace pelm
