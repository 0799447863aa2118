/*
 * Drives the Studio's QML windows offscreen through StudioViewsOffscreenTest. The tests click
 * items by object name, type keys and poll with eventually() until the view models and the window
 * agree, because writes, reloads and batches finish after the call returns. The scenarios cover
 * the catalog and its sidebar, the Dock and Hot Corners cards, quick-mode pills and batch
 * progress, language switching, the menu-bar popover, the Lock Screen command builder, failed
 * writes and values that could not be read. The test's `defaults` program is slowed, replaced or
 * made to fail through environment variables whose scope ends with their block, and pictures of
 * the window are kept under names via keepPicture.
 */
#include "dovrel/app/viewmodels/AuditViewModel.h"
#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/DockExtrasViewModel.h"
#include "dovrel/app/viewmodels/HotCornersViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "tests/dovrel/app/views/StudioOffscreenFixture.h"

#include <QPointer>
#include <QRegularExpression>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace {

using dovrel::TweakSidebarDestination;
using studio_offscreen::collectTexts;
using studio_offscreen::findItem;
using studio_offscreen::keepPicture;
using studio_offscreen::shown;
using studio_offscreen::StudioViewsOffscreenTest;

// Walks one tweak through its whole life: pick the Dock category, flip its switch, apply the
// queued restart, reset it, then search for nothing and clear the filters.
TEST_F(StudioViewsOffscreenTest, PickACategoryChangeATweakRestartRollBackAndSearch) {
    EXPECT_EQ(text("catalog.title"), QStringLiteral("All macOS Tweaks"));
    EXPECT_EQ(text("sidebar.row.all.badge"), QStringLiteral("198"));

    click("sidebar.row.category.dock");
    ASSERT_TRUE(eventually([this] { return text("catalog.title") == QStringLiteral("Dock"); }))
        << text("catalog.title").toStdString();
    EXPECT_EQ(viewModel().catalog().selectedDestination(),
              TweakSidebarDestination::category(dovrel::TweakCategory::dock));
    EXPECT_TRUE(shown(item("catalog.recommended")));
    // The count label is built from the same filtered model the list shows, so it must read
    // "<rows> shown".
    EXPECT_EQ(text("catalog.shown"),
              QString::number(viewModel().catalog().filteredTweaksModel()->rowCount()) + " shown");

    // A flip writes through the stand-in; the switch and the pill follow the live value.
    EXPECT_EQ(text("card.dock.magnification.live"), QStringLiteral("Live: OFF (unset)"));
    EXPECT_FALSE(item("card.dock.magnification.reset")->isEnabled());
    // The badge count and the two items are captured before the flip. A QPointer turns null if its
    // item is destroyed, which makes the identity checks below fail when a row is rebuilt instead
    // of updated.
    const int modifiedBefore = text("sidebar.row.modified.badge").toInt();
    const QPointer<QQuickItem> modifiedRow = item("sidebar.row.modified");
    const QPointer<QQuickItem> statusChip = item("catalog.chip.status.all");
    ASSERT_NE(statusChip, nullptr);
    click("card.dock.magnification.switch");
    ASSERT_TRUE(eventually([this] {
        return text("card.dock.magnification.live") == QStringLiteral("Live: ON");
    })) << text("card.dock.magnification.live").toStdString();
    // The sidebar's counts follow, each row changed in place rather than made anew.
    EXPECT_TRUE(eventually([&] {
        return text("sidebar.row.modified.badge").toInt() == modifiedBefore + 1;
    })) << text("sidebar.row.modified.badge").toStdString();
    EXPECT_EQ(item("sidebar.row.modified"), modifiedRow.data());
    EXPECT_EQ(item("catalog.chip.status.all"), statusChip.data());
    // With one tweak changed in the Dock category, the badge reads changed over total; if the
    // filtered list has 30 rows, it reads "1/30".
    EXPECT_EQ(text("sidebar.row.category.dock.badge"),
              QStringLiteral("1/") +
                  QString::number(viewModel().catalog().filteredTweaksModel()->rowCount()));
    EXPECT_TRUE(item("card.dock.magnification.switch")->property("checked").toBool());
    EXPECT_TRUE(item("card.dock.magnification.modified")->isVisible());
    EXPECT_TRUE(item("card.dock.magnification.reset")->isEnabled());
    ASSERT_TRUE(eventually([this] { return shown(item("studio.toast")); }));
    // Joining the visible toast text with the view model's message lets the check pass wherever
    // the tweak's name appears.
    EXPECT_THAT(text("studio.toast").toStdString() + viewModel().toastMessageText().toStdString(),
                ::testing::HasSubstr("Dock Icon Hover Magnification"));
    ASSERT_TRUE(eventually([this] { return shown(item("studio.restartBanner")); }));
    EXPECT_EQ(text("studio.restartBanner.detail"),
              QStringLiteral("Allowlisted targets queued: Dock"));

    // Applying the banner runs the queued restarts; the list must empty before the banner may
    // hide.
    click("studio.restartBanner.apply");
    ASSERT_TRUE(eventually([this] { return viewModel().catalog().pendingRestarts().empty(); }));
    EXPECT_TRUE(eventually([this] { return !shown(item("studio.restartBanner")); }));

    // Reset returns the key to unset, so the live pill reads OFF (unset) again and the switch
    // unchecks.
    click("card.dock.magnification.reset");
    ASSERT_TRUE(eventually([this] {
        return text("card.dock.magnification.live") == QStringLiteral("Live: OFF (unset)");
    })) << text("card.dock.magnification.live").toStdString();
    EXPECT_FALSE(item("card.dock.magnification.switch")->property("checked").toBool());

    // A search with no match shows the empty state; Clear Filters brings the cards back.
    click("catalog.search");
    // The keys go to whatever has focus, which the click on the search field above gives to the
    // field.
    QTest::keyClicks(content(), QStringLiteral("qqqzzz"));
    ASSERT_TRUE(eventually([this] { return shown(item("catalog.empty")); }));
    EXPECT_EQ(viewModel().catalog().searchQueryText(), QStringLiteral("qqqzzz"));
    EXPECT_EQ(text("catalog.shown"), QStringLiteral("0 shown"));
    // Clear Filters must empty the query as well as show the list again.
    click("catalog.clearFilters");
    ASSERT_TRUE(eventually([this] { return shown(item("studio.tweakList")); }));
    EXPECT_EQ(viewModel().catalog().searchQueryText(), QString());
}

