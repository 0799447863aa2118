#include "pelmkit/core/version/PelmAppVersion.h"

#include "pelmkit/core/text/PelmUnicode.h"

namespace pelm {
namespace {

std::string declaredOr(const PelmBundle& bundle, const std::string& key,
                       const std::string& fallback) {
    if (const std::optional<std::string> declared = bundle.infoString(key)) {
        std::string value = unicode::trimmed(*declared);
        if (!value.empty()) {
            return value;
        }
    }
    return fallback;
}

}  // namespace

PelmAppVersion PelmAppVersion::current(const PelmBundle& bundle, const std::string& fallbackVersion,
                                       const std::string& fallbackBuild) {
    return PelmAppVersion{declaredOr(bundle, "CFBundleShortVersionString", fallbackVersion),
                          declaredOr(bundle, "CFBundleVersion", fallbackBuild)};
}

}  // namespace pelm
