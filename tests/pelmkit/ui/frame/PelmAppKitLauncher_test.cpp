#include "pelmkit/ui/frame/PelmAppKitLauncher.h"

#include "pelmkit/ui/frame/PelmAppMenuController.h"
#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"

#include <QMenuBar>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records what the launcher tells it, and what it found in place when it was told.
struct Journal {
    std::vector<std::string> calls;
    bool menuInPlaceAtLaunch = false;
    bool menuInPlaceAtRelease = false;
};

class RecordingDelegate : public pelm::PelmApplicationDelegate {
  public:
    explicit RecordingDelegate(std::shared_ptr<Journal> journal) : journal_(std::move(journal)) {}
    void applicationDidFinishLaunching() override {
        journal_->calls.emplace_back("didFinishLaunching");
        auto* controller = pelm::PelmAppKitLauncher::menuController();
        journal_->menuInPlaceAtLaunch = controller != nullptr && controller->mainMenu() != nullptr;
        // Quitting as the Quit entry does, from inside the loop.
        QTimer::singleShot(0, [] { QCoreApplication::quit(); });
    }
    bool applicationShouldTerminateAfterLastWindowClosed() override { return false; }
    void applicationWillTerminate() override { journal_->calls.emplace_back("willTerminate"); }
    ~RecordingDelegate() override {
        journal_->calls.emplace_back("released");
        journal_->menuInPlaceAtRelease = pelm::PelmAppKitLauncher::menuController() != nullptr;
    }

  private:
    std::shared_ptr<Journal> journal_;
};

TEST(PelmAppKitLauncher, ADelegateOnlyTheLauncherHoldsLivesThroughTheWholeRun) {
    auto journal = std::make_shared<Journal>();
    pelm::PelmMainMenuArguments arguments;
    arguments.appName = "Example";
    arguments.language = [] { return pelm::PelmLanguage(pelm::PelmLanguage::en); };

    const int status =
        pelm::PelmAppKitLauncher::run(std::make_shared<RecordingDelegate>(journal), arguments);

    EXPECT_EQ(status, 0);
    EXPECT_THAT(journal->calls,
                ::testing::ElementsAre("didFinishLaunching", "willTerminate", "released"));
    EXPECT_TRUE(journal->menuInPlaceAtLaunch);
    EXPECT_FALSE(QApplication::quitOnLastWindowClosed());
    EXPECT_EQ(pelm::PelmAppKitLauncher::menuController(), nullptr) << "let go once the loop ended";
}

TEST(PelmAppKitLauncher, ADelegateTheMenuHoldsTooIsToldItsEndAndLetGoBeforeTheMenu) {
    auto journal = std::make_shared<Journal>();
    auto delegate = std::make_shared<RecordingDelegate>(journal);
    pelm::PelmMainMenuArguments arguments;
    arguments.appName = "Example";
    // An application's own menu entries act on its delegate and hold it.
    arguments.language = [delegate] { return pelm::PelmLanguage(pelm::PelmLanguage::en); };
    pelm::PelmAppKitLauncher::install(delegate, std::move(arguments));
    delegate.reset();

    pelm::PelmAppKitLauncher::release();  // a host without the loop

    EXPECT_THAT(journal->calls, ::testing::ElementsAre("willTerminate", "released"));
    EXPECT_TRUE(journal->menuInPlaceAtRelease);
    EXPECT_EQ(pelm::PelmAppKitLauncher::delegate(), nullptr);
    EXPECT_EQ(pelm::PelmAppKitLauncher::menuController(), nullptr);
}

}  // namespace
