#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/ui/frame/PelmCustomMenu.h"
#include "pelmkit/ui/frame/PelmEditMenuOverrides.h"
#include "pelmkit/ui/frame/PelmMenuElement.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace pelm {

// What an application hands the kit for its main menu (see PelmAppMenuController).
struct PelmMainMenuArguments {
    // The application menu's title and the name in its Hide and Quit entries.
    std::string appName;
    // The interface language, asked at every build and refresh of a text.
    std::function<PelmLanguage()> language;
    // Empty: "Settings…" / "Ayarlar…".
    PelmMenuTitle settingsTitle;
    // Empty: no Settings entry.
    PelmMenuAction onOpenSettings;
    // Empty: no File menu.
    std::vector<PelmMenuElement> fileMenuItems;
    std::optional<PelmEditMenuOverrides> editOverrides;
    // Between Edit and Window, in this order.
    std::vector<PelmCustomMenu> customMenus;
    // Empty: Close Window has no shortcut.
    std::string closeWindowKeyEquivalent;
    PelmMenuModifiers closeWindowModifiers = menuModifiers(PelmMenuModifier::command);
    // Where the feedback entry's page is shown; empty means the default browser.
    std::function<void(const std::string& url)> urlOpener;
};

}  // namespace pelm
