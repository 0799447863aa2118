#include "pelmkit/ui/frame/PelmAppMenuController.h"

#include "tests/pelmkit/ui/frame/MenuTexts.h"
#include "tests/pelmkit/ui/frame/QtGuiTestApplication.h"

#include <QAction>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickWidget>
#include <QTest>
#include <QVBoxLayout>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using pelm::PelmAppMenuController;
using pelm::PelmLanguage;
using pelm::PelmMenuElement;
using pelm::PelmMenuModifier;
using test_support::menuEntries;
using test_support::menuEntry;
using test_support::plainMenuText;
using ::testing::ElementsAre;

std::vector<std::string> menuTitles(QMenuBar* bar) {
    std::vector<std::string> titles;
    for (QAction* action : bar->actions()) {
        titles.push_back(plainMenuText(action->menu()->title()));
    }
    return titles;
}

class PelmAppMenuControllerTest : public ::testing::Test {
  protected:
    PelmLanguage language = PelmLanguage::en;
    int settingsOpened = 0;
    int chosen = 0;
    bool enabled = false;
    bool hidden = false;
    int builds = 0;

    pelm::PelmMainMenuArguments arguments() {
        pelm::PelmMainMenuArguments result;
        result.appName = "Dovrel";
        result.language = [this] { return language; };
        result.onOpenSettings = [this] { ++settingsOpened; };
        result.closeWindowKeyEquivalent = "w";
        result.urlOpener = [](const std::string&) {};
        std::vector<PelmMenuElement> elements;
        elements.push_back(PelmMenuElement::item(
            [this] { return language == PelmLanguage::tr ? "Yenile" : "Reload"; }, "r",
            pelm::menuModifiers(PelmMenuModifier::command), [this] { return enabled; },
            [this] { return hidden; }, false, [this] { ++chosen; }));
        elements.push_back(PelmMenuElement::item([] { return "Search-proof"; }, "1",
                                                 pelm::menuModifiers(PelmMenuModifier::command), {},
                                                 {}, true, [this] { ++chosen; }));
        elements.push_back(PelmMenuElement::divider());
        elements.push_back(PelmMenuElement::submenu(
            [] { return "Profiles"; },
            [this] {
                ++builds;
                std::vector<PelmMenuElement> items;
                for (int i = 0; i < builds; ++i) {
                    items.push_back(PelmMenuElement::item(
                        [i] { return "Profile " + std::to_string(i); }, "",
                        pelm::menuModifiers(PelmMenuModifier::command), {}, {}, false, [] {}));
                }
                return items;
            }));
        result.customMenus.emplace_back("Tools", std::move(elements));
        return result;
    }
};

TEST_F(PelmAppMenuControllerTest, TheMenuBarHoldsTheApplicationEditCustomAndWindowMenus) {
    PelmAppMenuController controller(arguments());
    QMenuBar* bar = controller.mainMenu();
    EXPECT_THAT(menuTitles(bar), ElementsAre("Dovrel", "Edit", "Tools", "Window"));
    QMenu* application = bar->actions()[0]->menu();
    EXPECT_THAT(menuEntries(application),
                ElementsAre("Settings…", "-", "Send Feedback & Ideas…", "-", "Hide Dovrel",
                            "Show All", "-", "Quit Dovrel"));
    EXPECT_EQ(application->actions()[0]->shortcut(), QKeySequence(QStringLiteral("Ctrl+,")));
    EXPECT_THAT(menuEntries(bar->actions()[1]->menu()),
                ElementsAre("Undo", "Redo", "-", "Cut", "Copy", "Paste", "Select All"));
    EXPECT_THAT(menuEntries(controller.windowsMenu()),
                ElementsAre("Minimize", "Close Window", "-", "Bring All to Front"));
    EXPECT_EQ(menuEntry(controller.windowsMenu(), "Close Window")->shortcut(),
              QKeySequence(QStringLiteral("Ctrl+W")));
}

TEST_F(PelmAppMenuControllerTest, WithoutSettingsOrCloseKeyThoseEntriesAndShortcutsAreMissing) {
    auto withoutSettings = arguments();
    withoutSettings.onOpenSettings = {};
    withoutSettings.closeWindowKeyEquivalent = "";
    withoutSettings.fileMenuItems.push_back(PelmMenuElement::item(
        [] { return "New"; }, "", pelm::menuModifiers(PelmMenuModifier::command), {}, {}, false,
        [] {}));
    PelmAppMenuController controller(std::move(withoutSettings));
    EXPECT_THAT(menuTitles(controller.mainMenu()),
                ElementsAre("Dovrel", "File", "Edit", "Tools", "Window"));
    EXPECT_EQ(menuEntries(controller.mainMenu()->actions()[0]->menu()).front(),
              "Send Feedback & Ideas…");
    EXPECT_TRUE(menuEntry(controller.windowsMenu(), "Close Window")->shortcut().isEmpty());
}

