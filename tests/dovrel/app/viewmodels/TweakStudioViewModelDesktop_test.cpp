// Values from QML, the screenshot folder chooser and showing a folder.

#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

// No extra setup; the tests use the fixture's executor, dialog and workspace fakes.
class TweakStudioViewModelDesktopTest : public test_support::StudioViewModelFixture {};

TEST_F(TweakStudioViewModelDesktopTest, QmlValuesAreWrittenOnlyAsTheTweaksKind) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    // QML hands every number over as a double.
    model.applyValue(QString("dock.tilesize"), QVariant(64.0), false);
    ASSERT_TRUE(processEventsUntil([&] { return model.changeHistory().size() == 1; }));
    // A whole-number double is stored as an integer value, matching the int kind of dock.tilesize.
    EXPECT_EQ(model.catalogState().liveValues.at("dock.tilesize"), TweakValue::makeInt(64));

    const auto& tileSize = *TweakCatalog::tweak("dock.tilesize");
    // 64.5 has no integer form, so it is refused with an error toast, and the executor still shows
    // a single write.
    EXPECT_EQ(toastOf([&] { model.applyValue(QString("dock.tilesize"), QVariant(64.5), false); }),
              "'64.5' is not a value '" + tileSize.titleEN + "' can take.");
    EXPECT_TRUE(model.toastIsError());
    EXPECT_EQ(executor->calls(test_support::FakeDefaultsExecutor::Operation::write).size(), 1U);
}

TEST_F(TweakStudioViewModelDesktopTest, TheChosenScreenshotFolderIsWrittenAndItsServiceRestarted) {
    auto& model = viewModel();
    ASSERT_TRUE(reloadAndWait(false));
    model.chooseScreenshotFolder();  // cancelled
    EXPECT_EQ(dialogs->requests.back().title, "Choose Screenshot Save Folder");
    EXPECT_TRUE(executor->calls(test_support::FakeDefaultsExecutor::Operation::write).empty());

    const auto folder = home.home() / "Shots";
    std::filesystem::create_directories(folder);
    // With an existing folder as the dialog's answer, its path is written to screenshots.location
    // and SystemUIServer is restarted once.
    dialogs->answer = folder;
    model.chooseScreenshotFolder();
    ASSERT_TRUE(processEventsUntil([&] { return model.changeHistory().size() == 1; }));
    EXPECT_EQ(model.catalogState().liveValues.at("screenshots.location"),
              TweakValue::makeString(folder.string()));
    EXPECT_EQ(restarts(TweakServiceTarget::systemUIServer), 1);
}

TEST_F(TweakStudioViewModelDesktopTest, OnlyExistingFoldersAtFullPathsAreShown) {
    auto& model = viewModel();
    std::filesystem::create_directories(home.home() / "Desktop");
    std::filesystem::create_directories(home.home() / "Pictures");
    struct Case {
        QString path;
        std::string launch;  // empty: refused with the toast
        std::string toast;
    };
    // Blank input falls back to the Desktop folder, "~" expands to the fixture's home, a relative
    // name is refused, and a missing folder is refused rather than created.
    const Case cases[] = {
        {"  \n", "folder:" + (home.home() / "Desktop").string(), ""},
        {"~/Pictures", "folder:" + (home.home() / "Pictures").string(), ""},
        {"Pictures", "", "'Pictures' is not a full folder path."},
        {"~/Missing", "",
         "The folder '" + (home.home() / "Missing").string() + "' does not exist."},
    };
    for (const auto& testCase : cases) {
        const auto before = workspace->calls().size();
        if (testCase.launch.empty()) {
            EXPECT_EQ(toastOf([&] { model.revealFolderInFinder(testCase.path); }), testCase.toast);
            // A refused path makes no workspace call.
            EXPECT_EQ(workspace->calls().size(), before);
        } else {
            model.revealFolderInFinder(testCase.path);
            ASSERT_TRUE(
                processEventsUntil([&] { return workspace->calls().size() == before + 1; }));
            EXPECT_EQ(workspace->calls().back(), testCase.launch);
        }
    }
    // Nothing is created, here or under the working folder.
    EXPECT_FALSE(std::filesystem::exists(home.home() / "Missing"));
    // The relative name "Pictures" is checked against the process's working directory.
    EXPECT_FALSE(std::filesystem::exists("Pictures"));
}

}  // namespace
}  // namespace dovrel
