#include "pelmkit/core/feedback/PelmFeedbackService.h"

#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/net/PelmURLComponents.h"
#include "pelmkit/core/process/PelmURLOpener.h"
#include "pelmkit/core/system/PelmConfiguredSetting.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <sys/utsname.h>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace pelm {
namespace {

// One value of an os-release file: the text after "KEY=", unquoted as a shell would read one
// word (double or single quotes around it, backslash escapes inside double quotes).
std::optional<std::string> osReleaseValue(std::string_view text, std::string_view key) {
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != '=') {
            continue;
        }
        std::string_view raw = line.substr(key.size() + 1);
        std::string value;
        char quote = 0;
        if (!raw.empty() && (raw.front() == '"' || raw.front() == '\'')) {
            quote = raw.front();
            raw.remove_prefix(1);
        }
        for (std::size_t at = 0; at < raw.size(); ++at) {
            const char c = raw[at];
            if (quote != 0 && c == quote) {
                break;
            }
            if (quote == '"' && c == '\\' && at + 1 < raw.size()) {
                value += raw[++at];
                continue;
            }
            value += c;
        }
        return unicode::trimmed(value);
    }
    return std::nullopt;
}

std::string readOSRelease() {
    // The first of the two places the os-release convention names that can be read.
    for (const char* path : {"/etc/os-release", "/usr/lib/os-release"}) {
        std::error_code error;
        if (std::optional<std::string> text = readFileContents(path, error)) {
            return std::move(*text);
        }
    }
    return {};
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

std::string osDescription(const PelmSystemIdentity& system) {
    std::string name = osReleaseValue(system.osReleaseText, "NAME").value_or("");
    std::string version = osReleaseValue(system.osReleaseText, "VERSION_ID").value_or("");
    if (name.empty()) {
        name = system.kernelName.empty() ? std::string("Linux") : system.kernelName;
        if (version.empty()) {
            version = system.kernelRelease;
        }
    }
    std::string description = name;
    if (!version.empty()) {
        description += ' ';
        description += version;
    }
    if (!system.machine.empty()) {
        description += " (";
        description += system.machine;
        description += ')';
    }
    return description;
}

std::string currentOSDescription() {
    PelmSystemIdentity system{.osReleaseText = readOSRelease()};
    utsname kernel{};
    if (uname(&kernel) == 0) {
        system.kernelName = kernel.sysname;
        system.kernelRelease = kernel.release;
        system.machine = kernel.machine;
    }
    return osDescription(system);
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
