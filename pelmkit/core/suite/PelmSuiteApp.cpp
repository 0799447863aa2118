/*
 * Maps each suite application to its display name and symbol through one table, and uses that name
 * to find, detect and start the application. Installed bundles are found as "<name>.app" in the
 * applications folders. Running ones are found by scanning /proc for processes of our effective
 * user whose executable sits in a bundle, then comparing the bundle identifier or the bundle name.
 * launch combines the two and starts the bundle's program as a detached grandchild, and
 * cliExecutableURL searches a fixed list of folders in order for the application's command-line
 * tool.
 */
#include "pelmkit/core/suite/PelmSuiteApp.h"

#include "pelmkit/core/files/PelmHomeFolder.h"
#include "pelmkit/core/version/PelmBundle.h"
#include "pelmkit/core/process/PelmProcessRunner.h"
#include "pelmkit/core/suite/PelmSuiteJSON.h"
#include "pelmkit/core/text/PelmRawValueTable.h"

#include <nlohmann/json.hpp>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace pelm {
namespace {

namespace fs = std::filesystem;

struct SuiteAppRow {
    PelmSuiteApp app;
    std::string_view rawValue;
    std::string_view symbolName;
};

// One row per enumerator. The static assertion below checks at compile time that the rows follow
// the declaration order, so a new application needs a row at the matching position.
constexpr std::array<SuiteAppRow, 50> suiteAppRows{{
    {PelmSuiteApp::zarnik, "Zarnik", "xmark.octagon.fill"},
    {PelmSuiteApp::vimbrel, "Vimbrel", "memorychip.fill"},
    {PelmSuiteApp::ardesk, "Ardesk", "waveform.path.ecg"},
    {PelmSuiteApp::jennick, "Jennick", "antenna.radiowaves.left.and.right"},
    {PelmSuiteApp::glaskor, "Glaskor", "sparkles"},
    {PelmSuiteApp::sulvane, "Sulvane", "cup.and.saucer.fill"},
    {PelmSuiteApp::plenric, "Plenric", "timer"},
    {PelmSuiteApp::dravik, "Dravik", "checklist.checked"},
    {PelmSuiteApp::pondrel, "Pondrel", "paperplane.fill"},
    {PelmSuiteApp::corbisk, "Corbisk", "arrow.left.arrow.right.circle.fill"},
    {PelmSuiteApp::lissvar, "Lissvar", "arrow.down.circle.fill"},
    {PelmSuiteApp::gorvane, "Gorvane", "arrow.down.to.line.circle.fill"},
    {PelmSuiteApp::hurvane, "Hurvane", "camera.aperture"},
    {PelmSuiteApp::hollisk, "Hollisk", "bolt.batteryblock.fill"},
    {PelmSuiteApp::cazmor, "Cazmor", "rectangle.topthird.inset.filled"},
    {PelmSuiteApp::dovrel, "Dovrel", "slider.horizontal.2.square.on.square"},
    {PelmSuiteApp::sennack, "Sennack", "waveform.and.mic"},
    {PelmSuiteApp::lamvik, "Lamvik", "play.rectangle.on.rectangle.fill"},
    {PelmSuiteApp::brisvel, "Brisvel", "network.badge.shield.half.filled"},
    {PelmSuiteApp::ravlisk, "Ravlisk", "terminal.fill"},
    {PelmSuiteApp::emmerik, "Emmerik", "shield.lefthalf.filled"},
    {PelmSuiteApp::talvork, "Talvork", "lock.shield.fill"},
    {PelmSuiteApp::mirvane, "Mirvane", "point.3.connected.trianglepath.dotted"},
    {PelmSuiteApp::heskar, "Heskar", "magnifyingglass.circle.fill"},
    {PelmSuiteApp::quilvan, "Quilvan", "book.pages.fill"},
    {PelmSuiteApp::tarvish, "Tarvish", "waveform.path"},
    {PelmSuiteApp::yelmor, "Yelmor", "scribble.variable"},
    {PelmSuiteApp::pristel, "Pristel", "ruler.fill"},
    {PelmSuiteApp::marlivo, "Marlivo", "music.note.list"},
    {PelmSuiteApp::wystrel, "Wystrel", "iphone.and.arrow.forward"},
    {PelmSuiteApp::delbrac, "Delbrac", "slider.horizontal.3"},
    {PelmSuiteApp::ilvane, "Ilvane", "brain.head.profile"},
    {PelmSuiteApp::trossel, "Trossel", "envelope.badge.shield.half.filled.fill"},
    {PelmSuiteApp::stornel, "Stornel", "cylinder.split.1x2.fill"},
    {PelmSuiteApp::mivrak, "Mivrak", "server.rack"},
    {PelmSuiteApp::dunvale, "Dunvale", "key.viewfinder"},
    {PelmSuiteApp::helvask, "Helvask", "shippingbox.fill"},
    {PelmSuiteApp::tavrell, "Tavrell", "arrow.triangle.branch"},
    {PelmSuiteApp::nimsker, "Nimsker", "externaldrive.fill.badge.checkmark"},
    {PelmSuiteApp::venkarr, "Venkarr", "tablecells.fill"},
    {PelmSuiteApp::kessmor, "Kessmor", "checkerboard.shield"},
    {PelmSuiteApp::bralvin, "Bralvin", "desktopcomputer.and.macbook"},
    {PelmSuiteApp::kelvard, "Kelvard", "camera.filters"},
    {PelmSuiteApp::quennor, "Quennor", "iphone.gen3.radiowaves.left.and.right"},
    {PelmSuiteApp::velkast, "Velkast", "externaldrive.badge.timemachine"},
    {PelmSuiteApp::drummel, "Drummel", "stethoscope"},
    {PelmSuiteApp::farnisk, "Farnisk", "checkmark.shield.fill"},
    {PelmSuiteApp::morvell, "Morvell", "folder.fill.badge.gearshape"},
    {PelmSuiteApp::lorvane, "Lorvane", "externaldrive.badge.checkmark"},
    {PelmSuiteApp::jastrel, "Jastrel", "bubble.left.and.bubble.right.fill"},
}};
static_assert(rowsFollowDeclarationOrder(suiteAppRows, &SuiteAppRow::app));

// Lowers only the ASCII letters A to Z, by adding 32, and leaves every other byte unchanged, so
// "ABc" becomes "abc". Going through unsigned char keeps bytes above 127 from being compared as
// negative values.
std::string asciiLowercased(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char character) {
        return static_cast<char>(character >= 'A' && character <= 'Z' ? character + 32 : character);
    });
    return lowered;
}

