#pragma once

#include "pelmkit/core/text/PelmJSONValue.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelm {

// The 50 applications of the maker's suite, in declaration order. Every channel between them
// names an application through this enumeration; the raw value is its display name.
enum class PelmSuiteApp {
    zarnik,
    vimbrel,
    ardesk,
    jennick,
    glaskor,
    sulvane,
    plenric,
    dravik,
    pondrel,
    corbisk,
    lissvar,
    gorvane,
    hurvane,
    hollisk,
    cazmor,
    dovrel,
    sennack,
    lamvik,
    brisvel,
    ravlisk,
    emmerik,
    talvork,
    mirvane,
    heskar,
    quilvan,
    tarvish,
    yelmor,
    pristel,
    marlivo,
    wystrel,
    delbrac,
    ilvane,
    trossel,
    stornel,
    mivrak,
    dunvale,
    helvask,
    tavrell,
    nimsker,
    venkarr,
    kessmor,
    bralvin,
    kelvard,
    quennor,
    velkast,
    drummel,
    farnisk,
    morvell,
    lorvane,
    jastrel,
};

const std::array<PelmSuiteApp, 50>& allSuiteApps();
// The display name ("Dovrel").
std::string_view rawValue(PelmSuiteApp app);
// Exactly one of the 50 raw values, compared case-sensitively, without trimming.
std::optional<PelmSuiteApp> suiteAppFromRawValue(std::string_view raw);
// The raw value in lower case ("dovrel"): the application's name in notification names, file
// names and the names of its command-line tools.
std::string lowercasedName(PelmSuiteApp app);
// "com.fennimor." followed by the lower-cased raw value.
std::string bundleIdentifier(PelmSuiteApp app);
std::string_view symbolName(PelmSuiteApp app);

// The folders in which suite applications are installed as "<Raw value>.app" bundles, in the
// order they are searched: "Applications" in the home folder, then "/Applications". The
// environment variable DOVREL_APPLICATIONS_DIRS (colon-separated absolute folders) replaces them.
std::vector<std::filesystem::path> suiteApplicationsFolders();

// The bundle in the first applications folder that holds something named "<Raw value>.app".
std::optional<std::filesystem::path> installedURL(PelmSuiteApp app);
bool isInstalled(PelmSuiteApp app);
// Whether a process of ours runs from inside a bundle whose identifier equals the application's
// bundle identifier, or else whose name equals its raw value, both regardless of letter case.
bool isRunning(PelmSuiteApp app);
// Brings a running instance up or starts the installed bundle, without waiting for it; false
// when the application is neither running nor installed. Linux leaves raising a window to the
// compositor, so a running instance is only recognised.
bool launch(PelmSuiteApp app);
// Starts the program of the bundle at `bundle` ("Contents/MacOS/" + CFBundleExecutable, else the
// bundle's name) detached from this process, without waiting for it; false when it could not be
// started. `activates` asks for the application to come to the front, which on Linux is left to
// the compositor.
bool openApplicationBundle(const std::filesystem::path& bundle, bool activates);

// The names under which the application's command-line tool may be installed, in search order.
std::vector<std::string> cliBinaryNames(PelmSuiteApp app);
// The first executable file of those names in: each extra folder, the installed bundle's
// "Contents/MacOS", "Contents/Helpers" and "Contents/Resources/bin", "~/.local/bin"; then by the
// binary locator's search from the running program's bundle.
std::optional<std::filesystem::path> cliExecutableURL(
    PelmSuiteApp app, const std::vector<std::string>& extraSearchDirectories = {});
bool isCLIAvailable(PelmSuiteApp app);

// A single JSON string holding the raw value; decoding any other value throws
// nlohmann::json::exception.
template <PelmJSONValue Json>
void to_json(Json& json, PelmSuiteApp app);
template <PelmJSONValue Json>
void from_json(const Json& json, PelmSuiteApp& app);

}  // namespace pelm
