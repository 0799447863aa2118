#pragma once

#include "dovrel/core/perapp/InstalledMacApp.h"
#include "dovrel/core/perapp/PerAppOverrideState.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

// Checks, scans and previews of the per-application overrides page. Stateless; the scans touch
// only the file system and may run on any thread.
namespace dovrel::PerAppOverrideService {

// Colon-separated folders that replace the default applications folders (tests point the scan
// at fixture bundles with it).
inline constexpr std::string_view applicationsDirectoriesVariable = "DOVREL_APPLICATIONS_DIRS";

// Returns a bundle identifier unchanged when it is a reverse-DNS name: labels of ASCII letters,
// digits and hyphens, each beginning with a letter or digit, at least two of them joined by dots.
// Anything else throws DefaultsExecutorError::invalidIdentifier with the text as given. An
// identifier becomes a `defaults` domain, a preference file name and a word of a copied shell
// command, so a path ("/…", "../…"), an option ("-g"), the global domain ("NSGlobalDomain",
// "Apple Global Domain") or shell syntax must never pass for one.
std::string validateBundleIdentifier(const std::string& bundleIdentifier);

// Returns the code trimmed when it matches ^[A-Za-z]{2,3}(-[A-Za-z0-9]{2,8})*$; otherwise throws
// DefaultsExecutorError::invalidValue("Invalid macOS language code '<code as given>'.").
std::string validateLanguageCode(const std::string& code);

// The folders in DOVREL_APPLICATIONS_DIRS when it is set, else "/Applications", the home
// folder's "Applications", "/System/Applications" and "/System/Applications/Utilities". A folder
// that does not exist scans as empty.
std::vector<std::filesystem::path> defaultSearchDirectories();

// The application bundles directly inside the folders (no deeper), sorted by name without regard
// to letter case (equal names keep the order they were found in). A bundle counts when its
// extension is "app" in any letter case and its Contents/Info.plist (XML or binary) names a valid
// bundle identifier; the first bundle found for an identifier wins. Never fails: whatever cannot
// be read is skipped. No folders given means defaultSearchDirectories().
std::vector<InstalledMacApp> scanInstalledApps(
    const std::optional<std::vector<std::filesystem::path>>& searchDirectories = std::nullopt);

// Where the user's preference files lie: the preference store on this platform, the home
// folder's Library/Preferences on macOS.
std::filesystem::path defaultPreferencesDirectory();

// What the fast scan learned of the applications' preference files.
struct ExistingOverrides {
    // Only applications with at least one override.
    std::map<std::string, PerAppOverrideState> overrides;
    // Applications whose file is there but could not be read directly (something other than a
    // regular file in its place, a file too large, one the user may not read): their overrides
    // are not known, which is not the same as having none.
    std::set<std::string> unreadable;
};

// The overrides of the applications, read straight from "<bundle id>.plist" in the folder
// without starting a process. No file means no override, and so does a damaged one (`defaults`
// reads it as an empty domain). Protected applications and invalid identifiers are skipped before
// any file is touched.
ExistingOverrides scanExistingOverridesFast(
    const std::vector<InstalledMacApp>& apps,
    const std::optional<std::filesystem::path>& preferencesDirectory = std::nullopt);

// Throws PerAppCatalogTweakError for the first of `keys` that, in the application's domain, is
// also a tweak of the catalog (the same domain and key): such a change belongs to the tweak
// engine, which keeps its original and records it. Checked before a change writes anything; a
// reset touches every key (allPerAppOverrideKeys()).
void refuseCatalogTweakKeys(const std::string& bundleIdentifier,
                            const std::vector<PerAppOverrideKey>& keys);

// The shell command the page shows (and copies) for a change, every word quoted for a POSIX
// shell. A code that is absent or empty removes the override; the code is shown untrimmed. Throws
// invalidIdentifier for an identifier validateBundleIdentifier refuses.
std::string languageCommandPreview(const std::string& bundleIdentifier,
                                   const std::optional<std::string>& code);
std::string boolCommandPreview(const std::string& bundleIdentifier, PerAppOverrideKey key,
                               std::optional<bool> value);

}  // namespace dovrel::PerAppOverrideService
