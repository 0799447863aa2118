#pragma once

#include <QUrl>

#include <filesystem>
#include <functional>

namespace pelm {

// Shows a file selected (or a folder opened) in the desktop's file manager through the
// org.freedesktop.FileManager1 interface on the session bus; where no file manager answers
// there, the folder is opened with `openFallback` (the desktop's URL handler when empty).
namespace PelmFileManagerReveal {

using URLOpener = std::function<void(const QUrl& url)>;

void reveal(const std::filesystem::path& target, bool selectItem,
            const URLOpener& openFallback = {});

}  // namespace PelmFileManagerReveal

}  // namespace pelm
