#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace dovrel {

// The modal file panels of the Studio. They need a window, so the application frame supplies
// the real ones; tests answer with fakes. Every call runs on the GUI thread and returns the
// chosen location, or nothing when the user cancelled.
class StudioDialogs {
  public:
    // What a panel offers: a label and its patterns ("*.json").
    struct FileFilter {
        std::string label;
        std::vector<std::string> patterns;
    };

    virtual ~StudioDialogs() = default;

    // One existing or newly created folder.
    virtual std::optional<std::filesystem::path> chooseFolder(const std::string& title) = 0;
    // Where to write a new file, proposing `suggestedName`.
    virtual std::optional<std::filesystem::path> chooseSaveLocation(
        const std::string& title, const std::string& suggestedName,
        const std::vector<FileFilter>& filters) = 0;
    // One existing file to read.
    virtual std::optional<std::filesystem::path> chooseFileToOpen(
        const std::string& title, const std::vector<FileFilter>& filters) = 0;
};

}  // namespace dovrel
