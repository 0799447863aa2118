#pragma once

#include "dovrel/app/viewmodels/StudioDialogs.h"

#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QFileDialog;

namespace dovrel {

// The Studio's file panels: the desktop's file dialogs, modal to the window the user works in.
// They need a widgets application (QApplication); under any other every panel counts as
// cancelled.
class QtStudioDialogs : public StudioDialogs {
  public:
    // "Label (*.a *.b)" entries in order; an empty list offers every file.
    static QStringList nameFilters(const std::vector<FileFilter>& filters);

    std::optional<std::filesystem::path> chooseFolder(const std::string& title) override;
    std::optional<std::filesystem::path> chooseSaveLocation(
        const std::string& title, const std::string& suggestedName,
        const std::vector<FileFilter>& filters) override;
    std::optional<std::filesystem::path> chooseFileToOpen(
        const std::string& title, const std::vector<FileFilter>& filters) override;

  private:
    // Makes the panel, lets `configure` set it up and runs it modally; the one location
    // chosen, or nothing.
    static std::optional<std::filesystem::path> run(
        const std::string& title, const std::function<void(QFileDialog&)>& configure);
};

}  // namespace dovrel
