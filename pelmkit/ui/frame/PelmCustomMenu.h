#pragma once

#include "pelmkit/ui/frame/PelmMenuElement.h"

#include <string>
#include <utility>
#include <vector>

namespace pelm {

// One top-level menu of the application. Its elements become entries once, when the main menu is
// built; their titles and states are refreshed afterwards, and submenus rebuilt on each opening.
struct PelmCustomMenu {
    PelmMenuTitle title;
    std::vector<PelmMenuElement> elements;

    PelmCustomMenu(PelmMenuTitle titleFunction, std::vector<PelmMenuElement> menuElements)
        : title(std::move(titleFunction)), elements(std::move(menuElements)) {}
    PelmCustomMenu(std::string fixedTitle, std::vector<PelmMenuElement> menuElements)
        : title([fixedTitle = std::move(fixedTitle)] { return fixedTitle; }),
          elements(std::move(menuElements)) {}
};

}  // namespace pelm
