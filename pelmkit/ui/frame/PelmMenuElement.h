#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <cstdint>
#include <functional>
#include <string>
#include <variant>
#include <vector>

namespace pelm {

// The functions of the menu model. All of them are called on the GUI thread, each time a menu is
// built, about to open or its entries validated, so a title follows the interface language
// without the menu being rebuilt.
using PelmMenuTitle = std::function<std::string()>;
using PelmMenuCheck = std::function<bool()>;
using PelmMenuAction = std::function<void()>;

// The modifier keys of a shortcut, in the Mac's names. Command is the Control key on Linux and
// Control the Meta key; Option is Alt.
enum class PelmMenuModifier : std::uint8_t {
    command = 1U << 0U,
    shift = 1U << 1U,
    option = 1U << 2U,
    control = 1U << 3U,
};
using PelmMenuModifiers = std::uint8_t;
constexpr PelmMenuModifiers operator|(PelmMenuModifier a, PelmMenuModifier b) {
    return static_cast<PelmMenuModifiers>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}
constexpr PelmMenuModifiers menuModifiers(PelmMenuModifier modifier) {
    return static_cast<PelmMenuModifiers>(modifier);
}

// One entry the user can choose. An empty key equivalent means no shortcut, whatever the
// modifiers say. An absent check means always enabled / never hidden; a hidden entry is also
// disabled.
struct PelmMenuItem {
    PelmMenuTitle title;
    std::string keyEquivalent;
    PelmMenuModifiers modifiers = menuModifiers(PelmMenuModifier::command);
    PelmMenuCheck isEnabled;
    PelmMenuCheck isHidden;
    // Disabled while a text field has keyboard focus.
    bool skipWhenEditingText = false;
    PelmMenuAction action;
};

struct PelmMenuDivider {
    PelmMenuCheck isHidden;
};

struct PelmMenuElement;

// An entry whose menu is emptied and filled anew from `items` every time it is about to open.
struct PelmMenuSubmenu {
    PelmMenuTitle title;
    std::function<std::vector<PelmMenuElement>()> items;
};

struct PelmMenuElement {
    std::variant<PelmMenuItem, PelmMenuDivider, PelmMenuSubmenu> value;

    static PelmMenuElement item(PelmMenuTitle title, std::string keyEquivalent,
                                PelmMenuModifiers modifiers, PelmMenuCheck isEnabled,
                                PelmMenuCheck isHidden, bool skipWhenEditingText,
                                PelmMenuAction action);
    static PelmMenuElement divider(PelmMenuCheck isHidden = {});
    static PelmMenuElement submenu(PelmMenuTitle title,
                                   std::function<std::vector<PelmMenuElement>()> items);

    // "Language" / "Dil": first "System Language (<native name of the system's language>)",
    // a divider, then every language by English name, the one in use marked "✓ ". While the
    // stored choice is "system" only the first row carries the mark.
    static PelmMenuElement languageSubmenu(std::function<PelmLanguage()> current,
                                           std::function<void(PelmLanguage)> onSelect);
};

}  // namespace pelm
