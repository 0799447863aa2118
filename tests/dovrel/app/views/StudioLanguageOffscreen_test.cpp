// The language a user chooses in the sidebar's language menu, offscreen over the real view model
// in a temporary home: what is stored, and what the Studio shows when it is started again.

#include "tests/dovrel/app/views/StudioOffscreenFixture.h"

#include "dovrel/app/viewmodels/StudioSession.h"
#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/core/suite/PelmSuiteTelemetryBus.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <string>

namespace {

using pelm::PelmLanguage;
using studio_offscreen::keepPicture;
using studio_offscreen::shown;
using studio_offscreen::StudioViewsOffscreenTest;

// Keeps the Studio's thread of ordered file writes busy while it lives.
class OrderedThreadHeld {
  public:
    explicit OrderedThreadHeld(dovrel::StudioSession& session) {
        session.runOrdered([gate = release_.get_future().share()] { gate.wait(); });
    }
    ~OrderedThreadHeld() { release_.set_value(); }
    OrderedThreadHeld(const OrderedThreadHeld&) = delete;
    OrderedThreadHeld& operator=(const OrderedThreadHeld&) = delete;

  private:
    std::promise<void> release_;
};

class StudioLanguageOffscreenTest : public StudioViewsOffscreenTest {
  protected:
    // The menu's row of a language: the system row comes first, then the sorted languages.
    static std::string rowName(std::optional<PelmLanguage> language) {
        if (!language) {
            return "languageMenuButton.row.0";
        }
        const auto& sorted = PelmLanguage::sortedCases();
        const auto position = std::find(sorted.begin(), sorted.end(), *language) - sorted.begin();
        return "languageMenuButton.row." + std::to_string(position + 1);
    }
    void chooseInMenu(std::optional<PelmLanguage> language) {
        choose("sidebar.language", rowName(language).c_str());
    }
    // Whether the open menu marks the row.
    bool marked(std::optional<PelmLanguage> language) const {
        QQuickItem* row = windowItem(rowName(language).c_str());
        EXPECT_TRUE(row != nullptr && shown(row)) << rowName(language);
        return row != nullptr && row->property("marked").toBool();
    }
    // The primary line of Dovrel's tile in the suite, once it has been published.
    static std::optional<std::string> tilePrimaryMetric() {
        for (const auto& tile : pelm::PelmSuiteTelemetryBus::shared().readLiveTiles(
                 std::chrono::system_clock::now(), 3600)) {
            if (tile.app == pelm::PelmSuiteApp::dovrel) {
                return tile.primaryMetric;
            }
        }
        return std::nullopt;
    }
};

// "System Language" is stored as the choice to follow the system, not as the language the
// system has now: the tile the choice publishes does not overwrite it, and the Studio started
// again still marks the system row.
TEST_F(StudioLanguageOffscreenTest, SystemLanguageIsStillChosenAfterARestart) {
    // The system speaks Turkish; the user first picks a language of their own.
    const test_support::ScopedEnvironmentVariable system("LANGUAGE", std::string("tr"));
    chooseInMenu(PelmLanguage::de);
    ASSERT_TRUE(eventually([this] { return viewModel().language() == PelmLanguage::de; }));
    EXPECT_EQ(PelmLanguage::storedPreferenceCode(), "de");

    {
        // The Studio's files are written one after another on one thread; here that thread is
        // still busy with an earlier one when the choice is made, as it is while a log line or a
        // tile is on its way.
        const OrderedThreadHeld held(viewModel().session());
        chooseInMenu(std::nullopt);
    }
    ASSERT_TRUE(eventually([this] { return viewModel().language() == PelmLanguage::tr; }));
    // The tile in the studio's new language is written after the choice was stored.
    ASSERT_TRUE(eventually([] {
        const auto primary = tilePrimaryMetric();
        return primary && (*primary == "Varsayılan" || primary->ends_with(" aktif"));
    })) << tilePrimaryMetric().value_or("<no tile>");
    EXPECT_EQ(PelmLanguage::storedPreferenceCode(), "system");

    restart();
    EXPECT_EQ(PelmLanguage::storedPreferenceCode(), "system");
    EXPECT_EQ(viewModel().language(), PelmLanguage::tr);
    click("sidebar.language");
    ASSERT_TRUE(eventually([this] {
        QQuickItem* row = windowItem(rowName(std::nullopt).c_str());
        return row != nullptr && shown(row) && row->height() > 0;
    }));
    EXPECT_TRUE(marked(std::nullopt));
    EXPECT_FALSE(marked(PelmLanguage::tr));
    EXPECT_FALSE(marked(PelmLanguage::de));
    keepPicture(content(), "studio-language-menu-system");
}

// A language of the menu is stored as that language and survives a restart the same way.
TEST_F(StudioLanguageOffscreenTest, AChosenLanguageIsStillChosenAfterARestart) {
    const test_support::ScopedEnvironmentVariable system("LANGUAGE", std::string("tr"));
    chooseInMenu(std::nullopt);
    ASSERT_TRUE(eventually([this] { return viewModel().language() == PelmLanguage::tr; }));
    {
        const OrderedThreadHeld held(viewModel().session());
        chooseInMenu(PelmLanguage::en);
    }
    ASSERT_TRUE(eventually([this] { return viewModel().language() == PelmLanguage::en; }));
    ASSERT_TRUE(eventually([] {
        const auto primary = tilePrimaryMetric();
        return primary && (*primary == "Defaults" || primary->ends_with(" modified"));
    })) << tilePrimaryMetric().value_or("<no tile>");
    EXPECT_EQ(PelmLanguage::storedPreferenceCode(), "en");

    restart();
    EXPECT_EQ(viewModel().language(), PelmLanguage::en);
    click("sidebar.language");
    ASSERT_TRUE(eventually([this] {
        QQuickItem* row = windowItem(rowName(PelmLanguage::en).c_str());
        return row != nullptr && shown(row) && row->height() > 0;
    }));
    EXPECT_FALSE(marked(std::nullopt));
    EXPECT_TRUE(marked(PelmLanguage::en));
}

}  // namespace
