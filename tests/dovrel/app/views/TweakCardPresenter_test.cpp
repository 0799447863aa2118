#include "dovrel/app/views/TweakCardPresenter.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/views/TweakCardStateStore.h"
#include "dovrel/core/engine/DefaultsExecutorError.h"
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
    std::string fact(const char* name) const {
        return presenter.facts().value(QString::fromLatin1(name)).toString().toStdString();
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

// Without Full Disk Access the reload leaves Safari's and Mail's containers out: their values are
// unknown, shown as a failed read is shown, never as "OFF (unset)". Apply stays open (the user may
// want to set it), and once the values are read the card shows them.
TEST_F(TweakCardPresenterTest, AValueTheReloadLeftOutIsUnknownNotUnset) {
    const char* const protectedTweaks[] = {"apps.safari-status-bar", "apps.mail-copy-address"};
    showCard(protectedTweaks[0]);
    for (const char* tweakId : protectedTweaks) {
        SCOPED_TRACE(tweakId);
        presenter.setTweakId(QString::fromLatin1(tweakId));
        EXPECT_EQ(fact("livePill"), "Live: unknown (not read)");
        EXPECT_EQ(fact("switchLabel"), "Unknown (not read)");
        EXPECT_TRUE(presenter.facts().value(QStringLiteral("unread")).toBool());
        EXPECT_FALSE(presenter.facts().value(QStringLiteral("switchOn")).toBool());
        EXPECT_TRUE(presenter.applyEnabled());
    }
    viewModel().catalog().setIncludeProtectedAppsInModes(true);
    ASSERT_TRUE(test_support::processEventsUntil([&] { return !viewModel().isLoading(); }));
    presenter.setTweakId(QString::fromLatin1(protectedTweaks[0]));
    EXPECT_EQ(fact("livePill"), "Live: OFF (unset)");
    EXPECT_FALSE(presenter.facts().value(QStringLiteral("unread")).toBool());
}

// A change that fails names its tweak and what failed, in the interface language: a cause alone
// ("No such file or directory") says neither which change failed nor that one did. A value that
// cannot be read is not changed, and the toast says why.
TEST_F(TweakCardPresenterTest, AFailedChangeNamesItsTweak) {
    struct Case {
        pelm::PelmLanguage language;
        bool unreadable;  // else the write fails
        std::string lead;
        std::string cause;
    };
    const Case cases[] = {
        {pelm::PelmLanguage::en, false,
         "Could not change 'Automatically Hide & Show Dock': ", "No such file or directory"},
        {pelm::PelmLanguage::tr, false,
         "'Dock'u Otomatik Gizle ve Göster' değiştirilemedi: ", "No such file or directory"},
        {pelm::PelmLanguage::en, true, "Could not change 'Automatically Hide & Show Dock': ",
         "The current value could not be read, so nothing was changed."},
        {pelm::PelmLanguage::tr, true, "'Dock'u Otomatik Gizle ve Göster' değiştirilemedi: ",
         "Geçerli değer okunamadı, bu yüzden hiçbir şey değiştirilmedi."},
    };
    // The engine words its own causes in the current language, as the window sets it.
    struct RestoreLanguage {
        ~RestoreLanguage() { pelm::PelmLanguage::setCurrent(pelm::PelmLanguage::en); }
    } restoreLanguage;
    showCard("dock.autohide");
    executor->failChanges(
        "com.apple.dock", "autohide",
        DefaultsExecutorError::commandFailed("defaults write com.apple.dock autohide", 1,
                                             "/nonexistent: No such file or directory"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cause);
        if (c.unreadable) {
            executor->makeUnreadable("com.apple.dock", "autohide");
            ASSERT_TRUE(reloadAndWait(false));
        }
        viewModel().setLanguage(c.language);
        pelm::PelmLanguage::setCurrent(c.language);
        const auto toast = toastOf([&] { presenter.flipSwitch(false); });
        ASSERT_TRUE(toast.has_value());
        EXPECT_TRUE(viewModel().toastIsError());
        EXPECT_TRUE(toast->starts_with(c.lead)) << *toast;
        EXPECT_NE(toast->find(c.cause), std::string::npos) << *toast;
    }
}

}  // namespace
}  // namespace dovrel
