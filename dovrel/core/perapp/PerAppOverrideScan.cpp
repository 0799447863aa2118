// The installed-application scan and the fast scan of existing overrides.

#include "dovrel/core/perapp/PerAppOverrideService.h"

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/engine/DefaultsFailureText.h"
#include "dovrel/core/perapp/PerAppPreferences.h"
#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/files/PelmHomeFolder.h"
#include "pelmkit/core/plist/PelmPlist.h"
#include "pelmkit/core/text/PelmUnicode.h"
#include "pelmkit/core/version/PelmBundle.h"

#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/stringpiece.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>
#include <system_error>

namespace dovrel::PerAppOverrideService {

namespace fs = std::filesystem;

namespace {

fs::path homeFolder() {
    return pelm::currentUserHomeFolder().value_or(fs::path());
}

std::vector<fs::path> foldersFromVariable(std::string_view list) {
    std::vector<fs::path> folders;
    while (!list.empty()) {
        const std::size_t colon = list.find(':');
        const std::string_view entry = list.substr(0, colon);
        if (!entry.empty()) {
            folders.emplace_back(entry);
        }
        if (colon == std::string_view::npos) {
            break;
        }
        list.remove_prefix(colon + 1);
    }
    return folders;
}

bool isApplicationBundleName(const fs::path& name) {
    return pelm::unicode::lowercased(name.extension().string()) == ".app";
}

// The direct entries of a folder that may be bundles, hidden ones left out, in name order so that
// the first of two bundles with one identifier is the same on every run. A folder that cannot be
// listed (or stops being listable half way) gives what was read.
std::vector<fs::path> bundleCandidates(const fs::path& folder) {
    std::vector<fs::path> candidates;
    std::error_code error;
    fs::directory_iterator entries(folder, error);
    for (; !error && entries != fs::directory_iterator(); entries.increment(error)) {
        const fs::path name = entries->path().filename();
        if (!name.empty() && name.native().front() != '.' && isApplicationBundleName(name)) {
            candidates.push_back(entries->path());
        }
    }
    std::sort(candidates.begin(), candidates.end());
    return candidates;
}

// The name shown in the list: the display name, else the bundle name, else the file name without
// its extension. A blank choice falls back to the file name, not to the next key.
std::string displayNameOf(const pelm::PelmBundle& bundle, const fs::path& bundlePath) {
    std::optional<std::string> name = bundle.infoString("CFBundleDisplayName");
    if (!name) {
        name = bundle.infoString("CFBundleName");
    }
    const std::string fileName = bundlePath.stem().string();
    const std::string trimmed = pelm::unicode::trimmed(name.value_or(fileName));
    return trimmed.empty() ? fileName : trimmed;
}

std::optional<InstalledMacApp> applicationAt(const fs::path& bundlePath) {
    const pelm::PelmBundle bundle(bundlePath);
    const std::optional<std::string> identifier = bundle.infoString("CFBundleIdentifier");
    if (!identifier) {
        return std::nullopt;
    }
    try {
        validateBundleIdentifier(*identifier);
    } catch (const DefaultsExecutorError&) {
        return std::nullopt;
    }
    return InstalledMacApp{*identifier, displayNameOf(bundle, bundlePath), bundlePath};
}

// The user's collation locale. The C and POSIX locales map to ICU's "en_US_POSIX", whose
// collation orders by code point and so puts every capital before every small letter; a user
// without a language setting gets the root collation instead.
icu::Locale collationLocale() {
    const icu::Locale locale = icu::Locale::getDefault();
    if (std::string_view(locale.getVariant()) == "POSIX") {
        return icu::Locale::getRoot();
    }
    return locale;
}

// Localized order without regard to letter case (accents still count), as the user's locale
// sorts; equal names keep their order.
void sortByDisplayName(std::vector<InstalledMacApp>& apps) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> collator(
        icu::Collator::createInstance(collationLocale(), status));
    if (U_FAILURE(status) || !collator) {
        std::stable_sort(apps.begin(), apps.end(), [](const auto& lhs, const auto& rhs) {
            return pelm::unicode::lowercased(lhs.displayName) <
                   pelm::unicode::lowercased(rhs.displayName);
        });
        return;
    }
    collator->setStrength(icu::Collator::SECONDARY);
    std::stable_sort(apps.begin(), apps.end(), [&collator](const auto& lhs, const auto& rhs) {
        UErrorCode compareStatus = U_ZERO_ERROR;
        return collator->compareUTF8(
                   icu::StringPiece(lhs.displayName.data(),
                                    static_cast<std::int32_t>(lhs.displayName.size())),
                   icu::StringPiece(rhs.displayName.data(),
                                    static_cast<std::int32_t>(rhs.displayName.size())),
                   compareStatus) == UCOL_LESS;
    });
}

// Far beyond any application's preferences, as the preference store's own limit.
constexpr std::size_t kMaximumPreferenceFileSize = 64 * 1024 * 1024;

}  // namespace

