#include "dovrel/app/frame/DovrelMain.h"

#include "dovrel/app/frame/DovrelAppDelegate.h"
#include "dovrel/app/viewmodels/AuditViewModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/engine/TweakEngine.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/version/PelmAppVersion.h"
#include "pelmkit/core/version/PelmBundle.h"
#include "pelmkit/ui/frame/PelmAppKitLauncher.h"
#include "pelmkit/ui/frame/PelmDisplayLossGuard.h"
#include "pelmkit/ui/frame/PelmQuitSignals.h"
#include "pelmkit/ui/frame/PelmSingleInstance.h"

#include <QApplication>
#include <QQuickWindow>
#include <QSGRendererInterface>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <optional>
#include <string_view>
#include <utility>

namespace dovrel {

namespace {

using pelm::PelmMenuElement;
using pelm::PelmMenuModifier;
using Kind = TweakSidebarDestination::Kind;

constexpr auto instanceHandOverLimit = std::chrono::seconds(5);
constexpr std::string_view kOpenRequestPrefix = "open ";
constexpr auto relaunchWaitLimit = std::chrono::seconds(15);
// How long an ending without a display waits for the change being written: a little over the
// longest a `defaults` write may take.
constexpr auto lastChangeWaitLimit = std::chrono::seconds(10);

pelm::PelmMenuTitle title(const std::shared_ptr<DovrelAppDelegate>& delegate, std::string en,
                          std::string tr) {
    return [delegate, en = std::move(en), tr = std::move(tr)] {
        return pelm::pelmText(en, tr, std::nullopt, delegate->viewModel().language());
    };
}

PelmMenuElement item(pelm::PelmMenuTitle itemTitle, std::string key,
                     pelm::PelmMenuModifiers modifiers, pelm::PelmMenuAction action,
                     pelm::PelmMenuCheck isEnabled = {}) {
    return PelmMenuElement::item(std::move(itemTitle), std::move(key), modifiers,
                                 std::move(isEnabled), {}, false, std::move(action));
}

// Selects the page, then brings the window forward.
pelm::PelmMenuAction show(const std::shared_ptr<DovrelAppDelegate>& delegate, Kind kind) {
    return [delegate, kind] {
        delegate->viewModel().catalog().setSelectedDestination(
            TweakSidebarDestination::plain(kind));
        delegate->openStudioWindow();
    };
}

std::vector<PelmMenuElement> profileItems(const std::shared_ptr<DovrelAppDelegate>& delegate) {
    const auto& viewModel = delegate->viewModel();
    std::vector<TweakProfile> profiles = viewModel.profiles().profiles();
    profiles.insert(profiles.end(), viewModel.profiles().customProfiles().begin(),
                    viewModel.profiles().customProfiles().end());
    std::vector<PelmMenuElement> items;
    for (auto& profile : profiles) {
        auto name = title(delegate, profile.nameEN, profile.nameTR);
        // The profile as it was when the submenu was built.
        items.push_back(item(std::move(name), "", pelm::menuModifiers(PelmMenuModifier::command),
                             [delegate, profile = std::move(profile)] {
                                 delegate->viewModel().profiles().applyProfile(profile);
                             }));
    }
    return items;
}

// The options of QGuiApplication, QApplication and the X11 platform that take the next
// argument as their value; Qt accepts each with one dash or two.
bool isQtOptionWithValue(std::string_view argument) {
    static constexpr std::array<std::string_view, 16> options{
        "display",         "geometry",           "icon",          "name",
        "platform",        "platformpluginpath", "platformtheme", "plugin",
        "qwindowgeometry", "qwindowicon",        "qwindowtitle",  "session",
        "style",           "stylesheet",         "title",         "visual"};
    if (argument.rfind("--", 0) == 0) {
        argument.remove_prefix(2);
    } else if (argument.rfind('-', 0) == 0) {
        argument.remove_prefix(1);
    } else {
        return false;
    }
    return std::find(options.begin(), options.end(), argument) != options.end();
}

// Only our own scheme is taken as an address: anything else with a colon in it is a value of
// some option, a file name or a display.
bool isDovrelAddress(std::string_view argument) {
    static constexpr std::string_view scheme = "dovrel:";
    return argument.size() > scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), argument.begin(), [](char want, char have) {
               return want == std::tolower(static_cast<unsigned char>(have));
           });
}

std::size_t longestAddressBytes(const DovrelMain::LaunchRequest& request) {
    std::size_t longest = 0;
    for (const auto& url : request.urls) {
        longest = std::max(longest, url.size());
    }
    return longest;
}

// While the application object is made: Qt ends the program with abort() (and a core file) when
// it finds no display to open. The user is told what is missing instead, and the start ends with
// status 1.
class NoDisplayMessage {
  public:
    NoDisplayMessage() : previous_(qInstallMessageHandler(&report)) { forward_ = previous_; }
    ~NoDisplayMessage() {
        qInstallMessageHandler(previous_);
        forward_ = nullptr;
    }
    NoDisplayMessage(const NoDisplayMessage&) = delete;
    NoDisplayMessage& operator=(const NoDisplayMessage&) = delete;

