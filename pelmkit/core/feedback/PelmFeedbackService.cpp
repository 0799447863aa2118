#include "pelmkit/core/feedback/PelmFeedbackService.h"

#include "pelmkit/core/net/PelmURLComponents.h"
#include "pelmkit/core/process/PelmURLOpener.h"
#include "pelmkit/core/system/PelmConfiguredSetting.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <sys/utsname.h>

#include <array>
#include <cstdint>

namespace pelm {
namespace {

// Up to three leading decimal numbers of a release text such as "6.1.0-18-amd64"; missing ones
// are zero.
std::array<long, 3> leadingVersionNumbers(std::string_view release) {
    std::array<long, 3> numbers{0, 0, 0};
    std::size_t position = 0;
    for (long& number : numbers) {
        std::size_t digits = 0;
        while (position < release.size() && release[position] >= '0' && release[position] <= '9' &&
               digits < 9) {
            number = number * 10 + (release[position] - '0');
            ++position;
            ++digits;
        }
        if (digits == 0 || position >= release.size() || release[position] != '.') {
            break;
        }
        ++position;
    }
    return numbers;
}

bool hasAcceptedSchemeAndHost(const PelmURLComponents& components) {
    const std::string scheme = unicode::lowercased(components.scheme);
    const std::string host = components.host();
    if (host.empty()) {
        return false;
    }
    return scheme == "https" || (scheme == "http" && isLoopbackHost(host));
}

std::string pagePath(PelmLanguage language) {
    if (language == PelmLanguage::tr) {
        return "/tr/geri-bildirim";
    }
    // Appended piece by piece: GCC 12 at -O3 takes "/" + std::string for an overlapping copy (a
    // false -Wrestrict).
    std::string path(1, '/');
    path += language.rawValue();
    path += "/feedback";
    return path;
}

}  // namespace

namespace PelmFeedbackService {

bool isAcceptedAddress(std::string_view address) {
    const std::optional<PelmURLComponents> components = PelmURLComponents::parse(address);
    return components && hasAcceptedSchemeAndHost(*components);
}

std::string resolvedBaseURL(const std::optional<std::string>& override) {
    // Blank is judged before the slashes go, so a setting of slashes only still wins.
    const std::optional<std::string> configured =
        configuredSetting(override, baseURLEnvironmentVariable, baseURLDefaultsKey);
    return configured ? withoutSurroundingSlashes(*configured) : std::string(defaultBaseURL);
}

std::string resolvedCurrentAppName(const PelmBundle& bundle, const std::string& fallback) {
    return bundle.resolvedAppName(fallback);
}

std::string normalizedAppSlug(std::string_view text) {
    const std::string lowered = unicode::lowercased(unicode::sanitizedUTF8(text));
    std::string slug;
    std::int32_t offset = 0;
    const auto length = static_cast<std::int32_t>(lowered.size());
    while (offset < length) {
        const std::int32_t start = offset;
        UChar32 codePoint = 0;
        U8_NEXT(lowered.data(), offset, length, codePoint);
        if ((U_GET_GC_MASK(codePoint) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0) {
            slug.append(lowered, static_cast<std::size_t>(start),
                        static_cast<std::size_t>(offset - start));
        }
    }
    return slug;
}

std::string currentOSDescription() {
    utsname system{};
    std::array<long, 3> numbers{0, 0, 0};
    if (uname(&system) == 0) {
        numbers = leadingVersionNumbers(system.release);
    }
    return "macOS " + std::to_string(numbers[0]) + "." + std::to_string(numbers[1]) + "." +
           std::to_string(numbers[2]) + " (Apple Silicon)";
}

std::optional<std::string> webFeedbackURL(const std::string& appName, const PelmAppVersion& version,
                                          PelmFeedbackKind kind, PelmLanguage language,
                                          const std::optional<std::string>& baseURL) {
    std::optional<PelmURLComponents> components =
        PelmURLComponents::parse(resolvedBaseURL(baseURL) + pagePath(language));
    if (!components || !hasAcceptedSchemeAndHost(*components)) {
        return std::nullopt;
    }
    std::vector<PelmURLQueryItem> items{
        {"type", std::string(toRawValue(kind))},
        {"source", "desktop_app"},
        {"os", currentOSDescription()},
    };
    if (std::string slug = normalizedAppSlug(appName); !slug.empty()) {
        items.push_back({"app", std::move(slug)});
    }
    if (!version.shortVersion.empty()) {
        items.push_back({"version", version.shortVersion});
    }
    components->setQueryItems(items);
    return components->string();
}

void openInBrowser(const std::string& appName, const PelmAppVersion& version, PelmFeedbackKind kind,
                   PelmLanguage language, const std::optional<std::string>& baseURL,
                   const URLOpener& opener) {
    const std::optional<std::string> address =
        webFeedbackURL(appName, version, kind, language, baseURL);
    if (!address) {
        return;
    }
    if (opener) {
        opener(*address);
    } else {
        PelmURLOpener::open(*address);
    }
}

}  // namespace PelmFeedbackService

}  // namespace pelm
