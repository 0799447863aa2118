#include "dovrel/core/models/Iso8601Date.h"

#include "pelmkit/core/suite/PelmSuiteJSON.h"

namespace dovrel {

// The model's dates are written and read exactly as the suite's records write theirs.

std::string iso8601Text(Timestamp timestamp) {
    return pelm::encodeSuiteDate(timestamp);
}

std::optional<Timestamp> parseIso8601(std::string_view text) {
    return pelm::decodeSuiteDate(text);
}

}  // namespace dovrel
