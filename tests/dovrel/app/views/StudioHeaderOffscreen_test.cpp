// The Studio's headers and its Version & Logs page, offscreen over the real view model: the
// version badge and the feedback button in the sidebar, the badge in the popover, and Dovrel's
// own release notes on the page and in the badge's sheet. Any QML warning fails a test.

#include "tests/dovrel/app/views/StudioOffscreenFixture.h"

#include "pelmkit/core/feedback/PelmFeedbackService.h"
#include "pelmkit/ui/views/PelmFeedbackLauncher.h"
#include "pelmkit/ui/views/PelmReleaseLogReader.h"
#include "pelmkit/ui/views/PelmVersionLogsViewState.h"

#include <QFile>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using studio_offscreen::findItem;
using studio_offscreen::keepPicture;
using studio_offscreen::shown;
using studio_offscreen::StudioViewsOffscreenTest;

// The release notes the program carries.
std::vector<pelm::PelmReleaseLogRecord> bundledReleases() {
    QFile resource(QStringLiteral(":/release-log.jsonl"));
    EXPECT_TRUE(resource.open(QIODevice::ReadOnly));
    return pelm::PelmReleaseLogReader::parse(resource.readAll().toStdString(), "Dovrel");
}

// Every shown text below `item`.
void collectShownTexts(QQuickItem* item, std::vector<QString>& texts) {
    if (!item->isVisible()) {
        return;
    }
    if (item->inherits("QQuickText")) {
        texts.push_back(item->property("text").toString());
    }
    for (QQuickItem* child : item->childItems()) {
        collectShownTexts(child, texts);
    }
}

