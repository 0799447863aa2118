#pragma once

#include "pelmkit/core/suite/PelmSuiteApp.h"
#include "pelmkit/core/suite/PelmSuiteCommandKind.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <optional>
#include <string>

namespace pelm {

// One queued command of the command bus, as it lies in "<target>-cmd.json".
struct PelmSuiteCommandEnvelope {
    std::string id;  // upper-case 36-character UUID text
    PelmSuiteDate timestamp;
    PelmSuiteApp sourceApp = PelmSuiteApp::dovrel;
    PelmSuiteApp targetApp = PelmSuiteApp::dovrel;
    PelmSuiteCommandKind kind = PelmSuiteCommandKind::vimbrelSmartOffload;
    std::optional<std::int32_t> targetPID;
    std::optional<std::string> targetName;
    std::optional<std::string> payload;

    friend bool operator==(const PelmSuiteCommandEnvelope&,
                           const PelmSuiteCommandEnvelope&) = default;

    // Keys in field order; the three optional fields are left out without a value.
    PelmSuiteJSONObject toJSON() const;
    // Throws PelmSuiteDecodingError. Unknown keys are ignored; a missing optional key reads as no
    // value; the id is accepted in either letter case and kept in upper case.
    static PelmSuiteCommandEnvelope fromJSON(const PelmSuiteJSONObject& json);
};

}  // namespace pelm
