/*
 * Manages one XDG autostart desktop entry for the running program. autostartEntryPath builds its
 * location from the config home and the application domain. setEnabled either removes that file or
 * composes its text with entryText, whose Exec value goes through desktopExecArgument, and writes
 * it with writeAtomically. isEnabled reads the file back line by line. Nothing is kept between
 * calls, so each call sees the current environment and file.
 */
#include "pelmkit/core/system/PelmLaunchAtLogin.h"

#include "pelmkit/core/files/PelmAtomicFile.h"
#include "pelmkit/core/files/PelmHomeFolder.h"
#include "pelmkit/core/system/PelmUserDefaults.h"
#include "pelmkit/core/version/PelmBundle.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <system_error>

namespace pelm {
namespace {

// Only an absolute XDG_CONFIG_HOME is used; an unset, empty or relative value falls back to the
// home folder's .config.
std::filesystem::path configHome() {
    const char* configured = std::getenv("XDG_CONFIG_HOME");
    if (configured != nullptr && *configured == '/') {
        return configured;
    }
    return currentUserHomeFolder().value_or(std::filesystem::path()) / ".config";
}

bool hasControlCharacter(std::string_view text) {
    // The unsigned cast keeps bytes of 0x80 and above, such as UTF-8 sequences, out of the check,
    // so only C0 controls and DEL count.
    return std::any_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

std::string entryText(const std::string& name, const std::filesystem::path& executable) {
    std::ostringstream text;
    text << "[Desktop Entry]\n"
         << "Type=Application\n"
         << "Name=" << name << "\n"
         << "Exec=" << PelmLaunchAtLogin::desktopExecArgument(executable.string()) << "\n"
         << "Terminal=false\n"
         << "X-GNOME-Autostart-enabled=true\n";
    return text.str();
}

bool writeAtomically(const std::filesystem::path& file, const std::string& text) {
    std::error_code error;
    // Creates the autostart folder if needed; a folder that already exists leaves error clear.
    std::filesystem::create_directories(file.parent_path(), error);
    if (error) {
        return false;
    }
    PelmAtomicFile::replace(file, text,
                            {.naming = PelmAtomicFile::TemporaryNaming::uuidShaped,
                             .permissions = 0666,
                             .flushToDisk = false},
                            error);
    return !error;
}

std::optional<std::filesystem::path> runningExecutable() {
    std::error_code error;
    // This is Linux's link to the running binary; if it cannot be read, setEnabled refuses to
    // write an entry.
    std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return std::nullopt;
    }
    return executable;
}

}  // namespace

namespace PelmLaunchAtLogin {

// Quoted when it holds a character the launcher would read, with the characters that stay
// special inside quotes escaped, and then "\" doubled again because the key's value is itself an
// escaped string. "%" would start a field code.
std::string desktopExecArgument(std::string_view argument) {
    constexpr std::string_view kReserved = " \t\"'\\><~|&;$*?#()`";
    std::string quoted;
    // Example: "/opt/My App/run" holds a space and becomes "\"/opt/My App/run\"". "/opt/a\b" gets
    // one escape, then quotes, then doubling, leaving four backslashes between a and b.
    const bool needsQuotes = argument.find_first_of(kReserved) != std::string_view::npos;
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\') {
            quoted += '\\';
        }
        // A "%" is doubled but does not by itself force quotes: "100%" becomes "100%%".
        quoted += c == '%' ? std::string("%%") : std::string(1, c);
    }
    if (needsQuotes) {
        quoted = "\"" + quoted + "\"";
    }
    std::string escaped;
    for (const char c : quoted) {
        escaped += c == '\\' ? std::string("\\\\") : std::string(1, c);
    }
    return escaped;
}

std::filesystem::path autostartEntryPath() {
    std::string identifier = PelmUserDefaults::applicationDomain();
    // A "/" in the domain would otherwise add a subfolder to the path; "a/b" gives "a_b.desktop".
    std::replace(identifier.begin(), identifier.end(), '/', '_');
    return configHome() / "autostart" / (identifier + ".desktop");
}

bool isEnabled() {
    std::ifstream input(autostartEntryPath());
    if (!input) {
        return false;
    }
    bool inMainGroup = false;
    bool sawMainGroup = false;
    for (std::string line; std::getline(input, line);) {
        if (line.starts_with('[')) {
            // Any other group header ends the main group, so Hidden=true under a later group is
            // ignored; matches are exact, so spaces around "=" defeat them.
            inMainGroup = line == "[Desktop Entry]";
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        if (inMainGroup && (line == "Hidden=true" || line == "X-GNOME-Autostart-enabled=false")) {
            return false;
        }
    }
    // A readable file with no [Desktop Entry] header counts as disabled.
    return sawMainGroup;
}

bool setEnabled(bool enabled) {
    const std::filesystem::path entry = autostartEntryPath();
    if (!enabled) {
        std::error_code error;
        // remove reports no error when the file is absent, so disabling twice succeeds.
        std::filesystem::remove(entry, error);
        return !error;
    }
    const std::optional<std::filesystem::path> executable = runningExecutable();
    const std::string name = PelmBundle::main().resolvedAppName("Fennimor");
    // A line break would end the key early and smuggle in keys of its own.
    if (!executable || hasControlCharacter(executable->string()) || hasControlCharacter(name)) {
        return false;
    }
    return writeAtomically(entry, entryText(name, *executable));
}

}  // namespace PelmLaunchAtLogin

}  // namespace pelm