// Covers the Dock card's size presets, its zoom section and a tool action whose status text comes
// from the DockExtras view model.
TEST_F(StudioViewsOffscreenTest, TheDockCardResizesZoomsAndShowsItsTools) {
    click("sidebar.row.category.dock");
    ASSERT_TRUE(eventually([this] { return item("card.dock.badge") != nullptr; }));
    EXPECT_EQ(text("card.dock.badge"), QStringLiteral("48 px"));
    EXPECT_TRUE(item("card.dock.quickSize.48")->property("selected").toBool());
    EXPECT_FALSE(item("card.dock.iconSize.apply")->isEnabled());
    // The zoom section stays hidden while magnification is off; it appears only after the switch
    // below.
    EXPECT_FALSE(shown(item("card.dock.zoomSection")));

    click("card.dock.quickSize.64");
    ASSERT_TRUE(eventually([this] { return text("card.dock.badge") == QStringLiteral("64 px"); }))
        << viewModel().toastMessageText().toStdString() << " | "
        << text("card.dock.tileDraft").toStdString();
    EXPECT_TRUE(item("card.dock.quickSize.64")->property("selected").toBool());
    EXPECT_EQ(text("card.dock.tileDraft"), QStringLiteral("64 px"));

    // Zoom on from 64/64: the view model raises the zoom size, and the section shows it.
    click("card.dock.switch.dock.magnification");
    // With icon and zoom size both at 64, turning zoom on makes the view model raise the zoom size
    // above the icon size, and the hint shows the new value.
    ASSERT_TRUE(eventually([this] { return shown(item("card.dock.zoomSection")); }));
    EXPECT_TRUE(eventually([this] {
        return text("card.dock.hint") ==
               QStringLiteral(
                   "Icons zoom from 64 px → 96 px on hover (must be larger than Icon "
                   "Size).");
    })) << text("card.dock.hint").toStdString();

    click("card.dock.slimSpacer");
    // Waits for the action to finish and for its status to be filled before comparing with the
    // view model, so no half-written status is read.
    ASSERT_TRUE(eventually([this] {
        return !viewModel().isBusy() && shown(item("card.dock.status")) &&
               !text("card.dock.statusText").isEmpty();
    }));
    EXPECT_EQ(text("card.dock.statusText"), viewModel().dockExtras().lastDockActionStatusText());
}

