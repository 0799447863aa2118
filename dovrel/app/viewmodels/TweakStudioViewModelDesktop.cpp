// The screenshot folder chooser and showing a folder.

#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "pelmkit/core/files/PelmPathNormalization.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace dovrel {

namespace {

constexpr const char* kScreenshotLocationTweakId = "screenshots.location";

}  // namespace

void TweakStudioViewModel::chooseScreenshotFolder() {
    const auto folder = session_->askFolder(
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
    session_->launch([folder, missing](StudioWorkspace& workspace) {
        std::error_code error;
        if (!std::filesystem::is_directory(folder, error)) {
            throw std::runtime_error(missing);
        }
        workspace.openFolder(folder);
    });
}

}  // namespace dovrel
