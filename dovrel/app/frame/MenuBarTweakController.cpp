#include "dovrel/app/frame/MenuBarTweakController.h"

#include "dovrel/app/frame/MenuBarClick.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/models/TweakCategory.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/ui/frame/PelmMenuClearing.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QFont>
#include <QGuiApplication>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickView>
#include <QScreen>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

namespace dovrel {

namespace {

// Property names of a profile action: the profile's id, so that the choice applies the profile
// it named when the menu was built, whatever was added or deleted since.
constexpr char profileIdProperty[] = "dovrelProfileId";

QPixmap drawStatusSymbol(const MenuBarStatusPresentation& presentation, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink =
        presentation.amber
            ? QColor::fromRgbF(static_cast<float>(MenuBarStatusPresentation::amberRed),
                               static_cast<float>(MenuBarStatusPresentation::amberGreen),
                               static_cast<float>(MenuBarStatusPresentation::amberBlue))
            : QColor(Qt::black);
    const double unit = size / 22.0;
    QPen pen(ink, (presentation.semibold ? 2.0 : 1.5) * unit);
    painter.setPen(pen);
    // Two stacked rounded squares with two slider lines: the item's symbol.
    painter.drawRoundedRect(QRectF(4 * unit, 2 * unit, 14 * unit, 14 * unit), 3 * unit, 3 * unit);
    painter.drawLine(QPointF(2 * unit, 8 * unit), QPointF(2 * unit, 18 * unit));
    painter.drawLine(QPointF(2 * unit, 20 * unit), QPointF(14 * unit, 20 * unit));
    painter.drawLine(QPointF(7 * unit, 7 * unit), QPointF(15 * unit, 7 * unit));
    painter.drawLine(QPointF(7 * unit, 11 * unit), QPointF(15 * unit, 11 * unit));
    painter.setBrush(ink);
    painter.drawEllipse(QPointF(9 * unit, 7 * unit), 1.5 * unit, 1.5 * unit);
    painter.drawEllipse(QPointF(13 * unit, 11 * unit), 1.5 * unit, 1.5 * unit);
    if (!presentation.title.empty()) {
        // The count sits in a badge at the lower right.
        const QString count = QString::fromStdString(presentation.title).trimmed();
        QFont font;
        font.setPixelSize(static_cast<int>(9 * unit));
        font.setBold(true);
        painter.setFont(font);
        const QRectF badge(size - 13 * unit, size - 10 * unit, 13 * unit, 10 * unit);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xA9, 0x8B, 0xFF));
        painter.drawRoundedRect(badge, 4 * unit, 4 * unit);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, count);
    }
    return pixmap;
}

// A window lays its items out when it next draws, and a hidden one does not draw; a view sized
// to its root follows the root only in a later turn of the loop. The layouts of `view` are
// brought up to date now, innermost first, until the root's size holds still (a list makes the
// rows it needs as it is laid out, and they are laid out in the next pass), and the view takes
// that size at once.
void layOutNow(QQuickView& view) {
    QQuickItem* root = view.rootObject();
    if (root == nullptr) {
        return;
    }
    const std::function<void(QQuickItem*)> polish = [&polish](QQuickItem* item) {
        for (QQuickItem* child : item->childItems()) {
            polish(child);
        }
        item->ensurePolished();
    };
    for (int pass = 0; pass < 4; ++pass) {
        const QSizeF before = root->size();
        polish(root);
        if (pass > 0 && root->size() == before) {
            break;
        }
    }
    view.resize(root->size().toSize());
}

}  // namespace

MenuBarTweakController::MenuBarTweakController(TweakStudioViewModel& viewModel,
                                               std::function<void()> onOpenStudio,
                                               QQmlEngine& engine, QObject* parent)
    : QObject(parent),
      viewModel_(&viewModel),
      onOpenStudio_(std::move(onOpenStudio)),
      engine_(engine),
      contextMenu_(std::make_unique<QMenu>()) {
    contextMenu_->setObjectName(QStringLiteral("menuBar.contextMenu"));
    connect(contextMenu_.get(), &QMenu::aboutToShow, this, [this] {
        closePopover();
        buildContextMenu(*contextMenu_);
    });
    ensureStatusItem();
    // Queued: the view is drawn after the new value is stored, in a later turn of the loop.
    const auto render = &MenuBarTweakController::renderStatusItem;
    for (auto signal :
         {&CatalogViewModel::liveValuesChanged, &CatalogViewModel::pendingRestartsChanged}) {
        bindings_.append(connect(&viewModel.catalog(), signal, this, render, Qt::QueuedConnection));
    }
    bindings_.append(connect(&viewModel, &TweakStudioViewModel::languageChanged, this, render,
                             Qt::QueuedConnection));
    renderStatusItem();
}