TEST_F(PelmAppMenuControllerTest, TitlesFollowTheLanguageWhenTheirMenuOpens) {
    PelmAppMenuController controller(arguments());
    language = PelmLanguage::tr;
    QMenuBar* bar = controller.mainMenu();
    EXPECT_EQ(plainMenuText(bar->actions()[1]->menu()->title()), "Edit") << "not yet opened";
    for (QAction* action : bar->actions()) {
        controller.menuNeedsUpdate(action->menu());
    }
    EXPECT_THAT(menuTitles(bar), ElementsAre("Dovrel", "Düzen", "Tools", "Pencere"));
    EXPECT_THAT(menuEntries(bar->actions()[0]->menu()),
                ElementsAre("Ayarlar…", "-", "Geri Bildirim & Fikir Gönder…", "-",
                            "Dovrel Uygulamasını Gizle", "Tümünü Göster", "-",
                            "Dovrel Uygulamasından Çık"));
    EXPECT_EQ(menuEntries(bar->actions()[2]->menu()).front(), "Yenile");
}

// The bar shows its menus' titles all the time: a change of language retitles them at once.
TEST_F(PelmAppMenuControllerTest, RetitlingRenamesEveryMenuOfTheBarWithoutOpeningIt) {
    PelmAppMenuController controller(arguments());
    language = PelmLanguage::tr;
    controller.retitleMenus();
    EXPECT_THAT(menuTitles(controller.mainMenu()),
                ElementsAre("Dovrel", "Düzen", "Tools", "Pencere"));
    language = PelmLanguage::en;
    controller.retitleMenus();
    EXPECT_THAT(menuTitles(controller.mainMenu()),
                ElementsAre("Dovrel", "Edit", "Tools", "Window"));
}

TEST_F(PelmAppMenuControllerTest, RulesAreAskedWhenTheMenuOpensAndWhenTheShortcutIsPressed) {
    PelmAppMenuController controller(arguments());
    QMenu* tools = controller.mainMenu()->actions()[2]->menu();
    QAction* reload = tools->actions()[0];
    EXPECT_EQ(reload->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));

    controller.menuNeedsUpdate(tools);
    EXPECT_FALSE(reload->isEnabled());
    emit tools->aboutToHide();
    reload->trigger();
    EXPECT_EQ(chosen, 0) << "refused while its rule says no";

    enabled = true;
    emit tools->aboutToHide();
    reload->trigger();
    EXPECT_EQ(chosen, 1) << "the shortcut asks the rule again, not the last menu";

    hidden = true;
    controller.menuNeedsUpdate(tools);
    EXPECT_FALSE(reload->isVisible());
    EXPECT_FALSE(reload->isEnabled()) << "hidden means disabled even when enabled says yes";
}

TEST_F(PelmAppMenuControllerTest, AnEntryThatSkipsTextEditingIsDisabledWhileAFieldHasFocus) {
    auto args = arguments();
    QMainWindow window;
    auto* field = new QLineEdit(&window);
    window.setCentralWidget(field);
    PelmAppMenuController controller(std::move(args));
    QMenu* tools = controller.mainMenu()->actions()[2]->menu();
    QAction* searchProof = tools->actions()[1];

    EXPECT_TRUE(controller.validateMenuItem(searchProof)) << "no window has focus";
    window.show();
    window.activateWindow();
    field->setFocus();
    ASSERT_TRUE(test_support::processEventsUntil(
        [] { return PelmAppMenuController::isTextInputFocused(); }));
    EXPECT_FALSE(controller.validateMenuItem(searchProof));
    EXPECT_TRUE(controller.validateMenuItem(tools->actions()[0]) == enabled);
}

TEST_F(PelmAppMenuControllerTest, ADynamicSubmenuHoldsOnlyTheEntriesOfItsLastBuild) {
    PelmAppMenuController controller(arguments());
    QMenu* tools = controller.mainMenu()->actions()[2]->menu();
    QMenu* profiles = tools->actions()[3]->menu();
    ASSERT_NE(profiles, nullptr);
    EXPECT_EQ(builds, 1) << "built once with the menu";
    controller.menuNeedsUpdate(profiles);
    controller.menuNeedsUpdate(profiles);
    EXPECT_EQ(builds, 3);
    EXPECT_THAT(menuEntries(profiles), ElementsAre("Profile 0", "Profile 1", "Profile 2"));
}