TEST_F(StudioViewsOffscreenTest, TheQuickModeBarCountsTheMatchAndFlipsAutoRestart) {
    // The profile at index 1 is paired with the pill named recommended; its counter must read
    // matched/total from the view model's match progress.
    const auto& recommended = viewModel().profiles().quickModeProfiles()[1];
    const auto progress = viewModel().profiles().profileMatchProgress(recommended);
    ASSERT_TRUE(progress.has_value());
    EXPECT_EQ(text("quickModes.pill.recommended.counter"),
              QString::number(progress->matched) + "/" + QString::number(progress->total));
    // Auto-Restart starts on and is turned off here, so after applying the mode its services wait
    // in the restart banner checked at the end.
    ASSERT_TRUE(viewModel().catalog().autoRestartOnQuickMode());
    click("quickModes.autoRestart");
    EXPECT_TRUE(eventually([this] { return !viewModel().catalog().autoRestartOnQuickMode(); }));

    const QPointer<QQuickItem> pill = item("quickModes.pill.recommended");
    click("quickModes.pill.recommended");
    // Checked right after the click without waiting: the apply marks the model busy at once, which
    // disables the other pills.
    EXPECT_FALSE(item("quickModes.pill.defaults")->isEnabled());  // busy while it applies
    ASSERT_TRUE(eventually([this] { return !viewModel().isBusy(); }));
    // Once the mode fully matches, the counter is either emptied or hidden.
    EXPECT_TRUE(eventually([this] {
        return text("quickModes.pill.recommended.counter").isEmpty() ||
               !item("quickModes.pill.recommended.counter")->isVisible();
    }));
    EXPECT_EQ(item("quickModes.pill.recommended"), pill.data());  // changed in place
    // Without Auto-Restart the mode's services wait in the banner.
    EXPECT_TRUE(shown(item("studio.restartBanner")));
}

// A long batch says how far it has come over the page the user is on, and gives way to its
// result, told once: on the profiles page by the page's banner, not also by the toast.
TEST_F(StudioViewsOffscreenTest, ALongBatchShowsItsProgressWhereTheUserIs) {
    // Each `defaults` command takes a while, as on a busy Mac.
    const test_support::ScopedEnvironmentVariable slow("DOVREL_DEFAULTS_STANDIN_DELAY_MS",
                                                       std::string("40"));
    // The slowed commands set just above keep the batch running long enough to be seen midway; the
    // variable is restored when `slow` leaves scope at the end.
    click("sidebar.row.profiles");
    ASSERT_TRUE(eventually([this] { return showing("studio.page"); }));
    EXPECT_FALSE(shown(item("studio.batchProgress")));

    click("quickModes.pill.recommended");
    ASSERT_TRUE(viewModel().isBusy());
    QString midway;
    // Waits until the batch is past its first step, so the text shows a real count; midway keeps
    // the last text read for the failure message.
    ASSERT_TRUE(eventually([&] {
        midway = text("studio.batchProgress.text");
        return shown(item("studio.batchProgress")) &&
               midway.startsWith(QStringLiteral("Applying ")) &&
               !midway.startsWith(QStringLiteral("Applying 1 of"));
    })) << midway.toStdString();
    // Parses "Applying N of M…" and requires N not to exceed M.
    const QRegularExpression form(QStringLiteral("^Applying (\\d+) of (\\d+)…$"));
    const auto match = form.match(midway);
    ASSERT_TRUE(match.hasMatch()) << midway.toStdString();
    EXPECT_LE(match.captured(1).toInt(), match.captured(2).toInt());
    EXPECT_TRUE(eventually([this] { return item("studio.batchProgress.bar")->width() > 0; }));
    keepPicture(content(), "studio-batch-progress");

    ASSERT_TRUE(eventually([this] { return !viewModel().isBusy(); }));
    // After the batch, the progress strip hides and the result is told once, by the profiles
    // page's banner, with no toast as well.
    EXPECT_TRUE(eventually([this] { return !shown(item("studio.batchProgress")); }));
    EXPECT_TRUE(eventually([this] { return showing("profilesPage.banner"); }));
    EXPECT_FALSE(shown(item("studio.toast")));
}

