#include "pelmkit/ui/views/PelmDialogFilePicker.h"

#include <QApplication>
#include <QFileDialog>

namespace pelm {

std::optional<QStringList> PelmDialogFilePicker::chooseImageFiles() {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::nullopt;
    }
    const QStringList files = QFileDialog::getOpenFileNames(
        nullptr, QString(), QString(), QStringLiteral("Images (*.png *.jpg *.jpeg *.webp *.gif)"));
    if (files.isEmpty()) {
        return std::nullopt;
    }
    return files;
}

}  // namespace pelm
