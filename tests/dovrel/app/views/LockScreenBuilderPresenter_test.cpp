#include "dovrel/app/views/LockScreenBuilderPresenter.h"

#include "dovrel/app/viewmodels/DockExtrasViewModel.h"
#include "dovrel/app/views/LockScreenMessageBuilder.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <future>
#include <string>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

// The builder over the real view model, with its draft in a card store as on the catalog page.
class LockScreenBuilderPresenterTest : public test_support::StudioViewModelFixture {
  protected:
    void start() {
        store.setViewModelObject(&viewModel());
        presenter.setStore(&store);
    }
    std::string fact(const char* key) const {
        return presenter.facts().value(QString::fromLatin1(key)).toString().toStdString();
    }
    bool readAgain() {
        viewModel().dockExtras().refreshLoginWindowText(false);
        return processEventsUntil(
            [this] { return !viewModel().dockExtras().isReadingLoginWindowText(); });
    }

    TweakCardStateStore store;
    LockScreenBuilderPresenter presenter;
};

TEST_F(LockScreenBuilderPresenterTest, TheDraftTakesTheLiveMessageOnceAndReadsReportIt) {
    loginWindowText = "Call 555";
    start();
    EXPECT_EQ(presenter.draft(), "Call 555");
    EXPECT_EQ(fact("currentMessage"), "\"Call 555\"");
    EXPECT_EQ(fact("setCommand"), std::string("sudo defaults write /Library/Preferences/"
                                              "com.apple.loginwindow LoginwindowText 'Call 555'"));
    EXPECT_EQ(fact("feedback"), "");

    // A later change of the live message leaves the draft alone; the read is reported.
    presenter.setDraft("Call 777");
    loginWindowText = "Someone else's";
    ASSERT_TRUE(readAgain());
    EXPECT_EQ(presenter.draft(), "Call 777");
    EXPECT_EQ(fact("currentMessage"), "\"Someone else's\"");
    EXPECT_EQ(fact("feedback"), "✓ Checked (12:34:56) — active Lock Screen message loaded.");
}

TEST_F(LockScreenBuilderPresenterTest, WithoutAMessageAutomaticReadsStaySilentAndCheckLiveReports) {
    start();
    EXPECT_EQ(fact("currentMessage"), "");
    EXPECT_EQ(fact("notSet"), "Not set");
    ASSERT_TRUE(readAgain());
    EXPECT_EQ(fact("feedback"), "");

    // What the user typed before a message appears gives way to it, once.
    presenter.setDraft("typed first");
    std::promise<void> release;
    loginGate = release.get_future().share();
    loginWindowText = "Live text";
    presenter.checkLive();
    EXPECT_TRUE(presenter.facts().value("reading").toBool());
    EXPECT_EQ(fact("feedback"), "Checking live /Library/Preferences/com.apple.loginwindow…");
    release.set_value();
    ASSERT_TRUE(processEventsUntil(
        [this] { return !viewModel().dockExtras().isReadingLoginWindowText(); }));
    EXPECT_EQ(presenter.draft(), "Live text");
    EXPECT_EQ(fact("feedback"), "✓ Checked (12:34:56) — active Lock Screen message loaded.");
    EXPECT_EQ(viewModel().toastMessage(), "✓ Lock screen message is currently set: \"Live text\"");

    loginGate = {};
    loginWindowText.reset();
    presenter.checkLive();
    ASSERT_TRUE(processEventsUntil(
        [this] { return !viewModel().dockExtras().isReadingLoginWindowText(); }));
    EXPECT_EQ(fact("feedback"), "✓ Checked (12:34:56) — no Lock Screen message is set yet.");
    EXPECT_EQ(presenter.draft(), "Live text");
}

TEST_F(LockScreenBuilderPresenterTest, CopyingPutsOnlyAQuotedCommandOnTheClipboard) {
    start();
    struct Case {
        std::string draft;
        void (LockScreenBuilderPresenter::*copy)();
        std::string clipboard;
        std::string toast;
        std::string feedback;
    };
    const std::string set =
        "sudo defaults write /Library/Preferences/com.apple.loginwindow LoginwindowText ";
    const Case cases[] = {
        {"  \n", &LockScreenBuilderPresenter::copySetCommand, "",
         "Type your message in the box above first, then copy the command.",
         "Type your message in the box above first, then copy the command."},
        {"Don't; $(reboot)", &LockScreenBuilderPresenter::copySetCommand,
         set + "'Don'\\''t; $(reboot)'", "Lock Screen command copied — paste in Terminal to apply.",
         "✓ Set command copied — paste into Terminal & enter your Mac password."},
        {"Lost", &LockScreenBuilderPresenter::copySetCommand, set + "Lost",
         "Lock Screen command copied — paste in Terminal to apply.",
         "✓ Set command copied — paste into Terminal & enter your Mac password."},
        {"", &LockScreenBuilderPresenter::copyRemoveCommand,
         std::string(LockScreenMessageBuilder::kRemoveCommand),
         "Lock Screen remove command copied.",
         "✓ Delete command copied — run in Terminal to clear the message."},
    };
    for (const auto& c : cases) {
        clipboard->text.clear();
        presenter.setDraft(QString::fromStdString(c.draft));
        (presenter.*c.copy)();
        EXPECT_EQ(clipboard->text, c.clipboard) << c.draft;
        EXPECT_EQ(viewModel().toastMessage(), c.toast) << c.draft;
        EXPECT_FALSE(viewModel().toastIsError());
        EXPECT_EQ(fact("feedback"), c.feedback) << c.draft;
    }
    // Nothing was ever run: no process was started for a command.
    EXPECT_THAT(workspace->calls(), ::testing::IsEmpty());
}

TEST_F(LockScreenBuilderPresenterTest, OpenTerminalSaysSoOnlyWhenTheTerminalStarted) {
    start();
    presenter.openTerminal();
    EXPECT_EQ(fact("feedback"), "");  // nothing before the launch has answered
    ASSERT_TRUE(processEventsUntil([this] { return !fact("feedback").empty(); }));
    EXPECT_EQ(fact("feedback"),
              "✓ Opened Terminal.app — paste (⌘V) your copied command and press Enter.");
    EXPECT_FALSE(presenter.facts().value("feedbackIsError").toBool());
    EXPECT_EQ(workspace->calls(), std::vector<std::string>{"terminal"});

    workspace->failLaunchesWith("No terminal emulator is installed.");
    presenter.openTerminal();
    ASSERT_TRUE(
        processEventsUntil([this] { return presenter.facts().value("feedbackIsError").toBool(); }));
    EXPECT_EQ(fact("feedback"),
              "Terminal could not be opened — open it yourself and paste (⌘V) your copied "
              "command.");
    EXPECT_TRUE(viewModel().toastIsError());
    EXPECT_EQ(viewModel().toastMessage(), "No terminal emulator is installed.");
}

TEST_F(LockScreenBuilderPresenterTest, TextsFollowTheLanguage) {
    start();
    viewModel().setLanguage(pelm::PelmLanguage::tr);
    EXPECT_EQ(fact("notSet"), "Ayarlı değil");
    EXPECT_EQ(fact("copySet"), "Yazma Komutunu Kopyala");
    EXPECT_THAT(fact("setCommand"),
                ::testing::EndsWith("'Bulursanız lütfen owner@example.com ile iletişime geçin'"));
}

}  // namespace
}  // namespace dovrel
