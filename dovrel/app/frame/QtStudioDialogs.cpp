#include "dovrel/app/frame/QtStudioDialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>

namespace dovrel {

namespace {

// The suffix a name typed without one gets: the first filter's first "*.ext" pattern, so that
// "backup" is saved as "backup.json" as the panel's filter promised.
QString defaultSuffix(const std::vector<StudioDialogs::FileFilter>& filters) {
    if (filters.empty() || filters.front().patterns.empty()) {
        return {};
    }
    const auto& pattern = filters.front().patterns.front();
    if (pattern.rfind("*.", 0) != 0 || pattern.find_first_of("*?[", 2) != std::string::npos) {
        return {};
    }
    return QString::fromStdString(pattern.substr(2));
}

}  // namespace

QStringList QtStudioDialogs::nameFilters(const std::vector<FileFilter>& filters) {
    QStringList list;
    for (const auto& filter : filters) {
        QStringList patterns;
        for (const auto& pattern : filter.patterns) {
            patterns.append(QString::fromStdString(pattern));
        }
        list.append(QString::fromStdString(filter.label) + QStringLiteral(" (") +
                    patterns.join(QLatin1Char(' ')) + QLatin1Char(')'));
    }
    return list;
}

std::optional<std::filesystem::path> QtStudioDialogs::run(
    const std::string& title, const std::function<void(QFileDialog&)>& configure) {
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::nullopt;
    }
    // Over the window the user works in, at the home folder.
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(QString::fromStdString(title));
    dialog.setDirectory(QDir::homePath());
    configure(dialog);
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) {
        return std::nullopt;
    }
    return std::filesystem::path(chosen.front().toStdString());
}

std::optional<std::filesystem::path> QtStudioDialogs::chooseFolder(const std::string& title) {
    return run(title, [](QFileDialog& dialog) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
    });
}

std::optional<std::filesystem::path> QtStudioDialogs::chooseSaveLocation(
    const std::string& title, const std::string& suggestedName,
    const std::vector<FileFilter>& filters) {
    return run(title, [&](QFileDialog& dialog) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setNameFilters(nameFilters(filters));
        dialog.setDefaultSuffix(defaultSuffix(filters));
        dialog.selectFile(QString::fromStdString(suggestedName));
    });
}

std::optional<std::filesystem::path> QtStudioDialogs::chooseFileToOpen(
    const std::string& title, const std::vector<FileFilter>& filters) {
    return run(title, [&](QFileDialog& dialog) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setNameFilters(nameFilters(filters));
    });
}

}  // namespace dovrel
