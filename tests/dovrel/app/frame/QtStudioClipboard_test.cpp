#include "dovrel/app/frame/QtStudioClipboard.h"

#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "tests/dovrel/app/frame/StudioTestWorld.h"
#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(QtStudioClipboard, TextRoundTripsThroughTheApplicationsClipboard) {
    dovrel::QtStudioClipboard clipboard;
    clipboard.setText("defaults write com.apple.dock \"autohide\" -bool true\nÇ\n");
    EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(),
              "defaults write com.apple.dock \"autohide\" -bool true\nÇ\n");
}

// What a page hands the seam reaches the application's clipboard under the plain text type too
// (which X11 programs reach as UTF8_STRING, STRING and TEXT) and its charset form; a concealed
// text carries the markers clipboard managers honour, a plain one none.
TEST(QtStudioClipboard, TextIsOfferedAsOrdinaryTextAndOnlyASecretIsMarked) {
    struct Case {
        const char* name;
        bool concealed;
    };
    const Case cases[] = {{"plain", false}, {"concealed", true}};
    const std::string payload = "WIFI:T:WPA;S:Çay Ağı;P:p\\;w;;";
    dovrel::QtStudioClipboard clipboard;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QGuiApplication::clipboard()->clear();
        if (c.concealed) {
            clipboard.setConcealedText(payload);
        } else {
            clipboard.setText(payload);
        }
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        ASSERT_NE(copied, nullptr);
        const QByteArray bytes = QByteArray::fromStdString(payload);
        EXPECT_EQ(copied->data(QStringLiteral("text/plain")), bytes);
        EXPECT_EQ(copied->data(QStringLiteral("text/plain;charset=utf-8")), bytes);
        EXPECT_EQ(copied->text().toUtf8(), bytes);
        EXPECT_EQ(copied->hasFormat(QStringLiteral("x-kde-passwordManagerHint")), c.concealed);
        EXPECT_EQ(copied->hasFormat(QStringLiteral("org.nspasteboard.ConcealedType")), c.concealed);
    }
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