bool showsText(QQuickItem* item, const QString& text) {
    std::vector<QString> texts;
    collectShownTexts(item, texts);
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

class StudioHeaderOffscreenTest : public StudioViewsOffscreenTest {
  protected:
    // The whole scene of the Studio window, the overlay of its sheets included.
    QQuickItem* scene() const { return content()->quickWindow()->contentItem(); }
    static QRectF sceneRect(QQuickItem* found) {
        return found != nullptr ? found->mapRectToScene(found->boundingRect()) : QRectF();
    }
};

TEST_F(StudioHeaderOffscreenTest, TheSidebarHeaderCarriesTheVersionBadgeAndTheFeedbackButton) {
    QQuickItem* header = item("sidebar.versionBadge");
    ASSERT_TRUE(shown(header));
    QQuickItem* badge = findItem(header, QStringLiteral("versionBadgeButton.badge"));
    QQuickItem* feedback = findItem(header, QStringLiteral("feedbackButton.compact"));
    ASSERT_TRUE(shown(badge));
    ASSERT_TRUE(shown(feedback));
    EXPECT_EQ(findItem(badge, QStringLiteral("versionBadge.text"))->property("text").toString(),
              QStringLiteral("v1.0.0"));

    // Brand, badge and feedback button on one line, in that order, and the whole header inside
    // the column's margins in either language.
    for (const QString& language : {QStringLiteral("tr"), QStringLiteral("en")}) {
        SCOPED_TRACE(language.toStdString());
        viewModel().chooseLanguage(language);
        QCoreApplication::processEvents();
        const QRectF brand = sceneRect(item("sidebar.brand"));
        const QRectF badgeRect = sceneRect(badge);
        const QRectF feedbackRect = sceneRect(feedback);
        EXPECT_LT(brand.right(), badgeRect.left());
        EXPECT_LT(badgeRect.right(), feedbackRect.left());
        EXPECT_TRUE(badgeRect.contains(QPointF(badgeRect.center().x(), brand.center().y())));
        EXPECT_LE(feedbackRect.right(), 248 - 14);
        EXPECT_LE(sceneRect(item("sidebar.tagline")).right(), 248 - 14);
        EXPECT_LT(sceneRect(item("sidebar.tagline")).bottom(),
                  sceneRect(item("sidebar.section.0")).top());
    }

    // The feedback page of this application and version opens; nothing leaves the test.
    auto* launcher = header->findChild<pelm::PelmFeedbackLauncher*>();
    ASSERT_NE(launcher, nullptr);
    std::vector<std::string> opened;
    launcher->setOpener([&opened](const std::string& url) { opened.push_back(url); });
    click(feedback, "feedback");
    const auto expected = pelm::PelmFeedbackService::webFeedbackURL(
        "Dovrel", {"1.0.0", "100"}, pelm::PelmFeedbackKind::feature, pelm::PelmLanguage::en,
        std::nullopt);
    ASSERT_TRUE(expected.has_value());
    EXPECT_EQ(opened, std::vector<std::string>{*expected});

    // The badge opens the version-and-logs page of Dovrel in a sheet, with its release notes.
    click(badge, "badge");
    auto* sheet = header->findChild<QObject*>("versionBadgeButton.sheet");
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(eventually([sheet] { return sheet->property("opened").toBool(); }));
    // Centred over the window (the overlay its place is given in), four fifths of its size.
    const QRectF sheetRect(sheet->property("x").toReal(), sheet->property("y").toReal(),
                           sheet->property("width").toReal(), sheet->property("height").toReal());
    const QSizeF window = content()->size();
    EXPECT_NEAR(sheetRect.center().x(), window.width() / 2, 1.0);
    EXPECT_NEAR(sheetRect.center().y(), window.height() / 2, 1.0);
    EXPECT_NEAR(sheetRect.width(), std::max(720.0, window.width() * 0.8), 1.0);
    const auto releases = bundledReleases();
    ASSERT_FALSE(releases.empty());
    EXPECT_TRUE(eventually(
        [&] { return showsText(scene(), QString::fromStdString(releases.front().summary)); }));
    keepPicture(content(), "studio-version-sheet-en");
    click(findItem(scene(), QStringLiteral("versionLogs.close")), "close");
    EXPECT_TRUE(eventually([sheet] { return !sheet->property("visible").toBool(); }));
}

TEST_F(StudioHeaderOffscreenTest, TheVersionAndLogsPageShowsDovrelsReleaseNotes) {
    click("sidebar.row.versionAndLogs");
    // Made, not only "not hidden": the page comes a frame after the click.
    ASSERT_TRUE(eventually([this] { return showing("studio.versionAndLogs"); }));
    EXPECT_TRUE(shown(item("studio.quickModes")));
    EXPECT_FALSE(shown(item("versionLogs.header")));  // the page has no close button here
    EXPECT_FALSE(shown(item("versionLogs.noReleases")));

    // The notes the program carries, not the record shown when there are none.
    auto* state = item("studio.versionAndLogs")->findChild<pelm::PelmVersionLogsViewState*>();
    ASSERT_NE(state, nullptr);
    const auto releases = bundledReleases();
    EXPECT_EQ(state->releaseRecords(), releases);
    QQuickItem* card = item("versionLogs.releaseCard");
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(showsText(card, QStringLiteral("v1.0.0")));
    EXPECT_TRUE(showsText(card, QString::fromStdString(releases.front().summary)));
    EXPECT_TRUE(showsText(card, QString::fromStdString("\u2022 " + releases.front().details[0])));
    keepPicture(content(), "studio-version-page-en");

    viewModel().chooseLanguage(QStringLiteral("tr"));
    const QString turkish =
        QString::fromStdString(releases.front().localizedSummary(pelm::PelmLanguage::tr));
    ASSERT_NE(turkish.toStdString(), releases.front().summary);
    EXPECT_TRUE(eventually([&] { return showsText(card, turkish); }));
    keepPicture(content(), "studio-version-page-tr");
}

TEST_F(StudioHeaderOffscreenTest, ThePopoverHeaderShowsTheVersion) {
    delegate->menuBarController()->showPopover();
    QQuickView* view = popoverView();
    ASSERT_NE(view, nullptr);
    QQuickItem* root = view->rootObject();
    QQuickItem* badge = findItem(root, QStringLiteral("popover.versionBadge"));
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(shown(badge));
    EXPECT_EQ(findItem(badge, QStringLiteral("versionBadge.text"))->property("text").toString(),
              QStringLiteral("v1.0.0"));
    // At the end of the header line, inside the popover's margin.
    const QRectF badgeRect = sceneRect(badge);
    EXPECT_LT(sceneRect(findItem(root, QStringLiteral("popover.summary"))).right(),
              badgeRect.left());
    EXPECT_NEAR(badgeRect.right(), 316 - 14, 1.0);
    keepPicture(view, "popover-header-en");
}

}  // namespace
