#include "dovrel/app/frame/QtStudioClipboard.h"

#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "tests/dovrel/app/frame/StudioTestWorld.h"
#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"

#include <QClipboard>
#include <QGuiApplication>

#include <gtest/gtest.h>

namespace {

TEST(QtStudioClipboard, TextRoundTripsThroughTheApplicationsClipboard) {
    dovrel::QtStudioClipboard clipboard;
    clipboard.setText("defaults write com.apple.dock \"autohide\" -bool true\nÇ\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "defaults write com.apple.dock \"autohide\" -bool true\nÇ\n");
}

TEST(QtStudioClipboard, TheStudioCopiesAProfilesScriptThroughIt) {
    test_support::StudioTestWorld world;
    const auto delegate = world.makeDelegate();
    auto& viewModel = delegate->viewModel();
    const auto& profile = viewModel.profiles().profiles().front();
    QGuiApplication::clipboard()->clear();

    viewModel.profiles().copyProfileScript(profile);

    EXPECT_FALSE(viewModel.toastIsError()) << viewModel.toastMessage().value_or("");
    EXPECT_EQ(QGuiApplication::clipboard()->text().left(2).toStdString(), "#!");
}

}  // namespace