bool equalsIgnoringCase(std::string_view left, std::string_view right) {
    return asciiLowercased(left) == asciiLowercased(right);
}

// Falls back to the root folder when no home folder is known, so the paths built from it, such as
// "/.local/bin", stay absolute.
fs::path homeFolder() {
    return currentUserHomeFolder().value_or("/");
}

// True only for a regular file this process may execute. stat follows symbolic links, so a link to
// an executable counts, while folders and missing paths give false.
bool isExecutableFile(const fs::path& path) {
    struct stat status {};
    return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode) &&
           access(path.c_str(), X_OK) == 0;
}

// A running application as the platform lists it: a process of ours that runs from inside an
// application bundle.
struct RunningApplication {
    pid_t pid = 0;
    fs::path bundle;
    std::optional<std::string> bundleIdentifier;
    // Filled by runningApplications from CFBundleDisplayName, else CFBundleName, else the bundle
    // folder's name without its extension.
    std::optional<std::string> localizedName;
};

std::optional<fs::path> bundleOfExecutable(const fs::path& executable) {
    const PelmBundle bundle = PelmBundle::forExecutable(executable);
    return bundle.bundlePath();
}

// Lists our bundle applications by walking /proc. An entry is skipped when it is not a process, is
// owned by another user, has an "exe" link that cannot be read, or runs an executable that lies in
// no bundle. When /proc cannot be opened the list is empty, so isRunning reports false.
std::vector<RunningApplication> runningApplications() {
    std::vector<RunningApplication> running;
    DIR* proc = opendir("/proc");
    if (proc == nullptr) {
        return running;
    }
    const uid_t ourUser = geteuid();
    while (const dirent* entry = readdir(proc)) {
        char* end = nullptr;
        const long pid = std::strtol(entry->d_name, &end, 10);
        // Rejects names such as "self" or "12abc": strtol has to consume the whole name and give a
        // positive number.
        if (pid <= 0 || end == nullptr || *end != '\0') {
            continue;
        }
        const fs::path processFolder = fs::path("/proc") / entry->d_name;
        struct stat status {};
        // Compares the owner of the process's /proc folder with our effective user, so only our
        // own processes are listed.
        if (stat(processFolder.c_str(), &status) != 0 || status.st_uid != ourUser) {
            continue;
        }
        std::error_code error;
        const fs::path executable = fs::read_symlink(processFolder / "exe", error);
        if (error) {
            continue;
        }
        const std::optional<fs::path> bundlePath = bundleOfExecutable(executable);
        if (!bundlePath) {
            continue;
        }
        const PelmBundle bundle(*bundlePath);
        RunningApplication application;
        application.pid = static_cast<pid_t>(pid);
        application.bundle = *bundlePath;
        application.bundleIdentifier = bundle.infoString("CFBundleIdentifier");
        application.localizedName = bundle.infoString("CFBundleDisplayName");
        if (!application.localizedName) {
            application.localizedName = bundle.infoString("CFBundleName");
        }
        if (!application.localizedName) {
            application.localizedName = bundlePath->stem().string();
        }
        running.push_back(std::move(application));
    }
    closedir(proc);
    return running;
}