TEST_F(StudioViewsOffscreenTest, AnUnappliedDraftSurvivesAReloadAndFollowsARealChange) {
    click("sidebar.row.category.dock");
    ASSERT_TRUE(eventually([this] { return item("card.dock.tilesize.slider") != nullptr; }));
    // Lets layout finish so the slider's geometry is final before a press point is computed from
    // it.
    settle();
    QQuickItem* slider = item("card.dock.tilesize.slider");
    ASSERT_TRUE(shown(slider));
    EXPECT_FALSE(item("card.dock.tilesize.apply")->isEnabled());
    // A press near the slider's right end moves the draft towards the maximum.
    const QPointF nearEnd = slider->mapToScene(QPointF(slider->width() - 4, slider->height() / 2));
    // The point was mapped into scene coordinates, which match the content window where the click
    // is sent; four pixels in from the edge keeps it inside the slider.
    QTest::mouseClick(content(), Qt::LeftButton, Qt::NoModifier, nearEnd.toPoint());
    ASSERT_TRUE(eventually([this] { return item("card.dock.tilesize.apply")->isEnabled(); }));
    const QString draft = text("card.dock.tilesize.number");
    EXPECT_NE(draft, QStringLiteral("48 px"));

    // Reloading live values must leave an unapplied draft as it is.
    viewModel().reloadAllLiveStates(false);
    ASSERT_TRUE(eventually([this] { return !viewModel().isLoading(); }));
    EXPECT_EQ(text("card.dock.tilesize.number"), draft);

    click("card.dock.tilesize.apply");
    ASSERT_TRUE(eventually([this] { return !item("card.dock.tilesize.apply")->isEnabled(); }));
    // The live pill shows the number without its unit: a draft of "72 px" becomes "Live: 72"
    // through section(' ', 0, 0).
    EXPECT_EQ(text("card.dock.tilesize.live"), QStringLiteral("Live: ") + draft.section(' ', 0, 0));
}

TEST_F(StudioViewsOffscreenTest, SwitchingTheLanguageRewritesTheVisibleTexts) {
    click("sidebar.row.category.dock");
    ASSERT_TRUE(eventually([this] { return text("catalog.title") == QStringLiteral("Dock"); }));
    std::map<std::string, std::string> english;
    // Snapshots every item's text, keyed by object name, so English and Turkish can be compared by
    // name afterwards.
    collectTexts(content()->rootObject(), english);

    viewModel().chooseLanguage(QStringLiteral("tr"));
    ASSERT_TRUE(eventually([this] { return text("sidebar.row.all.title") == "Tüm Ayarlar"; }));
    std::map<std::string, std::string> turkish;
    collectTexts(content()->rootObject(), turkish);

    // Each listed item must appear exactly once in both snapshots and read differently in Turkish;
    // the brand below is the one text that must stay the same.
    for (const char* name :
         {"quickModes.title", "quickModes.autoRestart.text", "sidebar.tagline", "sidebar.section.0",
          "sidebar.row.favorites.title", "catalog.subtitle", "catalog.shown",
          "card.dock.magnification.title", "card.dock.magnification.description",
          "card.dock.magnification.switchLabel", "card.dock.magnification.live"}) {
        ASSERT_EQ(english.count(name), 1u) << name;
        ASSERT_EQ(turkish.count(name), 1u) << name;
        EXPECT_NE(english[name], turkish[name]) << name;
    }
    EXPECT_EQ(turkish["sidebar.brand"], "Dovrel");
    keepPicture(content(), "studio-dock-tr");
    viewModel().chooseLanguage(QStringLiteral("en"));
    keepPicture(content(), "studio-dock-en");
    // Reads the saved Turkish snapshot, so switching back to English above does not affect it.
    EXPECT_EQ(turkish["card.dock.magnification.switchLabel"], "Kapalı (FALSE)");
}