  private:
    static void report(QtMsgType type, const QMessageLogContext& context, const QString& message) {
        if (type != QtFatalMsg) {
            if (forward_ != nullptr) {
                forward_(type, context, message);
            }
            return;
        }
        std::cerr << "dovrel-studio: no display could be opened, so the Studio window cannot be "
                     "shown (DISPLAY="
                  << qEnvironmentVariable("DISPLAY").toStdString()
                  << ", WAYLAND_DISPLAY=" << qEnvironmentVariable("WAYLAND_DISPLAY").toStdString()
                  << "). Start Dovrel in a graphical session, or use `dovrel` in a terminal.\n"
                  << "Qt: " << message.toStdString() << '\n';
        std::cerr.flush();
        std::_Exit(1);
    }

    QtMessageHandler previous_;
    static inline QtMessageHandler forward_ = nullptr;
};

}  // namespace

std::vector<std::string> DovrelMain::LaunchRequest::instanceRequests() const {
    std::vector<std::string> requests;
    for (const auto& url : urls) {
        requests.push_back(std::string(kOpenRequestPrefix) + url);
    }
    if (toggle) {
        requests.emplace_back("toggle");
    }
    if (requests.empty()) {
        requests.emplace_back("reopen");
    }
    return requests;
}

DovrelMain::LaunchRequest DovrelMain::parseArguments(const std::vector<std::string>& arguments) {
    LaunchRequest request;
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        if (argument == "--version" || argument == "-v") {
            request.printVersion = true;
        } else if (argument == "--toggle") {
            request.toggle = true;
        } else if (argument == "--relaunch") {
            request.relaunch = true;
        } else if (isQtOptionWithValue(argument)) {
            // Qt reads these and their values itself ("-display :0", "-platform xcb").
            ++index;
        } else if (isDovrelAddress(argument)) {
            // Addresses from the desktop (Exec=dovrel-studio %u).
            request.urls.push_back(argument);
        }
    }
    return request;
}

std::string DovrelMain::versionLine() {
    return "Dovrel " + pelm::PelmAppVersion::current(pelm::PelmBundle::main(), "1.0.0", "100")
                           .detailedDisplay();
}

pelm::PelmCustomMenu DovrelMain::customMenu(const std::shared_ptr<DovrelAppDelegate>& delegate) {
    const auto command = pelm::menuModifiers(PelmMenuModifier::command);
    std::vector<PelmMenuElement> elements;
    elements.push_back(item(title(delegate, "Open Studio Window (\u2303\u2325T)",
                                  "Stüdyo Penceresini Aç (\u2303\u2325T)"),
                            "", command, [delegate] { delegate->openStudioWindow(); }));
    elements.push_back(
        item(title(delegate, "Reload Live System Defaults", "Canlı Sistem Ayarlarını Yenile"), "r",
             command, [delegate] { delegate->viewModel().reloadAllLiveStates(true); }));
    elements.push_back(
        item(title(delegate, "Run Health & Optimization Audit", "Canlı Sağlık Denetimini Çalıştır"),
             "a", PelmMenuModifier::command | PelmMenuModifier::shift, [delegate] {
                 show(delegate, Kind::audit)();
                 delegate->viewModel().audit().runLiveAudit();
             }));
    elements.push_back(PelmMenuElement::divider());
    for (const auto& page : TweakSidebarDestination::sidebarOrder()) {
        if (const auto entry = page.menuEntry()) {
            elements.push_back(
                item(title(delegate, std::string(entry->title.en), std::string(entry->title.tr)),
                     std::string(entry->key), command, show(delegate, page.kind())));
        }
    }
    elements.push_back(PelmMenuElement::divider());
    elements.push_back(PelmMenuElement::submenu(
        title(delegate, "Quick & Custom Profiles", "Hızlı & Özel Profiller"),
        [delegate] { return profileItems(delegate); }));
    const auto hasPending = [delegate] {
        return !delegate->viewModel().catalog().pendingRestartList().empty();
    };
    elements.push_back(item(
        title(delegate, "Restart Pending Services", "Bekleyen Servisleri Yeniden Başlat"), "r",
        PelmMenuModifier::command | PelmMenuModifier::option,
        [delegate, hasPending] {
            if (hasPending()) {
                delegate->viewModel().catalog().restartPendingServices();
            }
        },
        hasPending));
    return pelm::PelmCustomMenu("Dovrel", std::move(elements));
}

