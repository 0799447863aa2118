#include "pelmkit/core/version/PelmBundle.h"

#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/plist/PelmPlist.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <plist/plist.h>

#include <cerrno>
#include <cstddef>
#include <system_error>

namespace pelm {
namespace {

// An Info.plist is a few kilobytes; this is far beyond any real one.
constexpr std::size_t kMaximumInfoPlistSize = 16 * 1024 * 1024;

// Info.plist in XML or binary form; null when missing, unreadable or not a dictionary. Bundles come
// from folders anyone can write to, so the file must be a regular one of sane size (a FIFO would
// block the scan, /dev/zero would never end) and nested no deeper than libplist can follow.
PelmPlistPtr readPropertyList(const std::filesystem::path& path) {
    std::optional<std::string> read;
    try {
        read = readRegularFileContents(path, kMaximumInfoPlistSize);
    } catch (const std::filesystem::filesystem_error&) {
        return nullptr;
    }
    return read ? PelmPlist::parseDictionary(*read) : nullptr;
}

}  // namespace

PelmBundle::PelmBundle(std::optional<std::filesystem::path> bundlePath)
    : bundlePath_(std::move(bundlePath)) {}

PelmBundle PelmBundle::main() {
    std::error_code error;
    const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        return PelmBundle();
    }
    return forExecutable(executable);
}

PelmBundle PelmBundle::forExecutable(const std::filesystem::path& executable) {
    const std::filesystem::path macOS = executable.parent_path();
    const std::filesystem::path contents = macOS.parent_path();
    const std::filesystem::path bundle = contents.parent_path();
    if (macOS.filename() != "MacOS" || contents.filename() != "Contents" ||
        bundle.extension() != ".app") {
        return PelmBundle();
    }
    return PelmBundle(bundle);
}

std::optional<std::filesystem::path> PelmBundle::infoPlistPath() const {
    if (!bundlePath_) {
        return std::nullopt;
    }
    return *bundlePath_ / "Contents" / "Info.plist";
}

std::optional<std::filesystem::path> PelmBundle::resourcesPath() const {
    if (!bundlePath_) {
        return std::nullopt;
    }
    return *bundlePath_ / "Contents" / "Resources";
}

std::optional<std::string> PelmBundle::infoString(const std::string& key) const {
    return infoStrings({key}).front();
}

std::vector<std::optional<std::string>> PelmBundle::infoStrings(
    const std::vector<std::string>& keys) const {
    std::vector<std::optional<std::string>> texts(keys.size());
    const std::optional<std::filesystem::path> path = infoPlistPath();
    if (!path) {
        return texts;
    }
    const PelmPlistPtr root = readPropertyList(*path);
    if (!root) {
        return texts;
    }
    for (std::size_t index = 0; index < keys.size(); ++index) {
        plist_t value = plist_dict_get_item(root.get(), keys[index].c_str());
        if (value == nullptr || plist_get_node_type(value) != PLIST_STRING) {
            continue;
        }
        texts[index] = PelmPlist::stringValue(value);
    }
    return texts;
}

std::string PelmBundle::processName() {
    // glibc's copy of the program's file name, as argv[0] had it.
    return program_invocation_short_name != nullptr ? program_invocation_short_name : "";
}

std::string PelmBundle::resolvedAppName(const std::string& fallback) const {
    std::vector<std::optional<std::string>> candidates =
        infoStrings({"CFBundleDisplayName", "CFBundleName"});
    candidates.emplace_back(processName());
    for (const std::optional<std::string>& candidate : candidates) {
        if (candidate) {
            std::string trimmed = unicode::trimmed(*candidate);
            if (!trimmed.empty()) {
                return trimmed;
            }
        }
    }
    return fallback;
}

}  // namespace pelm