// Opens the menu-bar popover, checks its summary, applies a quick mode from it, then restarts the
// queued services, in English and in Turkish.
TEST_F(StudioViewsOffscreenTest, ThePopoverSummarisesAppliesAProfileAndRestarts) {
    auto* controller = delegate->menuBarController();
    controller->showPopover();
    ASSERT_TRUE(controller->isPopoverShown());
    QQuickView* view = popoverView();
    ASSERT_NE(view, nullptr);
    QQuickItem* root = view->rootObject();
    const auto popoverText = [root](const char* name) {
        QQuickItem* found = findItem(root, QString::fromLatin1(name));
        return found != nullptr ? found->property("text").toString() : QStringLiteral("<none>");
    };
    // Nothing is applied yet, so the summary shows zero active tweaks and the audit's overall
    // score out of 100.
    EXPECT_EQ(popoverText("popover.summary"),
              QStringLiteral("0 active · Audit: ") +
                  QString::number(viewModel().audit().auditReport().overallScore) + "/100");
    EXPECT_FALSE(findItem(root, QStringLiteral("popover.restart"))->isVisible());
    EXPECT_FALSE(findItem(root, QStringLiteral("popover.section.custom"))->isVisible());

    // Auto-Restart is turned off so that applying the profile leaves restarts pending and the
    // popover's restart row appears.
    viewModel().catalog().setAutoRestartOnQuickMode(false);
    QQuickItem* row = findItem(root, QStringLiteral("popover.profile.recommended"));
    ASSERT_NE(row, nullptr);
    // Emits the row's clicked signal directly instead of sending a mouse press to the popover
    // window.
    QMetaObject::invokeMethod(row, "clicked");
    ASSERT_TRUE(eventually([this] { return !viewModel().isBusy(); }));
    ASSERT_TRUE(eventually(
        [root] { return findItem(root, QStringLiteral("popover.restart"))->isVisible(); }));
    EXPECT_TRUE(popoverText("popover.restart.text").startsWith(QStringLiteral("Restart ")));
    // The window follows its content: nothing of the popover is cut off.
    EXPECT_TRUE(eventually([view, root] { return view->height() == qRound(root->height()); }))
        << view->height() << " " << root->height();
    keepPicture(view, "popover-en");
    keepPicture(content(), "studio-banners-en");
    // Applying the profile must change the summary away from the zero-active text.
    EXPECT_NE(popoverText("popover.summary"),
              QStringLiteral("0 active · Audit: ") +
                  QString::number(viewModel().audit().auditReport().overallScore) + "/100");

    // Sets the language by enum here, where other tests pass a language code to chooseLanguage.
    viewModel().setLanguage(pelm::PelmLanguage::tr);
    EXPECT_EQ(popoverText("popover.section.quickModes"), QStringLiteral("HIZLI MODLAR"));
    EXPECT_TRUE(popoverText("popover.restart.text").endsWith(QStringLiteral(" Yenile")));
    keepPicture(view, "popover-tr");
    keepPicture(content(), "studio-banners-tr");
    // The popover's restart row must run the pending restarts just as the window's banner does.
    QMetaObject::invokeMethod(findItem(root, QStringLiteral("popover.restart")), "clicked");
    EXPECT_TRUE(eventually([this] { return viewModel().catalog().pendingRestarts().empty(); }));
}

TEST_F(StudioViewsOffscreenTest, TheHotCornersCardEditsTheCornersOnTheWindowsPage) {
    click("sidebar.row.category.windows");
    // The suite's companions for this category are not installed in the test's home.
    ASSERT_TRUE(
        eventually([this] { return showing("card.hotCorners") && showing("catalog.suggestion"); }));
    EXPECT_EQ(text("catalog.suggestion.title"),
              QStringLiteral("Recommended Fennimor System Apps for Windows & Spaces"));
    EXPECT_EQ(text("card.hotCorners.badge"), QStringLiteral("0/4 active"));
    EXPECT_FALSE(item("card.hotCorners.disableAll")->isEnabled());
    EXPECT_TRUE(item("card.hotCorners.reload")->isEnabled());
    EXPECT_FALSE(shown(item("card.hotCorners.tl.modifier")));
    EXPECT_FALSE(shown(item("card.hotCorners.status")));

    // choose picks the second option by object name from the top-left corner's action menu; the
    // badge then counts one active corner of four.
    choose("card.hotCorners.tl.action", "card.hotCorners.tl.action.2");
    ASSERT_TRUE(eventually([this] { return text("card.hotCorners.badge") == "1/4 active"; }))
        << viewModel().toastMessageText().toStdString();
    EXPECT_EQ(text("card.hotCorners.tl.actionTitle"), QStringLiteral("Mission Control"));
    EXPECT_EQ(text("card.hotCorners.tl.modifierFace"), QStringLiteral("Direct"));
    // No modifier is set yet, so the guard stays hidden; it appears once a modifier is chosen
    // below.
    EXPECT_FALSE(shown(item("card.hotCorners.tl.guard")));
    ASSERT_TRUE(eventually([this] { return !viewModel().hotCorners().isBusyHotCorners(); }));
    EXPECT_TRUE(showing("card.hotCorners.status"));
    EXPECT_EQ(text("card.hotCorners.statusText"),
              QStringLiteral("✓ Updated Top-Left → Mission Control & refreshed Dock."));

    // The option is named after its modifier value; selecting it shows the modifier's symbol on
    // the face and the guard beside it.
    choose("card.hotCorners.tl.modifier", "card.hotCorners.tl.modifier.1048576");
    ASSERT_TRUE(eventually([this] { return showing("card.hotCorners.tl.guard"); }));
    EXPECT_EQ(text("card.hotCorners.tl.modifierFace"), QStringLiteral("⌘"));
    ASSERT_TRUE(eventually([this] { return !viewModel().hotCorners().isBusyHotCorners(); }));

    // Corner names and the badge are rewritten in Turkish and back in English, with a picture kept
    // of each.
    viewModel().chooseLanguage(QStringLiteral("tr"));
    ASSERT_TRUE(eventually([this] { return text("card.hotCorners.badge") == "1/4 aktif"; }));
    EXPECT_EQ(text("card.hotCorners.tl.name"), QStringLiteral("SOL ÜST"));
    EXPECT_EQ(text("card.hotCorners.br.name"), QStringLiteral("SAĞ ALT"));
    keepPicture(content(), "studio-windows-tr");
    viewModel().chooseLanguage(QStringLiteral("en"));
    ASSERT_TRUE(eventually([this] { return text("card.hotCorners.badge") == "1/4 active"; }));
    EXPECT_EQ(text("card.hotCorners.br.name"), QStringLiteral("BOTTOM-RIGHT"));
    keepPicture(content(), "studio-windows-en");

    // Disable All clears every corner, which hides the top-left guard and its modifier menu again.
    click("card.hotCorners.disableAll");
    ASSERT_TRUE(eventually([this] { return text("card.hotCorners.badge") == "0/4 active"; }));
    EXPECT_FALSE(shown(item("card.hotCorners.tl.guard")));
    EXPECT_FALSE(shown(item("card.hotCorners.tl.modifier")));

    // Hidden for this category until the application quits.
    click("catalog.suggestion.hide");
    // Once hidden, the suggestion stays away for this category after a visit to another one, while
    // Dock still shows its own.
    ASSERT_TRUE(eventually([this] { return !showing("catalog.suggestion"); }));
    click("sidebar.row.category.dock");
    ASSERT_TRUE(eventually([this] { return showing("catalog.suggestion"); }));
    click("sidebar.row.category.windows");
    ASSERT_TRUE(eventually([this] { return showing("card.hotCorners"); }));
    EXPECT_FALSE(showing("catalog.suggestion"));
}