MenuBarTweakController::~MenuBarTweakController() {
    tearDown();
}

void MenuBarTweakController::ensureStatusItem() {
    if (tornDown_ || statusItem_ || !QSystemTrayIcon::isSystemTrayAvailable()) {
        return;
    }
    statusItem_ = new QSystemTrayIcon(this);
    statusItem_->setContextMenu(contextMenu_.get());
    connect(statusItem_, &QSystemTrayIcon::activated, this,
            &MenuBarTweakController::handleActivation);
    // Shown by renderStatusItem() once it has its symbol: shown without one, it would take an
    // empty place in the panel.
}

QIcon MenuBarTweakController::statusIcon(const MenuBarStatusPresentation& presentation) {
    QIcon icon;
    for (const int size : {16, 22, 32, 44}) {
        icon.addPixmap(drawStatusSymbol(presentation, size));
    }
    // A template takes the panel's own colour; the amber of a pending restart stays amber.
    icon.setIsMask(presentation.isTemplate);
    return icon;
}

void MenuBarTweakController::renderStatusItem() {
    if (tornDown_ || !viewModel_) {
        return;
    }
    ensureStatusItem();
    const auto& catalog = viewModel_->catalog();
    presentation_ = MenuBarStatusPresentation::make(
        catalog.knownModifiedTweakCount(), static_cast<int>(catalog.pendingRestartList().size()),
        viewModel_->language());
    if (statusItem_) {
        statusItem_->setIcon(statusIcon(presentation_));
        statusItem_->setToolTip(QString::fromStdString(presentation_.toolTip));
        statusItem_->show();
    }
}

void MenuBarTweakController::handleActivation(QSystemTrayIcon::ActivationReason reason) {
    // The panel reports the click alone: the keys held with it are asked of the display.
    switch (menuBarClickAction(reason, QGuiApplication::queryKeyboardModifiers())) {
        case MenuBarClickAction::showContextMenu:
            showContextMenu();
            break;
        case MenuBarClickAction::togglePopover:
            if (isPopoverShown()) {
                closePopover();
            } else {
                showPopover();
            }
            break;
        case MenuBarClickAction::none:
            break;
    }
}

void MenuBarTweakController::showContextMenu() {
    if (tornDown_) {
        return;
    }
    closePopover();
    // Below the item, 4 pixels apart, where the panel says it is; else at the pointer.
    QPoint position = QCursor::pos();
    if (statusItem_ && statusItem_->geometry().isValid()) {
        const QRect item = statusItem_->geometry();
        position = QPoint(item.left(), item.top() + item.height() + 4);
    }
    contextMenu_->popup(position);
}

void MenuBarTweakController::showPopover() {
    if (tornDown_ || isPopoverShown()) {
        return;
    }
    if (!popover_) {
        popover_ = std::make_unique<QQuickView>(&engine_, nullptr);
        popover_->setObjectName(QStringLiteral("menuBar.popover"));
        popover_->setFlags(Qt::Popup | Qt::FramelessWindowHint);
        popover_->setResizeMode(QQuickView::SizeViewToRootObject);
        popover_->setSource(QUrl(QStringLiteral(
            "qrc:/qt-project.org/imports/Dovrel/Views/MenuBarTweakPopoverView.qml")));
        if (QQuickItem* root = popover_->rootObject()) {
            connect(root, SIGNAL(openStudioRequested()), this, SLOT(openStudioFromPopover()));
            connect(root, SIGNAL(closeRequested()), this, SLOT(closePopover()));
        }
        // Losing the focus to anything else is the click outside that closes a popover.
        connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focus) {
            if (isPopoverShown() && focus != popover_.get()) {
                closePopover();
            }
        });
        // Grown while open (a restart row, a custom profile): placed again, so that its footer
        // stays on the screen.
        connect(popover_.get(), &QWindow::heightChanged, this, [this] {
            if (isPopoverShown()) {
                placePopover();
            }
        });
    }
    // Closed, the popover did not lay out what changed meanwhile; it is placed with the size it
    // will be drawn at.
    layOutNow(*popover_);
    placePopover();
    popover_->show();
    popover_->requestActivate();
}

void MenuBarTweakController::placePopover() {
    QPoint anchor = QCursor::pos();
    if (statusItem_ && statusItem_->geometry().isValid()) {
        anchor = statusItem_->geometry().bottomLeft();
    }
    if (QScreen* screen = QGuiApplication::screenAt(anchor)) {
        const QRect area = screen->availableGeometry();
        anchor.setX(std::max(area.left(), std::min(anchor.x(), area.right() - popover_->width())));
        anchor.setY(std::max(area.top(), std::min(anchor.y(), area.bottom() - popover_->height())));
    }
    popover_->setPosition(anchor);
}