// The bundle identifier is tried first. When it is absent or differs, the bundle name is compared
// with the raw value, so a bundle without an identifier can still match by its name.
bool matches(const RunningApplication& running, PelmSuiteApp app) {
    if (running.bundleIdentifier) {
        if (equalsIgnoringCase(*running.bundleIdentifier, bundleIdentifier(app))) {
            return true;
        }
    }
    return running.localizedName && equalsIgnoringCase(*running.localizedName, rawValue(app));
}

// The program inside a bundle: CFBundleExecutable in "Contents/MacOS", else the bundle's name.
fs::path bundleExecutable(const fs::path& bundlePath) {
    const PelmBundle bundle(bundlePath);
    // Without a CFBundleExecutable entry, "Tool.app" runs "Tool.app/Contents/MacOS/Tool".
    const std::string name =
        bundle.infoString("CFBundleExecutable").value_or(bundlePath.stem().string());
    return bundlePath / "Contents" / "MacOS" / name;
}

// Starts the program detached from us (a grandchild in its own session), so that it outlives
// this process and never becomes our zombie.
bool startDetached(const fs::path& executable) {
    // The exec happens in a grandchild whose exit status is never seen, so this check is the only
    // way a missing or non-executable program reaches the caller as false.
    if (!isExecutableFile(executable)) {
        return false;
    }
    const std::string program = executable.string();
    // Built before forking, so nothing is allocated between fork and exec. execv needs the list to
    // end with a null pointer.
    char* const arguments[] = {const_cast<char*>(program.c_str()), nullptr};
    // Opened with close-on-exec. The copies that dup2 makes onto descriptors 0, 1 and 2 do not
    // carry that flag, so they stay open across exec.
    const int nullDevice = open("/dev/null", O_RDWR | O_CLOEXEC);
    if (nullDevice < 0) {
        return false;
    }
    const pid_t child = fork();
    if (child < 0) {
        close(nullDevice);
        return false;
    }
    if (child == 0) {
        // A new session detaches the child from our controlling terminal and process group before
        // the grandchild is forked.
        setsid();
        const pid_t grandchild = fork();
        if (grandchild == 0) {
            // Nothing of ours may stay open in the application: an inherited pipe of a child
            // that another thread is reading would keep that read waiting until it quits.
            dup2(nullDevice, STDIN_FILENO);
            dup2(nullDevice, STDOUT_FILENO);
            dup2(nullDevice, STDERR_FILENO);
            close_range(3, ~0U, 0);
            execv(program.c_str(), arguments);
            // Reached only when execv fails. _exit skips the atexit handlers and the stream
            // buffers copied from the parent.
            _exit(127);
        }
        // The intermediate child exits at once, so the grandchild is reparented and we never wait
        // for it. This status only tells whether the second fork worked.
        _exit(grandchild < 0 ? 1 : 0);
    }
    close(nullDevice);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // True when both forks worked. It does not show whether execv succeeded later in the
    // grandchild.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace

const std::array<PelmSuiteApp, 50>& allSuiteApps() {
    static constexpr auto apps = allCasesOf<PelmSuiteApp, 50>();
    return apps;
}

std::string_view rawValue(PelmSuiteApp app) {
    return rowOf(suiteAppRows, app).rawValue;
}

std::optional<PelmSuiteApp> suiteAppFromRawValue(std::string_view raw) {
    return caseForRaw<PelmSuiteApp>(suiteAppRows, raw, &SuiteAppRow::rawValue);
}

std::string lowercasedName(PelmSuiteApp app) {
    return asciiLowercased(rawValue(app));
}

std::string bundleIdentifier(PelmSuiteApp app) {
    return "com.fennimor." + lowercasedName(app);
}

std::string_view symbolName(PelmSuiteApp app) {
    return rowOf(suiteAppRows, app).symbolName;
}

std::vector<fs::path> suiteApplicationsFolders() {
    // When the variable is set, its folders replace the defaults completely; an empty value gives
    // no folders at all.
    if (const char* configured = std::getenv("DOVREL_APPLICATIONS_DIRS"); configured != nullptr) {
        std::vector<fs::path> folders;
        std::string_view remaining(configured);
        while (!remaining.empty()) {
            const std::size_t colon = remaining.find(':');
            const std::string_view entry = remaining.substr(0, colon);
            // Empty and relative pieces are dropped: "/opt/apps::apps:/srv" gives "/opt/apps" and
            // "/srv".
            if (!entry.empty() && entry.front() == '/') {
                folders.emplace_back(entry);
            }
            if (colon == std::string_view::npos) {
                break;
            }
            // Skips past the colon. After a trailing colon the view is empty, which ends the loop.
            remaining.remove_prefix(colon + 1);
        }
        return folders;
    }
    return {homeFolder() / "Applications", fs::path("/Applications")};
}

std::optional<fs::path> installedURL(PelmSuiteApp app) {
    const std::string bundleName = std::string(rawValue(app)) + ".app";
    for (const fs::path& folder : suiteApplicationsFolders()) {
        const fs::path candidate = folder / bundleName;
        std::error_code error;
        // This overload of exists reports errors through the error code instead of throwing, so a
        // folder that cannot be checked counts as not holding the bundle. Any entry with the name
        // counts, not only a folder.
        if (fs::exists(candidate, error)) {
            return candidate;
        }
    }
    return std::nullopt;
}

bool isInstalled(PelmSuiteApp app) {
    return installedURL(app).has_value();
}

bool isRunning(PelmSuiteApp app) {
    const std::vector<RunningApplication> running = runningApplications();
    // Each call scans /proc again, so the answer reflects the moment of the call.
    return std::any_of(running.begin(), running.end(), [app](const RunningApplication& candidate) {
        return matches(candidate, app);
    });
}

bool launch(PelmSuiteApp app) {
    if (isRunning(app)) {
        return true;
    }
    const std::optional<fs::path> bundle = installedURL(app);
    if (!bundle) {
        return false;
    }
    // The open is not awaited: whether the program really starts is not reported.
    openApplicationBundle(*bundle, true);
    return true;
}

bool openApplicationBundle(const fs::path& bundle, bool /*activates*/) {
    // activates is ignored. The result covers the executable check and the forks, not whether the
    // exec itself succeeds.
    return startDetached(bundleExecutable(bundle));
}

std::vector<std::string> cliBinaryNames(PelmSuiteApp app) {
    const std::string name = lowercasedName(app);
    // Two applications have their own name lists; every other one looks for "<name>-cli" before
    // "<name>".
    switch (app) {
        case PelmSuiteApp::bralvin:
            return {"bralvin", "bralvin-cli"};
        case PelmSuiteApp::gorvane:
            return {"gorvix", "gorvane-cli", "gorvane"};
        default:
            return {name + "-cli", name};
    }
}

std::optional<fs::path> cliExecutableURL(PelmSuiteApp app,
                                         const std::vector<std::string>& extraSearchDirectories) {
    const std::vector<std::string> names = cliBinaryNames(app);
    // Candidates are gathered in search order: every name in each extra folder, then in each of
    // the bundle's three subfolders, then in ~/.local/bin. The first executable one wins, so an
    // extra folder takes precedence over the installed bundle.
    std::vector<fs::path> candidates;
    for (const std::string& folder : extraSearchDirectories) {
        for (const std::string& name : names) {
            candidates.push_back(fs::path(folder) / name);
        }
    }
    if (const std::optional<fs::path> bundle = installedURL(app)) {
        for (const char* subfolder :
             {"Contents/MacOS", "Contents/Helpers", "Contents/Resources/bin"}) {
            for (const std::string& name : names) {
                candidates.push_back(*bundle / subfolder / name);
            }
        }
    }
    for (const std::string& name : names) {
        candidates.push_back(homeFolder() / ".local" / "bin" / name);
    }
    for (const fs::path& candidate : candidates) {
        if (isExecutableFile(candidate)) {
            return candidate;
        }
    }
    // The locator is asked, name by name, only when no gathered candidate is executable; its
    // search starts from the running program's resources folder.
    const std::optional<fs::path> ownResources = PelmBundle::main().resourcesPath();
    for (const std::string& name : names) {
        if (std::optional<fs::path> located = PelmBinaryLocator::locate(name, ownResources, {})) {
            return located;
        }
    }
    return std::nullopt;
}

bool isCLIAvailable(PelmSuiteApp app) {
    return cliExecutableURL(app, {}).has_value();
}

template <PelmJSONValue Json>
void to_json(Json& json, PelmSuiteApp app) {
    json = rawValue(app);
}

template <PelmJSONValue Json>
void from_json(const Json& json, PelmSuiteApp& app) {
    app = suiteCaseFromRawValue(json, suiteAppFromRawValue, "suite application");
}

// Explicit instantiations for both nlohmann JSON types, because the template bodies exist only in
// this file.
template void to_json(nlohmann::json&, PelmSuiteApp);
template void to_json(nlohmann::ordered_json&, PelmSuiteApp);
template void from_json(const nlohmann::json&, PelmSuiteApp&);
template void from_json(const nlohmann::ordered_json&, PelmSuiteApp&);

}  // namespace pelm
