#pragma once

#include "pelmkit/ui/frame/PelmMainMenuArguments.h"

#include <QObject>
#include <QMenuBar>
#include <QPointer>

#include <functional>
#include <map>
#include <string>
#include <vector>

class QAction;
class QMenu;

class QWidget;

namespace pelm {

// Builds an application's whole main menu (application menu, File when given, Edit, the custom
// menus, Window) from the menu model and keeps the model's functions. Before a menu opens it asks
// them for the current titles, hidden and enabled states and rebuilds dynamic submenus; every
// standard text is chosen in the language the application reports at that moment.
//
// Qt has no application-wide menu bar on Linux: the menu bar is handed to the main window, and
// its shortcuts work while that window is active. A shortcut is checked against the entry's rules
// when it is pressed, not when the menu was last shown, so a command that became possible since
// (a restart that is now pending) answers at once.
class PelmAppMenuController : public QObject {
    Q_OBJECT

  public:
    explicit PelmAppMenuController(PelmMainMenuArguments arguments, QObject* parent = nullptr);
    ~PelmAppMenuController() override;
    PelmAppMenuController(const PelmAppMenuController&) = delete;
    PelmAppMenuController& operator=(const PelmAppMenuController&) = delete;

    // Without a parent until a window takes it (QMainWindow::setMenuBar); deleted with that
    // window, or with the controller while no window has it.
    QMenuBar* mainMenu() const { return mainMenu_; }
    QMenu* windowsMenu() const { return windowsMenu_; }

    // A text field or editor of the focused window has keyboard focus.
    static bool isTextInputFocused();

    // What happens just before `menu` opens: its title, its entries' titles and states, or, for
    // a dynamic submenu, its entries built anew.
    void menuNeedsUpdate(QMenu* menu);
    // Every menu's title asked again, for a change of the interface language: the bar shows the
    // titles of its menus at all times, so they cannot wait for their menu to open.
    void retitleMenus();
    // The entry's current title and whether it may be chosen now.
    bool validateMenuItem(QAction* action);
    // Runs the entry's action when it may be chosen now.
    void handleMenuAction(QAction* action);
    // Lets go of every function of the menu model (titles, rules, actions, builders, the
    // language) and of whatever they hold. The menus stay; their entries do nothing from now on.
    void releaseBindings();

  private:
    struct ItemBinding {
        PelmMenuTitle title;
        PelmMenuCheck isEnabled;
        PelmMenuCheck isHidden;
        bool skipWhenEditingText = false;
        PelmMenuAction action;
    };

    std::string text(std::string_view en, std::string_view tr) const;
    QMenu* newMenu(const PelmMenuTitle& title);
    QMenu* addTopLevelMenu(const PelmMenuTitle& title);
    QAction* addBoundItem(QMenu* menu, ItemBinding binding, const std::string& keyEquivalent,
                          PelmMenuModifiers modifiers);
    QAction* addStandardItem(QMenu* menu, PelmMenuTitle title, const std::string& keyEquivalent,
                             PelmMenuModifiers modifiers, std::function<void()> command);
    void populateApplicationMenu(QMenu* menu);
    void populateEditMenu(QMenu* menu);
    void populateWindowMenu(QMenu* menu);
    void appendElements(const std::vector<PelmMenuElement>& elements, QMenu* menu);
    void unregisterBindings(QMenu* menu);
    void refreshEntry(QAction* action);
    // After a menu closes its entries are left enabled and visible, so that their shortcuts
    // reach handleMenuAction, which asks the rules again.
    void releaseEntries(QMenu* menu);
    void hideApplication();
    void showAllWindows();

    PelmMainMenuArguments arguments_;
    QPointer<QMenuBar> mainMenu_;
    QMenu* windowsMenu_ = nullptr;
    std::map<QAction*, ItemBinding> itemBindings_;
    std::map<QAction*, PelmMenuCheck> hiddenChecks_;
    std::map<QAction*, PelmMenuTitle> titleUpdaters_;
    std::map<QMenu*, PelmMenuTitle> menuTitleUpdaters_;
    std::map<QMenu*, std::function<std::vector<PelmMenuElement>()>> dynamicSubmenuBuilders_;
    // The windows that Hide put away, for Show All.
    std::vector<QPointer<QWidget>> hiddenWindows_;
};

}  // namespace pelm
