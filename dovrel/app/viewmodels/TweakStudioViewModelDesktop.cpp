// What the Studio asks of the desktop: panels, the clipboard, launches and folders.

#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "pelmkit/core/files/PelmAtomicFile.h"
#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/files/PelmPathNormalization.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace dovrel {

namespace {

constexpr const char* kScreenshotLocationTweakId = "screenshots.location";

}  // namespace

std::optional<std::filesystem::path> TweakStudioViewModel::askSaveLocation(
    const std::string& title, const std::string& suggestedName,
    const std::vector<StudioDialogs::FileFilter>& filters) {
    if (!dependencies_.dialogs) {
        showToast(text("No file dialog is available.", "Dosya penceresi kullanılamıyor."), true);
        return std::nullopt;
    }
    return dependencies_.dialogs->chooseSaveLocation(title, suggestedName, filters);
}

std::optional<std::filesystem::path> TweakStudioViewModel::askFileToOpen(const std::string& title) {
    if (!dependencies_.dialogs) {
        showToast(text("No file dialog is available.", "Dosya penceresi kullanılamıyor."), true);
        return std::nullopt;
    }
    return dependencies_.dialogs->chooseFileToOpen(title, {{"JSON", {"*.json"}}});
}

void TweakStudioViewModel::writeChosenFile(const std::filesystem::path& file, std::string bytes,
                                           std::optional<mode_t> permissions,
                                           std::function<void()> written) {
    runOffGuiThread(
        [file, bytes = std::move(bytes), permissions] {
            pelm::PelmAtomicFile::Options options;
            options.permissions = 0666;  // narrowed by the umask, as any new file of the user
            pelm::PelmAtomicFile::replace(file, bytes, options);
            if (permissions) {
                // Set after the write, whatever the umask; a refusal keeps the file as written.
                std::error_code ignored;
                std::filesystem::permissions(
                    file, static_cast<std::filesystem::perms>(*permissions), ignored);
            }
        },
        [this, written = std::move(written)](std::exception_ptr error) {
            if (error) {
                showToast(errorDescription(error), true);
                return;
            }
            written();
        });
}

void TweakStudioViewModel::readImportFile(const std::filesystem::path& file,
                                          std::function<void(std::string)> imported,
                                          std::function<void(const std::string&)> failed) {
    auto bytes = std::make_shared<std::string>();
    const auto name = file.filename().string();
    const auto tooLarge = text("The file '" + name + "' is larger than 4 MiB.",
                               "'" + name + "' dosyası 4 MiB'tan büyük.");
    const auto missing =
        text("The file '" + name + "' does not exist.", "'" + name + "' dosyası yok.");
    runOffGuiThread(
        [file, bytes, tooLarge, missing] {
            std::optional<std::string> contents;
            try {
                contents = pelm::readRegularFileContents(file, kMaximumImportFileSize);
            } catch (const std::filesystem::filesystem_error& error) {
                if (error.code() == pelm::PelmFileRefusal::tooLarge) {
                    throw std::runtime_error(tooLarge);
                }
                throw;
            }
            if (!contents) {
                throw std::runtime_error(missing);
            }
            *bytes = std::move(*contents);
        },
        [this, bytes, imported = std::move(imported),
         failed = std::move(failed)](std::exception_ptr error) {
            if (error) {
                failed(errorDescription(error));
                return;
            }
            imported(std::move(*bytes));
        });
}

void TweakStudioViewModel::copyToClipboard(const std::string& text) {
    if (!dependencies_.clipboard) {
        throw std::runtime_error("No clipboard is available.");
    }
    dependencies_.clipboard->setText(text);
}

bool TweakStudioViewModel::copyTextToClipboard(const std::string& text) {
    try {
        copyToClipboard(text);
    } catch (const std::exception& failure) {
        showToast(failure.what(), true);
        return false;
    }
    return true;
}

void TweakStudioViewModel::launch(std::function<void(StudioWorkspace&)> open,
                                  std::function<void()> started) {
    runOffGuiThread(
        [workspace = dependencies_.workspace, open = std::move(open)] { open(*workspace); },
        [this, started = std::move(started)](std::exception_ptr error) {
            if (error) {
                showToast(errorDescription(error), true);
            } else if (started) {
                started();
            }
        });
}

void TweakStudioViewModel::chooseScreenshotFolder() {
    if (!dependencies_.dialogs) {
        showToast(text("No file dialog is available.", "Dosya penceresi kullanılamıyor."), true);
        return;
    }
    const auto folder = dependencies_.dialogs->chooseFolder(
        text("Choose Screenshot Save Folder", "Ekran Görüntüsü Kayıt Klasörü Seç"));
    const auto* tweak = TweakCatalog::tweak(kScreenshotLocationTweakId);
    if (!folder || !tweak) {
        return;
    }
    applyValue(TweakValue::makeString(folder->string()), *tweak, true);
}

void TweakStudioViewModel::revealFolderInFinder(const QString& path) {
    auto trimmed = stdText(path.trimmed());
    if (trimmed.empty()) {
        trimmed = "~/Desktop";
    }
    const auto expanded = pelm::expandingOwnHomeTilde(trimmed);
    const std::filesystem::path folder(expanded.value_or(trimmed));
    // A relative path would name a folder under whatever the working folder happens to be; the
    // file manager is only ever shown a folder that is really there.
    if (!folder.is_absolute()) {
        showToast(text("'" + trimmed + "' is not a full folder path.",
                       "'" + trimmed + "' tam bir klasör yolu değil."),
                  true);
        return;
    }
    const auto missing = text("The folder '" + folder.string() + "' does not exist.",
                              "'" + folder.string() + "' klasörü yok.");
    launch([folder, missing](StudioWorkspace& workspace) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            throw std::runtime_error(missing);
        }
        workspace.openFolder(folder);
    });
}

}  // namespace dovrel
