#include "dovrel/app/frame/QtStudioDialogs.h"

#include "tests/dovrel/app/frame/StudioTestWorld.h"
#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"
#include "tests/support/TextFiles.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using dovrel::QtStudioDialogs;
using Filter = dovrel::StudioDialogs::FileFilter;

// Answers the next panel the way `answer` says, as the user would, and keeps what it showed.
class PanelAnswer {
  public:
    explicit PanelAnswer(std::function<void(QFileDialog&)> answer) : answer_(std::move(answer)) {
        timer_.setInterval(5);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QFileDialog*>(widget);
                if (dialog != nullptr && dialog->isVisible()) {
                    timer_.stop();
                    title = dialog->windowTitle().toStdString();
                    nameFilters = dialog->nameFilters();
                    fileMode = dialog->fileMode();
                    answer_(*dialog);
                    return;
                }
            }
        });
        timer_.start();
    }

    std::optional<std::string> title;
    QStringList nameFilters;
    std::optional<QFileDialog::FileMode> fileMode;

  private:
    std::function<void(QFileDialog&)> answer_;
    QTimer timer_;
};

class QtStudioDialogsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The widget panels, whatever the desktop offers: only they can be answered here.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        fs::create_directories(home.home());
    }

    test_support::StudioTestWorld world;
    const test_support::ScopedTestHome& home = world.home();
    QtStudioDialogs dialogs;
};

TEST(QtStudioDialogsFilters, EachFilterIsItsLabelAndPatterns) {
    EXPECT_EQ(
        QtStudioDialogs::nameFilters({{"Shell script", {"*.sh"}}, {"Text", {"*.txt", "*.text"}}}),
        QStringList(
            {QStringLiteral("Shell script (*.sh)"), QStringLiteral("Text (*.txt *.text)")}));
    EXPECT_TRUE(QtStudioDialogs::nameFilters({}).isEmpty());
}

TEST_F(QtStudioDialogsTest, CancellingAnyPanelChoosesNothing) {
    const auto cancel = [](QFileDialog& dialog) { dialog.reject(); };
    {
        PanelAnswer answer(cancel);
        EXPECT_EQ(dialogs.chooseFolder("Choose Screenshot Save Folder"), std::nullopt);
        EXPECT_EQ(answer.title, "Choose Screenshot Save Folder");
        EXPECT_EQ(answer.fileMode, QFileDialog::Directory);
    }
    {
        PanelAnswer answer(cancel);
        EXPECT_EQ(dialogs.chooseSaveLocation("Export", "a.json", {{"JSON", {"*.json"}}}),
                  std::nullopt);
        EXPECT_EQ(answer.title, "Export");
    }
    {
        PanelAnswer answer(cancel);
        EXPECT_EQ(dialogs.chooseFileToOpen("Import", {{"JSON", {"*.json"}}}), std::nullopt);
        EXPECT_EQ(answer.fileMode, QFileDialog::ExistingFile);
        EXPECT_EQ(answer.nameFilters, QStringList(QStringLiteral("JSON (*.json)")));
    }
}

TEST_F(QtStudioDialogsTest, TheSavePanelProposesTheNameAndAddsTheFiltersSuffix) {
    {
        std::string proposed;
        PanelAnswer answer([&proposed](QFileDialog& dialog) {
            proposed = fs::path(dialog.selectedFiles().value(0).toStdString()).filename().string();
            static_cast<QDialog&>(dialog).accept();  // QFileDialog hides it
        });
        EXPECT_EQ(dialogs.chooseSaveLocation("Export Dovrel Snapshot", "my-setup.dovrel.json",
                                             {{"JSON", {"*.json"}}}),
                  home.home() / "my-setup.dovrel.json");
        EXPECT_EQ(proposed, "my-setup.dovrel.json");
    }
    {
        // A name typed without a suffix gets the first filter's.
        PanelAnswer answer([](QFileDialog& dialog) {
            dialog.selectFile(QStringLiteral("backup"));
            static_cast<QDialog&>(dialog).accept();  // QFileDialog hides it
        });
        EXPECT_EQ(dialogs.chooseSaveLocation("Export", "x.sh",
                                             {{"Shell script", {"*.sh"}}, {"Text", {"*.txt"}}}),
                  home.home() / "backup.sh");
    }
}

TEST_F(QtStudioDialogsTest, OpenAndFolderPanelsGiveWhatTheUserChose) {
    const auto file = home.home() / "profile.dovrel-profile.json";
    test_support::writeFile(file, "{}");
    const auto folder = home.home() / "Shots";
    fs::create_directories(folder);
    {
        PanelAnswer answer([&file](QFileDialog& dialog) {
            dialog.selectFile(QString::fromStdString(file.string()));
            static_cast<QDialog&>(dialog).accept();  // QFileDialog hides it
        });
        EXPECT_EQ(dialogs.chooseFileToOpen("Import", {{"JSON", {"*.json"}}}), file);
    }
    {
        PanelAnswer answer([&folder](QFileDialog& dialog) {
            dialog.selectFile(QString::fromStdString(folder.string()));
            static_cast<QDialog&>(dialog).accept();  // QFileDialog hides it
        });
        EXPECT_EQ(dialogs.chooseFolder("Choose"), folder);
    }
}

}  // namespace
