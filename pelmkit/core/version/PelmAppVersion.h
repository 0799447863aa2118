#pragma once

#include "pelmkit/core/version/PelmBundle.h"
#include "pelmkit/core/version/PelmSemVer.h"

#include <optional>
#include <string>

namespace pelm {

// The short (marketing) version and the build number a bundle declares.
struct PelmAppVersion {
    std::string shortVersion;
    std::string buildNumber;

    // Each value falls back on its own when it is missing, not text, or blank; fallbacks are
    // used exactly as passed. Every caller passes "1.0.0" and "100".
    static PelmAppVersion current(const PelmBundle& bundle, const std::string& fallbackVersion,
                                  const std::string& fallbackBuild);

    std::string tag() const { return "v" + shortVersion; }
    std::string detailedDisplay() const { return "v" + shortVersion + " (" + buildNumber + ")"; }
    std::optional<PelmSemVer> semVer() const { return PelmSemVer::parsing(shortVersion); }

    friend bool operator==(const PelmAppVersion&, const PelmAppVersion&) = default;
};

}  // namespace pelm
