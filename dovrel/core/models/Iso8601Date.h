#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// A point in time of the model (snapshots, change records); sub-second precision in memory.
using Timestamp = std::chrono::system_clock::time_point;

// The internet date-time form in UTC, to the whole second: "2024-05-01T09:30:00Z". The fraction of
// a second is dropped (rounded down), so a written date reads back as the whole second.
std::string iso8601Text(Timestamp timestamp);

// Reads "YYYY-MM-DDTHH:MM:SS" followed by "Z" or a numeric offset "+HH:MM"/"-HH:MM"; absent for
// any other text, an impossible date included.
std::optional<Timestamp> parseIso8601(std::string_view text);

}  // namespace dovrel