pelm::PelmMainMenuArguments DovrelMain::menuArguments(
    const std::shared_ptr<DovrelAppDelegate>& delegate) {
    pelm::PelmMainMenuArguments arguments;
    arguments.appName = "Dovrel";
    arguments.language = [delegate] { return delegate->viewModel().language(); };
    arguments.onOpenSettings = show(delegate, Kind::versionAndLogs);
    arguments.customMenus.push_back(customMenu(delegate));
    arguments.closeWindowKeyEquivalent = "w";
    arguments.closeWindowModifiers = pelm::menuModifiers(PelmMenuModifier::command);
    return arguments;
}

int DovrelMain::main(int argc, char** argv, const LaunchHook& whenLaunching) {
    // Whatever escapes still ends as a failure the user is told of, never as an abort.
    try {
        return run(argc, argv, whenLaunching);
    } catch (const std::exception& error) {
        std::cerr << "Error: " << error.what() << '\n';
    } catch (...) {
        std::cerr << "Error: Dovrel ended with an unexpected failure.\n";
    }
    return 1;
}

int DovrelMain::run(int argc, char** argv, const LaunchHook& whenLaunching) {
    const LaunchRequest request = parseArguments({argv + 1, argv + argc});
    if (request.printVersion) {
        std::cout << versionLine() << '\n';
        return 0;
    }
    // Before the application object: a start that only hands its request to the running Dovrel
    // needs no display, and one that needs a display and has none is told so below.
    pelm::PelmSingleInstance instance("com.fennimor.dovrel");
    if (request.relaunch) {
        if (!instance.waitForLock(relaunchWaitLimit)) {
            std::cerr << "dovrel-studio: the running Dovrel did not end; not starting another.\n";
            return 1;
        }
    } else {
        switch (instance.claim(request.instanceRequests(), instanceHandOverLimit)) {
            case pelm::PelmSingleInstance::Role::primary:
                break;
            case pelm::PelmSingleInstance::Role::forwarded:
                return 0;
            case pelm::PelmSingleInstance::Role::requestTooLong:
                std::cerr << "dovrel-studio: the address is too long for the running Dovrel ("
                          << longestAddressBytes(request) << " bytes; it takes at most "
                          << pelm::PelmSingleInstance::maxLineBytes - kOpenRequestPrefix.size() - 1
                          << ").\n";
                return 1;
            case pelm::PelmSingleInstance::Role::failed:
                std::cerr << "dovrel-studio: Dovrel seems to be running but does not answer.\n";
                return 1;
        }
    }

    // The Studio draws flat content; the software renderer needs no GL driver (Xvfb, remote
    // desktops) and Qt's QT_QUICK_BACKEND still chooses another.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    std::optional<NoDisplayMessage> noDisplay(std::in_place);
    QApplication application(argc, argv);
    noDisplay.reset();
    QApplication::setOrganizationName(QStringLiteral("Fennimor"));
    QApplication::setApplicationName(QStringLiteral("Dovrel"));
    // No display name of its own: Qt would append it to every window title, and the Studio
    // window's title is exactly "Dovrel — by Fennimor". Where Qt wants one it takes the name.
    QApplication::setDesktopFileName(QStringLiteral("dovrel-studio"));
    if (!instance.startListening()) {
        std::cerr << "dovrel-studio: cannot take requests of later starts at "
                  << instance.socketPath() << ".\n";
        return 1;
    }

    // A start that arrives while this instance ends waits for it instead of handing over.
    QObject::connect(&application, &QCoreApplication::aboutToQuit, &instance,
                     &pelm::PelmSingleInstance::stopListening);
    auto dependencies = DovrelAppDelegate::systemDependencies();
    // Whatever ends the process at once finishes the change being written first, so that a
    // running batch stops between two changes with all its records. The engine, not the
    // delegate, is kept for that: it stays alive as long as the guards below.
    const auto finishTheChangeUnderWay = [engine = dependencies.engine] {
        if (engine) {
            engine->stopChanges();
            engine->waitForChangesToEnd(lastChangeWaitLimit);
        }
    };
    // Without a display Qt ends the process at once.
    pelm::PelmDisplayLossGuard displayLoss(finishTheChangeUnderWay);
    // A logout, `kill` or Control-C quits as the Quit entry does; a window that no longer
    // answers cannot, and the process then ends a few seconds later all the same.
    pelm::PelmQuitSignals quitSignals({}, finishTheChangeUnderWay);
    auto delegate = std::make_shared<DovrelAppDelegate>(std::move(dependencies));
    QObject::connect(&instance, &pelm::PelmSingleInstance::requestReceived, delegate.get(),
                     [raw = delegate.get()](const QString& line) {
                         raw->handleInstanceRequest(line.toStdString());
                     });
    // The addresses of this start are handled before launching finishes: the view model takes
    // each command now (a page, a profile to offer), and the Studio window they ask for opens,
    // on that page, at the end of launching.
    delegate->openURLs(request.urls);
    if (whenLaunching) {
        whenLaunching(*delegate);
    }
    auto arguments = menuArguments(delegate);
    return pelm::PelmAppKitLauncher::run(std::move(delegate), std::move(arguments));
}

}  // namespace dovrel