std::vector<fs::path> defaultSearchDirectories() {
    const std::string variable(applicationsDirectoriesVariable);
    if (const char* list = std::getenv(variable.c_str()); list != nullptr && *list != '\0') {
        return foldersFromVariable(list);
    }
    return {"/Applications", homeFolder() / "Applications", "/System/Applications",
            "/System/Applications/Utilities"};
}

std::vector<InstalledMacApp> scanInstalledApps(
    const std::optional<std::vector<fs::path>>& searchDirectories) {
    const std::vector<fs::path> folders =
        searchDirectories ? *searchDirectories : defaultSearchDirectories();
    std::vector<InstalledMacApp> apps;
    std::set<std::string> seenIdentifiers;
    for (const fs::path& folder : folders) {
        for (const fs::path& bundlePath : bundleCandidates(folder)) {
            std::optional<InstalledMacApp> app = applicationAt(bundlePath);
            if (app && seenIdentifiers.insert(app->bundleIdentifier).second) {
                apps.push_back(std::move(*app));
            }
        }
    }
    sortByDisplayName(apps);
    return apps;
}

fs::path defaultPreferencesDirectory() {
#ifdef __APPLE__
    return homeFolder() / "Library" / "Preferences";
#else
    return pelm::preferencesDirectory();
#endif
}

ExistingOverrides scanExistingOverridesFast(const std::vector<InstalledMacApp>& apps,
                                            const std::optional<fs::path>& preferencesDirectory) {
    const fs::path folder = preferencesDirectory.value_or(defaultPreferencesDirectory());
    ExistingOverrides found;
    for (const InstalledMacApp& app : apps) {
        // Checked again here: the identifier becomes a file name.
        try {
            validateBundleIdentifier(app.bundleIdentifier);
        } catch (const DefaultsExecutorError&) {
            continue;
        }
        if (DefaultsFailureText::isProtectedContainerDomain(app.bundleIdentifier)) {
            continue;
        }
        // Read directly, without the `defaults` program: only a regular file of sane size, or a
        // FIFO put in its place would block the scan and /dev/zero would never end.
        std::optional<std::string> bytes;
        try {
            bytes = pelm::readRegularFileContents(folder / (app.bundleIdentifier + ".plist"),
                                                  kMaximumPreferenceFileSize);
        } catch (const fs::filesystem_error&) {
            found.unreadable.insert(app.bundleIdentifier);
            continue;
        }
        const auto dictionary =
            bytes ? pelm::PelmPlist::parseDictionary(*bytes) : pelm::PelmPlistPtr();
        if (!dictionary) {
            continue;
        }
        PerAppOverrideState state =
            per_app_preferences::overrideState(app.bundleIdentifier, dictionary.get());
        if (state.hasAnyOverride()) {
            found.overrides.insert_or_assign(app.bundleIdentifier, std::move(state));
        }
    }
    return found;
}

}  // namespace dovrel::PerAppOverrideService
