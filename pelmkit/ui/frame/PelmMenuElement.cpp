#include "pelmkit/ui/frame/PelmMenuElement.h"

#include "pelmkit/core/localization/PelmLocalization.h"

#include <memory>
#include <utility>

namespace pelm {

namespace {

constexpr std::string_view checkMark = "\u2713 ";

std::vector<PelmMenuElement> languageRows(const std::function<PelmLanguage()>& current,
                                          const std::function<void(PelmLanguage)>& onSelect) {
    const PelmLanguage language = current();
    const PelmLanguage system = PelmLanguage::systemResolved();
    const bool followsSystem = PelmLanguage::isFollowingSystem();
    const auto plainItem = [](std::string title, PelmMenuAction action) {
        return PelmMenuElement::item([title = std::move(title)] { return title; }, "",
                                     menuModifiers(PelmMenuModifier::command), {}, {}, false,
                                     std::move(action));
    };

    std::vector<PelmMenuElement> rows;
    const std::string systemTitle =
        std::string(followsSystem ? checkMark : "") +
        pelmText("System Language", "Sistem Dili", std::nullopt, language) + " (" +
        std::string(system.nativeName()) + ")";
    rows.push_back(plainItem(systemTitle, [onSelect] {
        PelmLanguage::applyFollowSystem([&onSelect] { onSelect(PelmLanguage::systemResolved()); });
    }));
    rows.push_back(PelmMenuElement::divider());
    for (const PelmLanguage row : PelmLanguage::sortedCases()) {
        const bool marked = row == language && !followsSystem;
        rows.push_back(
            plainItem(std::string(marked ? checkMark : "") + row.displayName(), [onSelect, row] {
                PelmLanguage::setCurrent(row);
                onSelect(row);
            }));
    }
    return rows;
}

}  // namespace

PelmMenuElement PelmMenuElement::item(PelmMenuTitle title, std::string keyEquivalent,
                                      PelmMenuModifiers modifiers, PelmMenuCheck isEnabled,
                                      PelmMenuCheck isHidden, bool skipWhenEditingText,
                                      PelmMenuAction action) {
    return {PelmMenuItem{std::move(title), std::move(keyEquivalent), modifiers,
                         std::move(isEnabled), std::move(isHidden), skipWhenEditingText,
                         std::move(action)}};
}

PelmMenuElement PelmMenuElement::divider(PelmMenuCheck isHidden) {
    return {PelmMenuDivider{std::move(isHidden)}};
}

PelmMenuElement PelmMenuElement::submenu(PelmMenuTitle title,
                                         std::function<std::vector<PelmMenuElement>()> items) {
    return {PelmMenuSubmenu{std::move(title), std::move(items)}};
}

PelmMenuElement PelmMenuElement::languageSubmenu(std::function<PelmLanguage()> current,
                                                 std::function<void(PelmLanguage)> onSelect) {
    PelmMenuTitle title = [current] {
        return pelmText("Language", "Dil", std::nullopt, current());
    };
    return submenu(std::move(title),
                   [current = std::move(current), onSelect = std::move(onSelect)] {
                       return languageRows(current, onSelect);
                   });
}

}  // namespace pelm