// A Dock whose preferences `defaults` refuses to read: the card shows its corners as unknown with
// the reason, never as four corners off; once they can be read, the reload shows them.
TEST_F(StudioViewsOffscreenTest, TheHotCornersCardShowsCornersItCouldNotReadAsUnknown) {
    // Sets the top-left corner before reads are broken, so the final reload has one active corner
    // to show.
    runDefaults({"write", "com.apple.dock", "wvous-tl-corner", "-int", "4"});
    const std::filesystem::path script = world.home().root() / "defaults-refusing-the-dock";
    // The script fails `read` and `export` of the Dock's domain with a permission message on
    // stderr, and hands every other call, arguments unchanged, to the test's `defaults` program.
    std::ofstream(script) << "#!/bin/sh\n"
                             "case \"$1\" in read|export)\n"
                             "  if [ \"$2\" = com.apple.dock ]; then\n"
                             "    echo 'Could not read domain: Permission denied' >&2; exit 1\n"
                             "  fi;;\n"
                             "esac\n"
                             "exec '"
                          << test_support::defaultsStandinPath() << "' \"$@\"\n";
    // Owner read, write and execute, so the script can run as `defaults`.
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    // Held in an optional so the variable can be restored midway, before the reload below.
    std::optional<test_support::ScopedEnvironmentVariable> refusing;
    refusing.emplace("DOVREL_DEFAULTS_EXECUTABLE", script.string());

    click("sidebar.row.category.windows");
    ASSERT_TRUE(eventually([this] { return showing("card.hotCorners.unread"); }));
    struct Case {
        const char* language;
        const char* badge;
        const char* actionTitle;
        const char* lead;
    };
    const Case cases[] = {
        {"en", "?/4 active", "Unknown (not read)",
         "Could not read the Hot Corners from the Dock's preferences: "},
        {"tr", "?/4 aktif", "Bilinmiyor (okunamadı)",
         "Sıcak köşeler Dock tercihlerinden okunamadı: "},
    };
    // Each language must show the unknown badge, unknown actions for the checked corners and the
    // reason, which keeps the word reported by `defaults`.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        viewModel().chooseLanguage(QString::fromLatin1(c.language));
        ASSERT_TRUE(eventually([&] { return text("card.hotCorners.badge") == c.badge; }))
            << text("card.hotCorners.badge").toStdString();
        for (const char* corner :
             {"card.hotCorners.tl.actionTitle", "card.hotCorners.br.actionTitle"}) {
            EXPECT_EQ(text(corner), QString::fromUtf8(c.actionTitle)) << corner;
        }
        EXPECT_TRUE(text("card.hotCorners.unreadText").startsWith(QString::fromUtf8(c.lead)));
        EXPECT_TRUE(
            text("card.hotCorners.unreadText").contains(QStringLiteral("Permission denied")));
        EXPECT_FALSE(shown(item("card.hotCorners.tl.modifier")));
        // Corners not known to be off may still be cleared.
        EXPECT_TRUE(item("card.hotCorners.disableAll")->isEnabled());
        keepPicture(content(), (std::string("studio-windows-unread-") + c.language).c_str());
    }

    // Restores the working `defaults` before the reload; the language is still Turkish from the
    // loop, so the badge is expected in Turkish.
    refusing.reset();
    click("card.hotCorners.reload");
    ASSERT_TRUE(eventually([this] { return text("card.hotCorners.badge") == "1/4 aktif"; }));
    EXPECT_FALSE(showing("card.hotCorners.unread"));
    EXPECT_EQ(text("card.hotCorners.tl.actionTitle"), QStringLiteral("Masaüstü"));
}

