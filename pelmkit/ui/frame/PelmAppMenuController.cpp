#include "pelmkit/ui/frame/PelmAppMenuController.h"

#include "pelmkit/core/feedback/PelmFeedbackService.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/version/PelmAppVersion.h"
#include "pelmkit/core/version/PelmBundle.h"
#include "pelmkit/ui/frame/PelmMenuClearing.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaObject>
#include <QPlainTextEdit>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QTextEdit>
#include <QWindow>

#include <utility>

namespace pelm {

namespace {

// '&' marks a mnemonic in Qt's menu texts; the model's titles are plain text.
QString menuText(const std::string& text) {
    return QString::fromStdString(text).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QKeySequence shortcut(const std::string& keyEquivalent, PelmMenuModifiers modifiers) {
    if (keyEquivalent.empty()) {
        return {};
    }
    const auto has = [modifiers](PelmMenuModifier modifier) {
        return (modifiers & static_cast<PelmMenuModifiers>(modifier)) != 0;
    };
    QString text;
    if (has(PelmMenuModifier::command)) {
        text += QLatin1String("Ctrl+");
    }
    if (has(PelmMenuModifier::control)) {
        text += QLatin1String("Meta+");
    }
    if (has(PelmMenuModifier::option)) {
        text += QLatin1String("Alt+");
    }
    if (has(PelmMenuModifier::shift)) {
        text += QLatin1String("Shift+");
    }
    return QKeySequence(text + QString::fromStdString(keyEquivalent).toUpper());
}

bool isTextInput(const QObject* object) {
    return object != nullptr &&
           (object->inherits("QQuickTextInput") || object->inherits("QQuickTextEdit") ||
            qobject_cast<const QLineEdit*>(object) != nullptr ||
            qobject_cast<const QTextEdit*>(object) != nullptr ||
            qobject_cast<const QPlainTextEdit*>(object) != nullptr);
}

// The focused text field or editor: a widget, or the item with active focus in the Qt Quick
// content of a QQuickWidget or of a Quick window.
QObject* focusedTextInput() {
    QObject* focus = QGuiApplication::focusObject();
    if (auto* quickWidget = qobject_cast<QQuickWidget*>(QApplication::focusWidget())) {
        focus = quickWidget->quickWindow()->activeFocusItem();
    }
    return isTextInput(focus) ? focus : nullptr;
}

// The responder chain's standard editing commands, taken only by a text input, through its own
// slot of that name (undo, cut, selectAll, …). A synthetic key press would not do: a control
// that leaves the key alone hands it to the shortcut map, which runs this same entry again,
// without end.
std::function<void()> sendStandardCommand(const char* slot) {
    return [slot] {
        if (QObject* input = focusedTextInput()) {
            QMetaObject::invokeMethod(input, slot);
        }
    };
}

QWidget* activeWindow() {
    return QApplication::activeWindow();
}

}  // namespace

PelmAppMenuController::PelmAppMenuController(PelmMainMenuArguments arguments, QObject* parent)
    : QObject(parent), arguments_(std::move(arguments)) {
    mainMenu_ = new QMenuBar();
    // Another desktop's global menu would take the bar out of the window; ours stays in it.
    mainMenu_->setNativeMenuBar(false);

    const std::string appName = arguments_.appName;
    QMenu* applicationMenu = addTopLevelMenu({});
    applicationMenu->setTitle(menuText(appName));
    populateApplicationMenu(applicationMenu);

    if (!arguments_.fileMenuItems.empty()) {
        QMenu* fileMenu = addTopLevelMenu([this] { return text("File", "Dosya"); });
        appendElements(arguments_.fileMenuItems, fileMenu);
    }
    populateEditMenu(addTopLevelMenu([this] { return text("Edit", "Düzen"); }));
    for (const auto& custom : arguments_.customMenus) {
        appendElements(custom.elements, addTopLevelMenu(custom.title));
    }
    windowsMenu_ = addTopLevelMenu([this] { return text("Window", "Pencere"); });
    populateWindowMenu(windowsMenu_);
}

PelmAppMenuController::~PelmAppMenuController() {
    if (mainMenu_ && mainMenu_->parent() == nullptr) {
        delete mainMenu_.data();
    }
}

bool PelmAppMenuController::isTextInputFocused() {
    return focusedTextInput() != nullptr;
}

std::string PelmAppMenuController::text(std::string_view en, std::string_view tr) const {
    return pelmText(en, tr, std::nullopt, arguments_.language());
}

QMenu* PelmAppMenuController::newMenu(const PelmMenuTitle& title) {
    auto* menu = new QMenu(mainMenu_);
    if (title) {
        menu->setTitle(menuText(title()));
        menuTitleUpdaters_[menu] = title;
    }
    connect(menu, &QMenu::aboutToShow, this, [this, menu] { menuNeedsUpdate(menu); });
    connect(menu, &QMenu::aboutToHide, this, [this, menu] { releaseEntries(menu); });
    return menu;
}

QMenu* PelmAppMenuController::addTopLevelMenu(const PelmMenuTitle& title) {
    QMenu* menu = newMenu(title);
    mainMenu_->addMenu(menu);
    return menu;
}

QAction* PelmAppMenuController::addBoundItem(QMenu* menu, ItemBinding binding,
                                             const std::string& keyEquivalent,
                                             PelmMenuModifiers modifiers) {
    QAction* action = menu->addAction(menuText(binding.title()));
    action->setShortcut(shortcut(keyEquivalent, modifiers));
    if (binding.isHidden && binding.isHidden()) {
        action->setVisible(false);
    }
    itemBindings_[action] = std::move(binding);
    connect(action, &QAction::triggered, this, [this, action] { handleMenuAction(action); });
    return action;
}

QAction* PelmAppMenuController::addStandardItem(QMenu* menu, PelmMenuTitle title,
                                                const std::string& keyEquivalent,
                                                PelmMenuModifiers modifiers,
                                                std::function<void()> command) {
    QAction* action = menu->addAction(menuText(title()));
    action->setShortcut(shortcut(keyEquivalent, modifiers));
    titleUpdaters_[action] = std::move(title);
    connect(action, &QAction::triggered, this, std::move(command));
    return action;
}

void PelmAppMenuController::populateApplicationMenu(QMenu* menu) {
    const auto command = menuModifiers(PelmMenuModifier::command);
    if (arguments_.onOpenSettings) {
        PelmMenuTitle title = arguments_.settingsTitle
                                  ? arguments_.settingsTitle
                                  : PelmMenuTitle([this] { return text("Settings…", "Ayarlar…"); });
        addBoundItem(menu, {std::move(title), {}, {}, false, arguments_.onOpenSettings}, ",",
                     command);
        menu->addSeparator();
    }
    addBoundItem(
        menu,
        {[this] { return text("Send Feedback & Ideas…", "Geri Bildirim & Fikir Gönder…"); },
         {},
         {},
         false,
         [this] {
             const auto version = PelmAppVersion::current(PelmBundle::main(), "1.0.0", "100");
             PelmFeedbackService::openInBrowser(arguments_.appName, version,
                                                PelmFeedbackKind::feature, arguments_.language(),
                                                std::nullopt, arguments_.urlOpener);
         }},
        "", command);
    menu->addSeparator();
    const std::string appName = arguments_.appName;
    addStandardItem(
        menu, [this, appName] { return text("Hide " + appName, appName + " Uygulamasını Gizle"); },
        "h", command, [this] { hideApplication(); });
    // Hiding the other applications has no meaning on a Linux desktop, so only Show All, which
    // brings back what Hide put away, follows.
    addStandardItem(
        menu, [this] { return text("Show All", "Tümünü Göster"); }, "", command,
        [this] { showAllWindows(); });
    menu->addSeparator();
    addStandardItem(
        menu, [this, appName] { return text("Quit " + appName, appName + " Uygulamasından Çık"); },
        "q", command, [] { QCoreApplication::quit(); });
}

void PelmAppMenuController::populateEditMenu(QMenu* menu) {
    struct Row {
        std::string_view en;
        std::string_view tr;
        std::string key;
        PelmMenuModifiers modifiers;
        // The text inputs' slot; none for Duplicate, which has no standard command.
        const char* command;
        PelmMenuAction PelmEditMenuOverrides::*override;
        PelmMenuCheck PelmEditMenuOverrides::*enabled;
    };
    const auto command = menuModifiers(PelmMenuModifier::command);
    const auto commandShift = PelmMenuModifier::command | PelmMenuModifier::shift;
    const std::vector<Row> rows{
        {"Undo", "Geri Al", "z", command, "undo", &PelmEditMenuOverrides::undo,
         &PelmEditMenuOverrides::canUndo},
        {"Redo", "Yinele", "z", commandShift, "redo", &PelmEditMenuOverrides::redo,
         &PelmEditMenuOverrides::canRedo},
        {"", "", "", 0, nullptr, nullptr, nullptr},
        {"Cut", "Kes", "x", command, "cut", &PelmEditMenuOverrides::cut, nullptr},
        {"Copy", "Kopyala", "c", command, "copy", &PelmEditMenuOverrides::copy, nullptr},
        {"Paste", "Yapıştır", "v", command, "paste", &PelmEditMenuOverrides::paste, nullptr},
        {"Duplicate", "Çoğalt", "d", command, nullptr, &PelmEditMenuOverrides::duplicate, nullptr},
        {"Select All", "Tümünü Seç", "a", command, "selectAll", &PelmEditMenuOverrides::selectAll,
         nullptr},
    };
    const auto& overrides = arguments_.editOverrides;
    for (const Row& row : rows) {
        if (row.override == nullptr) {
            menu->addSeparator();
            continue;
        }
        PelmMenuTitle title = [this, en = row.en, tr = row.tr] { return text(en, tr); };
        PelmMenuAction replacement = overrides ? (*overrides).*row.override : PelmMenuAction();
        const bool isDuplicate = row.override == &PelmEditMenuOverrides::duplicate;
        if (isDuplicate) {
            if (replacement) {
                addBoundItem(menu, {std::move(title), {}, {}, false, std::move(replacement)},
                             row.key, row.modifiers);
            }
            continue;
        }
        if (!replacement) {
            addStandardItem(menu, std::move(title), row.key, row.modifiers,
                            sendStandardCommand(row.command));
            continue;
        }
        PelmMenuCheck isEnabled;
        if (row.enabled != nullptr) {
            isEnabled = [check = (*overrides).*row.enabled] {
                return isTextInputFocused() || !check || check();
            };
        }
        // A focused text field keeps its own editing commands.
        PelmMenuAction action = [replacement, standard = sendStandardCommand(row.command)] {
            if (isTextInputFocused()) {
                standard();
            } else {
                replacement();
            }
        };
        addBoundItem(menu, {std::move(title), std::move(isEnabled), {}, false, std::move(action)},
                     row.key, row.modifiers);
    }
}

void PelmAppMenuController::populateWindowMenu(QMenu* menu) {
    const auto command = menuModifiers(PelmMenuModifier::command);
    addStandardItem(
        menu, [this] { return text("Minimize", "Küçült"); }, "m", command,
        [] {
            if (QWidget* window = activeWindow()) {
                window->showMinimized();
            }
        });
    addStandardItem(
        menu, [this] { return text("Close Window", "Pencereyi Kapat"); },
        arguments_.closeWindowKeyEquivalent, arguments_.closeWindowModifiers,
        [] {
            if (QWidget* window = activeWindow()) {
                window->close();
            }
        });
    menu->addSeparator();
    addStandardItem(
        menu, [this] { return text("Bring All to Front", "Tümünü Öne Getir"); }, "", command,
        [] {
            for (QWidget* window : QApplication::topLevelWidgets()) {
                if (window->isVisible() && !window->isMinimized()) {
                    window->raise();
                }
            }
        });
}

void PelmAppMenuController::appendElements(const std::vector<PelmMenuElement>& elements,
                                           QMenu* menu) {
    for (const auto& element : elements) {
        if (const auto* item = std::get_if<PelmMenuItem>(&element.value)) {
            addBoundItem(menu,
                         {item->title, item->isEnabled, item->isHidden, item->skipWhenEditingText,
                          item->action},
                         item->keyEquivalent, item->modifiers);
        } else if (const auto* divider = std::get_if<PelmMenuDivider>(&element.value)) {
            QAction* separator = menu->addSeparator();
            if (divider->isHidden) {
                separator->setVisible(!divider->isHidden());
                hiddenChecks_[separator] = divider->isHidden;
            }
        } else if (const auto* submenu = std::get_if<PelmMenuSubmenu>(&element.value)) {
            QMenu* child = newMenu(submenu->title);
            child->setParent(menu, child->windowFlags());
            dynamicSubmenuBuilders_[child] = submenu->items;
            titleUpdaters_[child->menuAction()] = submenu->title;
            menu->addMenu(child);
            appendElements(submenu->items(), child);
        }
    }
}

void PelmAppMenuController::unregisterBindings(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        itemBindings_.erase(action);
        hiddenChecks_.erase(action);
        titleUpdaters_.erase(action);
        if (QMenu* child = action->menu()) {
            unregisterBindings(child);
            menuTitleUpdaters_.erase(child);
            dynamicSubmenuBuilders_.erase(child);
        }
    }
}

void PelmAppMenuController::menuNeedsUpdate(QMenu* menu) {
    if (const auto title = menuTitleUpdaters_.find(menu); title != menuTitleUpdaters_.end()) {
        menu->setTitle(menuText(title->second()));
    }
    if (const auto builder = dynamicSubmenuBuilders_.find(menu);
        builder != dynamicSubmenuBuilders_.end()) {
        const auto build = builder->second;
        unregisterBindings(menu);
        clearMenuAndSubmenus(*menu);
        appendElements(build(), menu);
        return;
    }
    for (QAction* action : menu->actions()) {
        refreshEntry(action);
    }
}

void PelmAppMenuController::retitleMenus() {
    for (const auto& [menu, title] : menuTitleUpdaters_) {
        menu->setTitle(menuText(title()));
    }
}

void PelmAppMenuController::refreshEntry(QAction* action) {
    if (itemBindings_.count(action) != 0) {
        action->setEnabled(validateMenuItem(action));
        return;
    }
    if (const auto title = titleUpdaters_.find(action); title != titleUpdaters_.end()) {
        action->setText(menuText(title->second()));
    }
    if (const auto hidden = hiddenChecks_.find(action); hidden != hiddenChecks_.end()) {
        action->setVisible(!hidden->second());
    }
}

bool PelmAppMenuController::validateMenuItem(QAction* action) {
    const auto found = itemBindings_.find(action);
    if (found == itemBindings_.end()) {
        return true;
    }
    const ItemBinding& binding = found->second;
    action->setText(menuText(binding.title()));
    const bool hidden = binding.isHidden && binding.isHidden();
    action->setVisible(!hidden);
    if (hidden) {
        return false;
    }
    if (binding.skipWhenEditingText && isTextInputFocused()) {
        return false;
    }
    return !binding.isEnabled || binding.isEnabled();
}

void PelmAppMenuController::releaseEntries(QMenu* menu) {
    for (QAction* action : menu->actions()) {
        if (itemBindings_.count(action) != 0) {
            action->setEnabled(true);
            action->setVisible(true);
        }
    }
}

void PelmAppMenuController::handleMenuAction(QAction* action) {
    const auto found = itemBindings_.find(action);
    if (found == itemBindings_.end() || !validateMenuItem(action)) {
        return;
    }
    // The action may rebuild the very menu that holds the entry: run a copy.
    const auto run = found->second.action;
    if (run) {
        run();
    }
}

void PelmAppMenuController::releaseBindings() {
    itemBindings_.clear();
    hiddenChecks_.clear();
    titleUpdaters_.clear();
    menuTitleUpdaters_.clear();
    dynamicSubmenuBuilders_.clear();
    arguments_ = PelmMainMenuArguments();
}

void PelmAppMenuController::hideApplication() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->isWindow() && window->windowType() == Qt::Window) {
            hiddenWindows_.emplace_back(window);
            window->hide();
        }
    }
}

void PelmAppMenuController::showAllWindows() {
    for (const auto& window : hiddenWindows_) {
        if (window) {
            window->show();
        }
    }
    hiddenWindows_.clear();
}

}  // namespace pelm
