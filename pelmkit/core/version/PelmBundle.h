#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// An application bundle laid out as on macOS: "<Name>.app/Contents/Info.plist" beside
// "Contents/MacOS/<program>" and "Contents/Resources". A program that does not run from inside
// such a folder has a bundle without an information dictionary, whose values are all absent.
class PelmBundle {
  public:
    // The bundle rooted at `bundlePath` (the ".app" folder); absent means no bundle.
    explicit PelmBundle(std::optional<std::filesystem::path> bundlePath = std::nullopt);

    // The running program's bundle, found from /proc/self/exe.
    static PelmBundle main();
    // The bundle of a program at `executable`, when it lies in "<Name>.app/Contents/MacOS".
    static PelmBundle forExecutable(const std::filesystem::path& executable);

    const std::optional<std::filesystem::path>& bundlePath() const { return bundlePath_; }
    std::optional<std::filesystem::path> infoPlistPath() const;
    std::optional<std::filesystem::path> resourcesPath() const;

    // The text under `key` in Info.plist; absent when there is no dictionary, no such key, or
    // the value is not text. The file is read on every call.
    std::optional<std::string> infoString(const std::string& key) const;
    // The texts under several keys, in their order, from one reading of the file.
    std::vector<std::optional<std::string>> infoStrings(const std::vector<std::string>& keys) const;

    // The running program's name as argv[0] had it (glibc's short name).
    static std::string processName();

    // The running application's name as the user sees it: the display name, else the bundle
    // name, else the process name, trimmed; `fallback` as passed when all of them are blank.
    std::string resolvedAppName(const std::string& fallback) const;

  private:
    std::optional<std::filesystem::path> bundlePath_;
};

}  // namespace pelm
