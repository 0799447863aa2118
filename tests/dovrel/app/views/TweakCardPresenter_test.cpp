#include "dovrel/app/views/TweakCardPresenter.h"

#include "dovrel/app/views/TweakCardStateStore.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <string>

namespace dovrel {
namespace {

// One card over the real view model, as the catalog page shows it.
class TweakCardPresenterTest : public test_support::StudioViewModelFixture {
  protected:
    void showCard(const char* tweakId) {
        ASSERT_TRUE(reloadAndWait(false));
        store.setViewModelObject(&viewModel());
        presenter.setStore(&store);
        presenter.setTweakId(QString::fromLatin1(tweakId));
    }
    std::string command() const {
        return presenter.facts().value(QStringLiteral("command")).toString().toStdString();
    }

    TweakCardStateStore store;
    TweakCardPresenter presenter;
};

// The card copies through the Studio's clipboard (this program has no GUI: a copy past the seam
// to the application's clipboard could not even run here).
TEST_F(TweakCardPresenterTest, CopyPutsThePreviewsCommandOnTheStudiosClipboard) {
    showCard("dock.autohide");
    ASSERT_NE(command().find("com.apple.dock"), std::string::npos) << command();

    presenter.copyCommand();

    EXPECT_EQ(clipboard->text, command());
    EXPECT_FALSE(clipboard->concealed);
    EXPECT_EQ(viewModel().toastMessage(), "Command copied to clipboard.");
    EXPECT_FALSE(viewModel().toastIsError());
}

// Without a clipboard the card says so instead of saying it copied.
TEST_F(TweakCardPresenterTest, WithoutAClipboardTheCardNeverSaysItCopied) {
    clipboard.reset();
    showCard("dock.autohide");

    presenter.copyCommand();

    EXPECT_EQ(viewModel().toastMessage(), "No clipboard is available.");
    EXPECT_TRUE(viewModel().toastIsError());
}

}  // namespace
}  // namespace dovrel
