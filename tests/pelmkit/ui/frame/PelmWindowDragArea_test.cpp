#include "pelmkit/ui/frame/PelmWindowDragArea.h"

#include "pelmkit/core/system/PelmUserDefaults.h"
#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"

#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using pelm::PelmTitlebarDoubleClickAction;
using pelm::PelmWindowDragArea;

TEST(PelmWindowDragArea, TheUsersDoubleClickSettingDecides) {
    const std::pair<std::optional<std::string>, PelmTitlebarDoubleClickAction> cases[] = {
        {"Minimize", PelmTitlebarDoubleClickAction::minimize},
        {"None", PelmTitlebarDoubleClickAction::none},
        {"Maximize", PelmTitlebarDoubleClickAction::zoom},
        {std::nullopt, PelmTitlebarDoubleClickAction::zoom},
        // The comparison is exact.
        {"minimize", PelmTitlebarDoubleClickAction::zoom},
        {"Fill", PelmTitlebarDoubleClickAction::zoom},
    };
    for (const auto& [setting, action] : cases) {
        SCOPED_TRACE(setting.value_or("(unset)"));
        EXPECT_EQ(PelmWindowDragArea::doubleClickAction(setting), action);
    }
}

TEST(PelmWindowDragArea, TheSettingIsReadFromTheGlobalDomainWhenTheApplicationHasNone) {
    auto defaults = std::make_shared<pelm::PelmInMemoryUserDefaults>();
    pelm::PelmUserDefaults::setShared(defaults);
    EXPECT_EQ(PelmWindowDragArea::storedDoubleClickSetting(), std::nullopt);
    defaults->setString("NSGlobalDomain", "AppleActionOnDoubleClick", "Minimize");
    EXPECT_EQ(PelmWindowDragArea::storedDoubleClickSetting(), "Minimize");
    pelm::PelmUserDefaults::setShared(nullptr);
}

TEST(PelmWindowDragArea, ZoomTogglesMaximizedAndMinimizeMinimizes) {
    QWindow window;
    window.show();
    PelmWindowDragArea::perform(PelmTitlebarDoubleClickAction::zoom, window);
    EXPECT_TRUE(window.windowStates() & Qt::WindowMaximized);
    PelmWindowDragArea::perform(PelmTitlebarDoubleClickAction::zoom, window);
    EXPECT_FALSE(window.windowStates() & Qt::WindowMaximized);
    PelmWindowDragArea::perform(PelmTitlebarDoubleClickAction::none, window);
    EXPECT_EQ(window.windowStates(), Qt::WindowNoState);
    PelmWindowDragArea::perform(PelmTitlebarDoubleClickAction::minimize, window);
    EXPECT_TRUE(window.windowStates() & Qt::WindowMinimized);
}

}  // namespace