void MenuBarTweakController::closePopover() {
    if (isPopoverShown()) {
        popover_->hide();
    }
}

bool MenuBarTweakController::isPopoverShown() const {
    return popover_ && popover_->isVisible();
}

void MenuBarTweakController::openStudioFromPopover() {
    closePopover();
    if (onOpenStudio_) {
        onOpenStudio_();
    }
}

void MenuBarTweakController::buildContextMenu(QMenu& menu) {
    pelm::clearMenuAndSubmenus(menu);
    if (!viewModel_) {
        return;
    }
    TweakStudioViewModel& viewModel = *viewModel_;
    const pelm::PelmLanguage language = viewModel.language();
    const auto text = [language](const std::string& en, const std::string& tr) {
        return QString::fromStdString(pelm::pelmText(en, tr, std::nullopt, language))
            .replace(QLatin1Char('&'), QLatin1String("&&"));
    };

    QAction* open = menu.addAction(
        text("Open Dovrel Studio (\u2303\u2325T)", "Dovrel Stüdyoyu Aç (\u2303\u2325T)"));
    open->setObjectName(QStringLiteral("menuBar.openStudio"));
    connect(open, &QAction::triggered, this, [this] {
        if (onOpenStudio_) {
            onOpenStudio_();
        }
    });
    menu.addSeparator();

    QMenu* profiles = menu.addMenu(text("Apply Profile", "Profil Uygula"));
    profiles->setObjectName(QStringLiteral("menuBar.profiles"));
    const auto addProfiles = [&](const std::vector<TweakProfile>& list) {
        for (const auto& profile : list) {
            QAction* action = profiles->addAction(text(profile.nameEN, profile.nameTR));
            const QString id = QString::fromStdString(profile.id);
            action->setProperty(profileIdProperty, id);
            connect(action, &QAction::triggered, this, [this, id] { applyProfileById(id); });
        }
    };
    addProfiles(viewModel.profiles().profiles());
    if (!viewModel.profiles().customProfiles().empty()) {
        profiles->addSeparator();
        addProfiles(viewModel.profiles().customProfiles());
    }

    const auto pending = viewModel.catalog().pendingRestartList();
    if (!pending.empty()) {
        std::string names;
        for (const auto target : pending) {
            names += (names.empty() ? "" : ", ") + std::string(displayName(target));
        }
        QAction* restart = menu.addAction(
            text("Restart Pending (" + names + ")", "Bekleyenleri Yenile (" + names + ")"));
        restart->setObjectName(QStringLiteral("menuBar.restartPending"));
        connect(restart, &QAction::triggered, this, [this] {
            if (viewModel_) {
                viewModel_->catalog().restartPendingServices();
            }
        });
    }
    QAction* reload = menu.addAction(text("Reload Live Defaults", "Canlı Ayarları Yenile"));
    reload->setObjectName(QStringLiteral("menuBar.reload"));
    connect(reload, &QAction::triggered, this, [this] {
        if (viewModel_) {
            viewModel_->reloadAllLiveStates(true);
        }
    });
    menu.addSeparator();
    QAction* quit = menu.addAction(text("Quit Dovrel", "Dovrel'ten Çık"));
    quit->setObjectName(QStringLiteral("menuBar.quit"));
    quit->setShortcut(QKeySequence(QStringLiteral("Ctrl+Q")));
    connect(quit, &QAction::triggered, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
}

void MenuBarTweakController::applyProfileById(const QString& profileId) {
    if (!viewModel_) {
        return;
    }
    const std::string id = profileId.toStdString();
    // By id, among the profiles as they are now: one deleted since the menu opened is ignored.
    const auto matches = [&id](const TweakProfile& profile) { return profile.id == id; };
    const auto& builtIn = viewModel_->profiles().profiles();
    const auto& custom = viewModel_->profiles().customProfiles();
    if (auto found = std::find_if(builtIn.begin(), builtIn.end(), matches);
        found != builtIn.end()) {
        viewModel_->profiles().applyProfile(*found);
    } else if (auto other = std::find_if(custom.begin(), custom.end(), matches);
               other != custom.end()) {
        viewModel_->profiles().applyProfile(*other);
    }
}

void MenuBarTweakController::tearDown() {
    if (tornDown_) {
        return;
    }
    tornDown_ = true;
    closePopover();
    for (const auto& binding : bindings_) {
        disconnect(binding);
    }
    bindings_.clear();
    if (statusItem_) {
        statusItem_->hide();
        delete statusItem_.data();
    }
    popover_.reset();
}

}  // namespace dovrel
