#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// One version step of one application, as a line of the "release-log.jsonl" resource.
struct PelmReleaseLogRecord {
    std::string timestamp;
    std::string app;
    std::string fromVersion = "0.0.0";
    std::string toVersion = "1.0.0";
    std::int64_t fromBuild = 0;
    std::int64_t toBuild = 100;
    std::string bumpKind = "patch";
    std::string section = "Changed";
    std::string summary;
    std::vector<std::string> details;
    std::map<std::string, std::string> summaryI18n;
    std::map<std::string, std::vector<std::string>> detailsI18n;
    std::string gitCommit;

    // "<timestamp>-<app>-<toVersion>-<toBuild>"; records of one step written per section share it.
    std::string id() const;
    // The first ten characters of the timestamp: its calendar date.
    std::string shortDate() const;

    // The translation for the language, then the parent language's (pt-PT, zh-Hant), then the
    // English one, then the base text; an empty translation is passed over.
    std::string localizedSummary(PelmLanguage language) const;
    std::vector<std::string> localizedDetails(PelmLanguage language) const;

    // Absent when a present value has the wrong type or the line is not a JSON object.
    static std::optional<PelmReleaseLogRecord> fromJSONLine(std::string_view line);
    // All thirteen keys, empty values included.
    nlohmann::json toJSON() const;

    friend bool operator==(const PelmReleaseLogRecord&, const PelmReleaseLogRecord&) = default;
};

}  // namespace pelm
