// What the Studio asks of the desktop: panels, files the user chose, the clipboard and launches.

#include "dovrel/app/viewmodels/StudioSession.h"
#include "pelmkit/core/files/PelmAtomicFile.h"
#include "pelmkit/core/files/PelmFileContents.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace dovrel {

namespace {

// Shared by the three panel methods: when the frame supplied no dialogs, each shows this as an
// error toast and returns nothing.
const char* const kNoPanelEN = "No file dialog is available.";
const char* const kNoPanelTR = "Dosya penceresi kullanılamıyor.";

}  // namespace

// Callers treat an empty answer as nothing to do; saveScriptToDisk, for one, then writes nothing
// and shows no toast of its own.
std::optional<std::filesystem::path> StudioSession::askSaveLocation(
    const std::string& title, const std::string& suggestedName,
    const std::vector<StudioDialogs::FileFilter>& filters) {
    if (!dependencies_.dialogs) {
        showToast(text(kNoPanelEN, kNoPanelTR), true);
        return std::nullopt;
    }
    return dependencies_.dialogs->chooseSaveLocation(title, suggestedName, filters);
}

std::optional<std::filesystem::path> StudioSession::askFileToOpen(const std::string& title) {
    if (!dependencies_.dialogs) {
        showToast(text(kNoPanelEN, kNoPanelTR), true);
        return std::nullopt;
    }
    // The open panel is always filtered to JSON files, the format of imported snapshots and
    // profiles.
    return dependencies_.dialogs->chooseFileToOpen(title, {{"JSON", {"*.json"}}});
}

std::optional<std::filesystem::path> StudioSession::askFolder(const std::string& title) {
    if (!dependencies_.dialogs) {
        showToast(text(kNoPanelEN, kNoPanelTR), true);
        return std::nullopt;
    }
    return dependencies_.dialogs->chooseFolder(title);
}

void StudioSession::writeChosenFile(const std::filesystem::path& file, std::string bytes,
                                    std::optional<mode_t> permissions,
                                    std::function<void()> written) {
    // The write runs on the pool; the second callable runs on the GUI thread with whatever the
    // write threw.
    runOffGuiThread(
        [file, bytes = std::move(bytes), permissions] {
            pelm::PelmAtomicFile::Options options;
            // With a umask of 022, for example, 0666 becomes 0644.
            options.permissions = 0666;  // narrowed by the umask, as any new file of the user
            pelm::PelmAtomicFile::replace(file, bytes, options);
            if (permissions) {
                // Set after the write, whatever the umask; a refusal keeps the file as written.
                std::error_code ignored;
                // The error_code overload does not throw, so a refusal here never becomes the
                // toast of a failed write; with 0755 the file ends up rwxr-xr-x even under a
                // stricter umask.
                std::filesystem::permissions(
                    file, static_cast<std::filesystem::perms>(*permissions), ignored);
            }
        },
        [this, written = std::move(written)](std::exception_ptr error) {
            // On failure `written` is never called, so its success toast does not appear.
            if (error) {
                showToast(errorDescription(error), true);
                return;
            }
            written();
        });
}

void StudioSession::readImportFile(const std::filesystem::path& file,
                                   std::function<void(std::string)> imported,
                                   std::function<void(const std::string&)> failed) {
    // The two callables share this string: the work fills it on the pool and the GUI-thread
    // callable moves it out. The messages are built here, on the GUI thread, in the language
    // current at the call, so the work captures no `this`.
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
                // The size limit arrives as a filesystem_error carrying the tooLarge refusal code;
                // that one becomes the localized message, and any other filesystem error is
                // rethrown unchanged.
                contents = pelm::readRegularFileContents(file, kMaximumImportFileSize);
            } catch (const std::filesystem::filesystem_error& error) {
                if (error.code() == pelm::PelmFileRefusal::tooLarge) {
                    throw std::runtime_error(tooLarge);
                }
                throw;
            }
            // The code treats an empty result as a missing file.
            if (!contents) {
                throw std::runtime_error(missing);
            }
            *bytes = std::move(*contents);
        },
        [this, bytes, imported = std::move(imported),
         failed = std::move(failed)](std::exception_ptr error) {
            // Either `failed` gets the description or `imported` gets the bytes, never both.
            if (error) {
                failed(errorDescription(error));
                return;
            }
            imported(std::move(*bytes));
        });
}

void StudioSession::saveScriptToDisk(const std::string& script,
                                     const std::string& suggestedFileName) {
    const auto file = askSaveLocation(
        text("Export Dovrel Shell Script (.sh)", "Dovrel Kabuk Betiğini (.sh) Dışa Aktar"),
        suggestedFileName, {{"Shell script", {"*.sh"}}, {"Plain text", {"*.txt"}}});
    if (!file) {
        return;
    }
    // 0755 makes the script executable; the toast names only the file, not its folder.
    writeChosenFile(*file, script, 0755, [this, name = file->filename().string()] {
        showToast(text("Exported script to " + name + ".", "Betik " + name + " olarak kaydedildi."),
                  false);
    });
}

// A concealed mark goes through setConcealedText; every other mark is copied as plain text.
void StudioSession::copyToClipboard(const std::string& text, StudioClipboard::Mark mark) {
    if (!dependencies_.clipboard) {
        throw std::runtime_error("No clipboard is available.");
    }
    if (mark == StudioClipboard::Mark::concealed) {
        dependencies_.clipboard->setConcealedText(text);
    } else {
        dependencies_.clipboard->setText(text);
    }
}

// Only std::exception is caught: a missing clipboard turns into an error toast carrying its
// message and a false result.
bool StudioSession::copyTextToClipboard(const std::string& text, StudioClipboard::Mark mark) {
    try {
        copyToClipboard(text, mark);
    } catch (const std::exception& failure) {
        showToast(failure.what(), true);
        return false;
    }
    return true;
}

void StudioSession::launch(std::function<void(StudioWorkspace&)> open,
                           std::function<void()> started) {
    // The work captures the workspace from the dependencies rather than `this`; `started` is
    // optional and runs only when the launch threw nothing.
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

}  // namespace dovrel