TEST_F(PelmAppMenuControllerTest, EditOverridesLeaveAFocusedFieldItsOwnCommands) {
    auto args = arguments();
    int undone = 0;
    int duplicated = 0;
    pelm::PelmEditMenuOverrides overrides;
    overrides.undo = [&undone] { ++undone; };
    overrides.canUndo = [] { return false; };
    overrides.duplicate = [&duplicated] { ++duplicated; };
    args.editOverrides = overrides;
    QMainWindow window;
    auto* field = new QLineEdit(&window);
    window.setCentralWidget(field);
    PelmAppMenuController controller(std::move(args));
    QMenu* edit = controller.mainMenu()->actions()[1]->menu();
    EXPECT_THAT(menuEntries(edit), ElementsAre("Undo", "Redo", "-", "Cut", "Copy", "Paste",
                                               "Duplicate", "Select All"));
    QAction* undo = edit->actions()[0];
    QAction* duplicate = menuEntry(edit, "Duplicate");

    EXPECT_FALSE(controller.validateMenuItem(undo)) << "no field: canUndo decides";
    undo->trigger();
    EXPECT_EQ(undone, 0);

    window.show();
    window.activateWindow();
    field->setFocus();
    field->insert(QStringLiteral("typed"));
    ASSERT_TRUE(test_support::processEventsUntil(
        [] { return PelmAppMenuController::isTextInputFocused(); }));
    EXPECT_TRUE(controller.validateMenuItem(undo));
    undo->trigger();
    EXPECT_EQ(undone, 0) << "the field undoes its own typing";
    EXPECT_EQ(field->text().toStdString(), "") << "undo reached the field";
    duplicate->trigger();
    EXPECT_EQ(duplicated, 1) << "Duplicate runs whatever has focus";
}

// Qt finds a menu entry's shortcut for a key that the focused control leaves alone. An Edit
// command that handed its key back to that control would trigger itself without end.
TEST_F(PelmAppMenuControllerTest, EditCommandsReachOnlyTextInputsAndNeverTriggerThemselves) {
    QMainWindow window;
    PelmAppMenuController controller(arguments());
    window.setMenuBar(controller.mainMenu());
    QMenu* edit = controller.mainMenu()->actions()[1]->menu();
    auto* button = new QPushButton(QStringLiteral("Apply"));
    auto* quick = new QQuickWidget;
    quick->resize(200, 100);
    auto* plainItem = new QQuickItem(quick->quickWindow()->contentItem());
    QQmlComponent component(quick->engine());
    component.setData("import QtQuick\nTextInput { width: 100; height: 20; text: \"typed\" }",
                      QUrl());
    auto* textInput = qobject_cast<QQuickItem*>(component.create());
    ASSERT_NE(textInput, nullptr);
    textInput->setParentItem(quick->quickWindow()->contentItem());
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->addWidget(button);
    layout->addWidget(quick);
    window.setCentralWidget(content);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(test_support::processEventsUntil([&] { return window.isActiveWindow(); }));

    struct Case {
        const char* focus;
        QWidget* widget;
        QQuickItem* item;
    };
    for (const Case& test :
         {Case{"button", button, nullptr}, Case{"Quick item", quick, plainItem}}) {
        SCOPED_TRACE(test.focus);
        test.widget->setFocus();
        if (test.item != nullptr) {
            test.item->forceActiveFocus();
        }
        ASSERT_TRUE(test_support::processEventsUntil([&] { return test.widget->hasFocus(); }));
        EXPECT_FALSE(PelmAppMenuController::isTextInputFocused());
        menuEntry(edit, "Copy")->trigger();
        QTest::keyClick(test.widget, Qt::Key_C, Qt::ControlModifier);
        QTest::keyClick(test.widget, Qt::Key_V, Qt::ControlModifier);
    }

    quick->setFocus();
    textInput->forceActiveFocus();
    ASSERT_TRUE(test_support::processEventsUntil(
        [] { return PelmAppMenuController::isTextInputFocused(); }));
    menuEntry(edit, "Select All")->trigger();
    EXPECT_EQ(textInput->property("selectedText").toString().toStdString(), "typed");
    delete textInput;
}

}  // namespace
