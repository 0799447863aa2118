#pragma once

#include "pelmkit/core/suite/PelmSuiteCommandTransport.h"

#include <cstdint>
#include <string>

namespace pelm {

// The outcome of one command sent to a sibling, with the road it travelled.
struct PelmSuiteCommandResult {
    bool succeeded = false;
    // The tool's exit status; -1 when it did not start or was stopped; 127 when none was found.
    std::int32_t exitCode = 0;
    // The tool's output streams as UTF-8 (ill-formed bytes replaced), trimmed of white space at
    // both ends. (`stdout` and `stderr` are macros of the C library, hence the names.)
    std::string stdoutText;
    std::string stderrText;  // or an error text
    PelmSuiteCommandTransport transport;
    // One line for the user.
    std::string summary;

    friend bool operator==(const PelmSuiteCommandResult&, const PelmSuiteCommandResult&) = default;
};

}  // namespace pelm
