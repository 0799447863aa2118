/*
 * Checks the version badge state's text and tooltip, its present and dismiss flag, and the
 * feedback launcher's page URL. The badge shows the short version after a v and adds the build in
 * brackets only when showBuild is set. The tooltip always carries both and follows the language.
 * The launcher hands its URL to an injected opener, which the test records instead of opening
 * anything.
 */
#include "pelmkit/ui/views/PelmVersionBadgeState.h"

#include "pelmkit/ui/views/PelmFeedbackLauncher.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using pelm::PelmVersionBadgeState;

TEST(PelmVersionBadgeState, BadgeTextAndTooltip) {
    struct Case {
        bool showBuild;
        const char* language;
        QString badge;
        QString tooltip;
    };
    const Case cases[] = {
        {false, "en", "v1.2.0",
         QString::fromUtf8("Version v1.2.0 (45) \u2014 Click to view Release History & Logs")},
        {true, "en", "v1.2.0 (45)",
         QString::fromUtf8("Version v1.2.0 (45) \u2014 Click to view Release History & Logs")},
        {true, "tr", "v1.2.0 (45)",
         QString::fromUtf8(
             "Sürüm v1.2.0 (45) \u2014 Sürüm Geçmişi ve Logları görmek için tıklayın")},
    };
    for (const Case& c : cases) {
        PelmVersionBadgeState state;
        state.setProperty("shortVersion", "1.2.0");
        state.setProperty("buildNumber", "45");
        state.setProperty("showBuild", c.showBuild);
        state.setProperty("language", c.language);
        EXPECT_EQ(state.badgeText(), c.badge);
        EXPECT_EQ(state.tooltip(), c.tooltip);
    }
}

TEST(PelmVersionBadgeState, PresentAndDismiss) {
    PelmVersionBadgeState state;
    EXPECT_FALSE(state.isPresented());
    // present and dismiss set and clear a single flag that starts false.
    state.present();
    EXPECT_TRUE(state.isPresented());
    state.dismiss();
    EXPECT_FALSE(state.isPresented());
}

TEST(PelmFeedbackLauncher, OpensThePageWithItsValues) {
    std::vector<std::string> opened;
    pelm::PelmFeedbackLauncher launcher;
    // The opener replaces the real one, so opening only appends the URL.
    launcher.setOpener([&](const std::string& url) { opened.push_back(url); });
    launcher.setProperty("appName", "Dovrel");
    launcher.setProperty("shortVersion", "1.0.0");
    launcher.setProperty("buildNumber", "100");
    launcher.setProperty("language", "tr");
    launcher.setProperty("baseURL", "https://feedback.example.org");
    launcher.open();
    launcher.setProperty("baseURL", "file:///etc/passwd");  // refused: opens nothing
    // A base URL with the file scheme is refused, so only the first open is recorded. That URL
    // starts with the https base and carries the feature type and the Turkish feedback path.
    launcher.open();
    ASSERT_EQ(opened.size(), 1U);
    EXPECT_TRUE(opened[0].starts_with("https://feedback.example.org/")) << opened[0];
    EXPECT_NE(opened[0].find("type=feature"), std::string::npos) << opened[0];
    EXPECT_NE(opened[0].find("/tr/geri-bildirim"), std::string::npos) << opened[0];
}

}  // namespace
