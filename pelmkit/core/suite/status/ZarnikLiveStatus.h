/*
 * Declares the process sibling's published status record, compared field by field by the defaulted
 * equality and converted to and from JSON by its source file.
 */
#pragma once

#include "pelmkit/core/suite/PelmSuiteJSON.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// The process sibling's status ("zarnik-live.json"). Every field is stored as given.
struct ZarnikLiveStatus {
    PelmSuiteDate timestamp;
    std::int32_t senderPID = 0;
    std::int64_t totalProcessCount = 0;
    std::int64_t unresponsiveCount = 0;
    std::int64_t problematicCount = 0;
    std::vector<std::string> unresponsiveAppNames;
    std::int64_t memoryLeakCount = 0;
    std::vector<std::int32_t> autoFrozenPIDs;
    // Optional on the wire: toJSON omits the key when this is empty, and fromJSON accepts its
    // absence.
    std::optional<std::string> activeFocusProfileName;
    std::int64_t reclaimedFocusBytes = 0;
    std::int64_t listeningPortCount = 0;

    bool isFresh(PelmSuiteDate now, double maxAgeSeconds) const;

    PelmSuiteJSONObject toJSON() const;
    static ZarnikLiveStatus fromJSON(const PelmSuiteJSONObject& json);

    friend bool operator==(const ZarnikLiveStatus&, const ZarnikLiveStatus&) = default;
};

}  // namespace pelm