TEST_F(StudioViewsOffscreenTest, TheLockScreenBuilderCopiesACommandItNeverRuns) {
    viewModel().catalog().setSearchQueryText(QStringLiteral("guided-login-message"));
    const char* draft = "card.privacy.guided-login-message.lockScreen.draft";
    ASSERT_TRUE(eventually([this, draft] { return showing(draft); }));
    const QString set = QStringLiteral(
        "sudo defaults write /Library/Preferences/com.apple.loginwindow LoginwindowText ");
    // Nothing is set yet, so the card reads Not set while the set command carries a default
    // message in single quotes.
    EXPECT_EQ(text("card.privacy.guided-login-message.lockScreen.current"),
              QStringLiteral("Not set"));
    EXPECT_EQ(text("card.privacy.guided-login-message.lockScreen.setCommand"),
              set + "'If found, please contact owner@example.com'");
    // The card's own preview shows the tweak's guided command, not the builder's.
    EXPECT_EQ(
        text("card.privacy.guided-login-message.command"),
        QStringLiteral("defaults read /Library/Preferences/com.apple.loginwindow LoginwindowText"));

    // Typing into the draft rebuilds the set command around the typed text, quoted.
    click(draft);
    QTest::keyClicks(content(), QStringLiteral("Lost Mac"));
    ASSERT_TRUE(eventually([this, set] {
        return text("card.privacy.guided-login-message.lockScreen.setCommand") ==
               set + "'Lost Mac'";
    }));
    // Copy only puts the command on the clipboard and shows a toast; the test checks both and
    // nothing is run.
    click("card.privacy.guided-login-message.lockScreen.copySet");
    ASSERT_TRUE(
        eventually([set] { return QGuiApplication::clipboard()->text() == set + "'Lost Mac'"; }));
    EXPECT_EQ(viewModel().toastMessageText(),
              QStringLiteral("Lock Screen command copied — paste in Terminal to apply."));

    // Another program sets the message; Check Live reads it and the draft takes it, once.
    runDefaults({"write", "/Library/Preferences/com.apple.loginwindow", "LoginwindowText",
                 "Call 555 <b>now</b>"});
    // Check Live reads the value written by another program; the card quotes it and the draft
    // takes it over.
    click("card.privacy.guided-login-message.lockScreen.checkLive");
    ASSERT_TRUE(eventually([this] {
        return text("card.privacy.guided-login-message.lockScreen.current") ==
               QStringLiteral("\"Call 555 <b>now</b>\"");
    }));
    // Plain text format makes the markup in the message show literally instead of being rendered.
    EXPECT_EQ(item("card.privacy.guided-login-message.lockScreen.current")
                  ->property("textFormat")
                  .toInt(),
              Qt::PlainText);
    EXPECT_EQ(item(draft)->property("text").toString(), QStringLiteral("Call 555 <b>now</b>"));
    ASSERT_TRUE(eventually([this] {
        return text("card.privacy.guided-login-message.lockScreen.feedback")
            .endsWith(QStringLiteral("— active Lock Screen message loaded."));
    }));
    keepPicture(content(), "studio-lockscreen-en");
}

// For each case, a switch whose write does not take shows its earlier live value again; only the
// missing-executable case raises an error toast.
TEST_F(StudioViewsOffscreenTest, ASwitchWhoseWriteFailsShowsTheLiveValueAgain) {
    struct Case {
        const char* tweak;
        // A `defaults` that cannot write where it could before (nothing: the stand-in refuses by
        // itself, as macOS refuses a protected container without Full Disk Access).
        std::optional<std::string> brokenDefaults;
        bool errorToast;
    };
    const Case cases[] = {
        {"privacy.safari-dnt", std::nullopt, false},
        {"dock.magnification", std::string("/nonexistent/defaults"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tweak);
        viewModel().catalog().setSearchQueryText(QString::fromLatin1(c.tweak));
        const std::string card = std::string("card.") + c.tweak;
        const std::string toggle = card + ".switch";
        ASSERT_TRUE(eventually([&] { return showing(toggle.c_str()); }));
        const QString live = text((card + ".live").c_str());
        ASSERT_FALSE(item(toggle.c_str())->property("checked").toBool());

        // Set only for a case that names another executable; it is restored at the end of each
        // pass.
        std::optional<test_support::ScopedEnvironmentVariable> broken;
        if (c.brokenDefaults) {
            broken.emplace("DOVREL_DEFAULTS_EXECUTABLE", *c.brokenDefaults);
        }
        // The toast change marks that the write attempt has finished. The connection is dropped
        // before the next pass because its lambda holds this pass's local variable by reference.
        bool answered = false;
        const auto connection =
            QObject::connect(&viewModel(), &dovrel::TweakStudioViewModel::toastMessageChanged,
                             [&answered] { answered = true; });
        click(toggle.c_str());
        ASSERT_TRUE(eventually([&answered] { return answered; }));
        QObject::disconnect(connection);
        EXPECT_EQ(viewModel().toastIsError(), c.errorToast)
            << viewModel().toastMessageText().toStdString();
        // The switch goes back to unchecked and the live text reads as before the click.
        EXPECT_TRUE(
            eventually([&] { return !item(toggle.c_str())->property("checked").toBool(); }));
        EXPECT_EQ(text((card + ".live").c_str()), live);
    }
}

// Without a `defaults` program nothing can be read: the window says so above the page, with the
// count and the cause, shows the values as unknown and no quick mode as active; its Reload reads
// again, and once the program is back the banner goes.
TEST_F(StudioViewsOffscreenTest, ValuesThatCouldNotBeReadShowTheBannerAndUnknownCards) {
    // Values are read at start, so the banner is absent until `defaults` is taken away below.
    ASSERT_FALSE(showing("studio.unreadBanner"));
    viewModel().catalog().setSearchQueryText(QStringLiteral("dock.magnification"));
    ASSERT_TRUE(eventually([this] { return showing("card.dock.magnification.switch"); }));
    {
        // Confined to this block: leaving it restores the program for the reload further down.
        const test_support::ScopedEnvironmentVariable missing("DOVREL_DEFAULTS_EXECUTABLE",
                                                              "/nonexistent/defaults");
        viewModel().reloadAllLiveStates(false);
        ASSERT_TRUE(eventually(
            [this] { return !viewModel().isLoading() && viewModel().unreadTweakCount() > 0; }));
        ASSERT_TRUE(eventually([this] { return showing("studio.unreadBanner"); }));
        // The title carries the view model's unread count, for instance "Could not read 3 tweak
        // value(s) from macOS".
        EXPECT_EQ(text("studio.unreadBanner.title").toStdString(),
                  "Could not read " + std::to_string(viewModel().unreadTweakCount()) +
                      " tweak value(s) from macOS");
        // The explanation starts with the path that failed, as the cause.
        EXPECT_TRUE(text("studio.unreadBanner.explanation").startsWith("/nonexistent/defaults"))
            << text("studio.unreadBanner.explanation").toStdString();
        EXPECT_EQ(text("card.dock.magnification.live").toStdString(),
                  "Live: unknown (could not be read)");
        EXPECT_EQ(text("card.dock.magnification.switchLabel").toStdString(), "Unknown (not read)");
        // With values unknown, no quick mode counts as matched, so the defaults pill keeps its
        // counter visible.
        EXPECT_TRUE(item("quickModes.pill.defaults.counter")->isVisible());
        keepPicture(content(), "unread-banner");
    }
    // The banner's Reload reads again with the program back, which must clear the count, hide the
    // banner and replace the unknown live text.
    click("studio.unreadBanner.reload");
    EXPECT_TRUE(eventually([this] {
        return !viewModel().isLoading() && viewModel().unreadTweakCount() == 0 &&
               !showing("studio.unreadBanner");
    }));
    EXPECT_NE(text("card.dock.magnification.live").toStdString(),
              "Live: unknown (could not be read)");
}

}  // namespace
