// The pages laid out at the Studio's smallest detail area and at a large one, in English and in
// Turkish: a text that has the room never ends in an ellipsis, a menu opens inside the window,
// a strip that scrolls stays one row high.

#include "dovrel/app/viewmodels/AuditViewModel.h"
#include "dovrel/app/viewmodels/PerAppViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/app/viewmodels/StudioDependencies.h"
#include "dovrel/app/viewmodels/WiFiQRViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "tests/dovrel/app/pages/PageOffscreenTest.h"
#include "tests/dovrel/app/pages/ShownItem.h"
#include "tests/pelmkit/PelmSuiteTestSupport.h"
#include "tests/pelmkit/ui/qml/QuickTestApplication.h"
#include "tests/support/DrawnContrast.h"
#include "tests/support/QtEventLoop.h"
#include "tests/support/ScopedEnvironmentVariable.h"
#include "tests/support/ScopedStandins.h"
#include "tests/support/ScopedTestHome.h"

#include <QColor>
#include <QCoreApplication>
#include <QImage>
#include <QQmlContext>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using test_support::contrast;

// The detail column beside the sidebar at the window's minimum size (1040 by 680 less the
// sidebar, the menu bar and the quick-mode bar), and at a large window.
constexpr QSize kSmallest(790, 560);
constexpr QSize kLarge(1350, 900);

// A language at a size.
struct Layout {
    const char* language;
    QSize size;
};
constexpr Layout kLayouts[] = {
    {"en", kSmallest}, {"tr", kSmallest}, {"en", kLarge}, {"tr", kLarge}};

std::string describe(const Layout& layout) {
    return std::string(layout.language) + " at " + std::to_string(layout.size.width()) + "x" +
           std::to_string(layout.size.height());
}

class PageLayoutOffscreen : public test_pages::PageOffscreenTest {
  protected:
    // The page on the Studio's ground at `size`, laid out.
    void open(const char* page, QSize size) {
        scene_ = {};
        scene_ = show(QByteArray("import Pelm.Design\nimport Dovrel.Pages\nGroundBackground { "
                                 "palette: Tokens.DeepViolet; width: ") +
                          QByteArray::number(size.width()) +
                          "; height: " + QByteArray::number(size.height()) + "\n" + page +
                          " { anchors.fill: parent; viewModel: studio } }",
                      size);
        settle();
    }
    void settle() {
        for (int round = 0; round < 3; ++round) {
            QCoreApplication::processEvents();
            scene_.grab();
        }
    }

    // Every shown item named `objectName`, in the order of the item tree.
    std::vector<QQuickItem*> all(const QString& objectName) const {
        std::vector<QQuickItem*> found;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (item == nullptr || !item->isVisible()) {
                return;
            }
            if (item->objectName() == objectName) {
                found.push_back(item);
            }
            for (auto* child : item->childItems()) {
                walk(child);
            }
        };
        walk(scene_.window ? scene_.window->contentItem() : nullptr);
        return found;
    }
    QQuickItem* item(const char* objectName) const {
        return test_pages::findShownItem(scene_.window ? scene_.window->contentItem() : nullptr,
                                         QString::fromLatin1(objectName));
    }

    // The texts named `objectName` that end in an ellipsis, with their widths.
    std::vector<std::string> cutTexts(const char* objectName) const {
        std::vector<std::string> cut;
        for (const auto* text : all(QString::fromLatin1(objectName))) {
            if (text->property("truncated").toBool()) {
                cut.push_back(text->property("text").toString().toStdString() + " (" +
                              std::to_string(text->width()) + " of " +
                              std::to_string(text->implicitWidth()) + ")");
            }
        }
        return cut;
    }

    bool idle() const {
        return !viewModel_->isBusy() && !viewModel_->isLoading() &&
               !viewModel_->audit().isRunningAudit() && !viewModel_->perApp().isBusyPerApp() &&
               !viewModel_->perApp().isLoadingInstalledApps();
    }
};

// A profile's name is never cut: beside its badge on a wide card, on a second line on a narrow
// one. (A name held to its fractional width was rounded down by the layout and lost its last
// letters.)
TEST_F(PageLayoutOffscreen, ProfileNamesAreWhole) {
    ASSERT_TRUE(viewModel_->profiles().createCustomProfile("Night Coding", "", "moon.stars.fill",
                                                           CustomProfileSource::allLiveCoreTweaks));
    for (const auto& layout : kLayouts) {
        SCOPED_TRACE(describe(layout));
        viewModel_->setLanguageCode(QString::fromLatin1(layout.language));
        open("ProfilesPage", layout.size);
        EXPECT_EQ(all(QStringLiteral("profileCard.name")).size(), 8U);
        EXPECT_EQ(cutTexts("profileCard.name"), std::vector<std::string>{});
        // The name, on one line or two, and the count under it stay above the description.
        const auto names = all(QStringLiteral("profileCard.name"));
        const auto counts = all(QStringLiteral("profileCard.countLine"));
        const auto descriptions = all(QStringLiteral("profileCard.description"));
        ASSERT_EQ(counts.size(), names.size());
        ASSERT_EQ(descriptions.size(), names.size());
        for (std::size_t index = 0; index < names.size(); ++index) {
            const auto bottom = [](QQuickItem* text) {
                return text->mapToScene(QPointF(0, text->height())).y();
            };
            const qreal descriptionTop = descriptions[index]->mapToScene(QPointF(0, 0)).y();
            const auto name = names[index]->property("text").toString().toStdString();
            EXPECT_LE(bottom(names[index]), counts[index]->mapToScene(QPointF(0, 0)).y() + 0.5)
                << name;
            EXPECT_LE(bottom(counts[index]), descriptionTop + 0.5) << name;
            EXPECT_GE(names[index]->height(), names[index]->implicitHeight() - 0.5) << name;
        }
    }
}

// A card's share menu opens inside the window, even from the card beside the window's right
// edge, as wide as its longest row, each row with its symbol and the groups apart.
TEST_F(PageLayoutOffscreen, TheShareMenuOpensInsideTheWindowWithEveryRowWhole) {
    ASSERT_TRUE(viewModel_->profiles().createCustomProfile("Night Coding", "", "moon.stars.fill",
                                                           CustomProfileSource::allLiveCoreTweaks));
    ASSERT_TRUE(test_support::processEventsUntil(
        [&] { return viewModel_->profiles().customProfiles().size() == 1; }));
    const auto customId = viewModel_->profiles().customProfiles().at(0).id;
    struct Case {
        std::string card;
        std::vector<std::string> rows;  // "-" for a separator
    };
    const std::vector<std::string> scripts{
        "profileCard.share.copyApply", "profileCard.share.exportApply", "-",
        "profileCard.share.copyRollback", "profileCard.share.exportRollback"};
    auto custom = scripts;
    custom.insert(custom.end(), {"-", "profileCard.share.exportJSON", "profileCard.share.copyURL"});
    const Case cases[] = {{"recommended", scripts}, {customId, custom}};
    for (const auto& layout : kLayouts) {
        for (const Case& test : cases) {
            SCOPED_TRACE(describe(layout) + " " + test.card);
            viewModel_->setLanguageCode(QString::fromLatin1(layout.language));
            open("ProfilesPage", layout.size);
            auto* card = item(("profileCard." + test.card).c_str());
            ASSERT_NE(card, nullptr);
            auto* button = test_pages::findShownItem(card, QStringLiteral("profileCard.share"));
            ASSERT_NE(button, nullptr);
            auto* menu = button->findChild<QObject*>(QStringLiteral("profileCard.shareMenu"));
            ASSERT_NE(menu, nullptr);
            QMetaObject::invokeMethod(button, "clicked");
            settle();
            ASSERT_TRUE(menu->property("opened").toBool() || menu->property("visible").toBool());

            auto* background = qvariant_cast<QQuickItem*>(menu->property("background"));
            ASSERT_NE(background, nullptr);
            const QRectF shown = background->mapRectToScene(background->boundingRect());
            const QRectF window(QPointF(0, 0), QSizeF(layout.size));
            EXPECT_TRUE(window.contains(shown))
                << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();

            std::vector<std::string> rows;
            const int count = menu->property("count").toInt();
            for (int index = 0; index < count; ++index) {
                QQuickItem* row = nullptr;
                QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, row),
                                          Q_ARG(int, index));
                ASSERT_NE(row, nullptr);
                if (!row->isVisible()) {
                    continue;
                }
                if (row->inherits("QQuickMenuSeparator")) {
                    rows.push_back("-");
                    continue;
                }
                rows.push_back(row->objectName().toStdString());
                EXPECT_GE(row->width(), row->implicitWidth()) << row->objectName().toStdString();
                EXPECT_FALSE(row->property("symbol").toString().isEmpty());
            }
            EXPECT_EQ(rows, test.rows);
            QMetaObject::invokeMethod(menu, "close");
            settle();
        }
    }
}

// The audit's four pillar cards stand in four, two or one equal columns, each wide enough for
// its title beside the symbol and the score.
TEST_F(PageLayoutOffscreen, AuditPillarTitlesAreWholeAndNoCardIsLeftAlone) {
    for (const auto& layout : kLayouts) {
        SCOPED_TRACE(describe(layout));
        viewModel_->setLanguageCode(QString::fromLatin1(layout.language));
        open("AuditPage", layout.size);
        EXPECT_EQ(all(QStringLiteral("auditPage.pillar.title")).size(), 4U);
        EXPECT_EQ(cutTexts("auditPage.pillar.title"), std::vector<std::string>{});
        auto* grid = item("auditPage.pillars");
        ASSERT_NE(grid, nullptr);
        const int columns = grid->property("columns").toInt();
        EXPECT_TRUE(columns == 4 || columns == 2 || columns == 1) << columns;
    }
}

// The per-application and the companions search boxes show a magnifier and their whole
// placeholder, and a clear button empties the page's query.
TEST_F(PageLayoutOffscreen, SearchBoxesShowAMagnifierTheirPlaceholderAndAClearButton) {
    struct Case {
        const char* page;
        const char* box;
        const char* model;
    };
    const Case cases[] = {
        {"PerAppPage", "perAppPage.search", "perAppPage.model"},
        {"CompanionsPage", "companionsPage.search", "companionsPage.model"},
    };
    for (const Case& test : cases) {
        for (const char* language : {"en", "tr"}) {
            SCOPED_TRACE(std::string(test.page) + " " + language);
            viewModel_->setLanguageCode(QString::fromLatin1(language));
            open(test.page, kSmallest);
            auto* box = item(test.box);
            ASSERT_NE(box, nullptr);
            const auto* magnifier = test_pages::findShownItem(box, "searchField.magnifier");
            ASSERT_NE(magnifier, nullptr);
            EXPECT_GT(magnifier->width(), 0);
            auto* field = test_pages::findShownItem(box, "searchField.field");
            ASSERT_NE(field, nullptr);
            const QString placeholderText = field->property("placeholderText").toString();
            EXPECT_FALSE(placeholderText.isEmpty());
            bool placeholderWhole = false;
            for (QQuickItem* child : field->childItems()) {
                if (child->property("text").toString() == placeholderText) {
                    placeholderWhole = !child->property("truncated").toBool();
                }
            }
            EXPECT_TRUE(placeholderWhole) << placeholderText.toStdString();

            EXPECT_EQ(test_pages::findShownItem(box, "searchField.clear"), nullptr);
            QObject* model = scene_.find<QObject>(test.model);
            ASSERT_NE(model, nullptr);
            model->setProperty("searchQuery", QStringLiteral("saf"));
            settle();
            auto* clear = test_pages::findShownItem(box, "searchField.clear");
            ASSERT_NE(clear, nullptr);
            QMetaObject::invokeMethod(clear, "clicked");
            QCoreApplication::processEvents();
            EXPECT_EQ(model->property("searchQuery").toString(), QString());
            EXPECT_EQ(field->property("text").toString(), QString());
        }
    }
}

// The companions page's install and area chips stay in one row that scrolls sideways: where
// the page is too narrow for all of them the row is wider than the strip, never wrapped.
TEST_F(PageLayoutOffscreen, TheCompanionChipsScrollInOneRow) {
    for (const auto& layout : kLayouts) {
        SCOPED_TRACE(describe(layout));
        viewModel_->setLanguageCode(QString::fromLatin1(layout.language));
        open("CompanionsPage", layout.size);
        auto* strip = item("companionsPage.chips");
        ASSERT_NE(strip, nullptr);
        std::vector<QQuickItem*> chips = all(QStringLiteral("companionsPage.area"));
        for (const char* install : {"uninstalled", "all", "installed"}) {
            auto* chip = item((std::string("companionsPage.install.") + install).c_str());
            ASSERT_NE(chip, nullptr) << install;
            chips.push_back(chip);
        }
        EXPECT_EQ(chips.size(), 9U);
        for (const auto* chip : chips) {
            EXPECT_EQ(chip->mapToItem(strip, QPointF(0, 0)).y(),
                      chips.front()->mapToItem(strip, QPointF(0, 0)).y())
                << chip->property("text").toString().toStdString();
        }
        EXPECT_LT(strip->height(), 2 * chips.front()->height());
        if (layout.size == kSmallest) {
            EXPECT_GT(strip->property("contentWidth").toReal(), strip->width());
        }
    }
}

// The chosen security type stands out: its segment, as drawn, contrasts with the others, its
// label with its fill; the control stays inside the card, every label whole.
TEST_F(PageLayoutOffscreen, TheChosenSecuritySegmentStandsOut) {
    for (const auto& layout : kLayouts) {
        for (const char* chosen : {"WPA", "nopass"}) {
            SCOPED_TRACE(describe(layout) + " " + chosen);
            viewModel_->setLanguageCode(QString::fromLatin1(layout.language));
            viewModel_->wifi().setWifiSecurityText(QString::fromLatin1(chosen));
            open("WiFiQRPage", layout.size);
            auto* control = item("wifiQRPage.security");
            ASSERT_NE(control, nullptr);
            const QImage image = scene_.grab();
            std::vector<QColor> drawn;
            QColor chosenFill;
            QColor chosenLabel;
            for (const char* type : {"WPA", "WEP", "nopass"}) {
                auto* segment = item((std::string("wifiQRPage.security.") + type).c_str());
                ASSERT_NE(segment, nullptr) << type;
                auto* label = qvariant_cast<QQuickItem*>(segment->property("contentItem"));
                ASSERT_NE(label, nullptr);
                // One line where the card has the room.
                EXPECT_EQ(label->property("lineCount").toInt(), 1) << type;
                EXPECT_GE(label->height(), label->implicitHeight() - 0.5) << type;
                const QRectF box = segment->mapRectToScene(segment->boundingRect());
                EXPECT_TRUE(control->mapRectToScene(control->boundingRect()).contains(box)) << type;
                // A point of the fill above the label, inside the rounded corners.
                const QPoint fillPoint(qRound(box.center().x()), qRound(box.top() + 2));
                drawn.push_back(image.pixelColor(fillPoint));
                if (std::string(type) == chosen) {
                    chosenFill = drawn.back();
                    chosenLabel = label->property("color").value<QColor>();
                }
            }
            for (const QColor& other : drawn) {
                if (other != chosenFill) {
                    EXPECT_GE(contrast(chosenFill, other), 3.0)
                        << chosenFill.name().toStdString() << " against "
                        << other.name().toStdString();
                }
            }
            EXPECT_GE(contrast(chosenFill, chosenLabel), 4.5)
                << chosenLabel.name().toStdString() << " on " << chosenFill.name().toStdString();
            auto* form = control->parentItem();
            ASSERT_NE(form, nullptr);
            EXPECT_LE(control->mapRectToScene(control->boundingRect()).right(),
                      form->mapRectToScene(form->boundingRect()).right() + 0.5);
        }
    }
}

// A busy banner's spinner stands out from the banner it turns in (at least 3:1, a mark's
// least), in the flow of a page and floating over its content.
TEST_F(PageLayoutOffscreen, TheBusyBannersSpinnerStandsOut) {
    for (const char* over : {"null", "content"}) {
        SCOPED_TRACE(over);
        scene_ = {};
        scene_ = show(QByteArray(R"qml(import QtQuick
import QtQuick.Controls.Basic as Basic
import Pelm.Design
import Dovrel.Pages
GroundBackground {
    width: 420; height: 120; palette: Tokens.DeepViolet
    Basic.ScrollView { id: content; anchors.fill: parent; Item { implicitHeight: 400 } }
    PageBanner {
        objectName: "banner"
        x: 20; y: 20; width: 380
        model: ({ kind: "busy", text: "Applying profile changes and refreshing macOS defaults…" })
        over: )qml") + over +
                          "\n    }\n}\n",
                      QSize(420, 120));
        settle();
        auto* banner = item("banner");
        ASSERT_NE(banner, nullptr);
        std::vector<QQuickItem*> spinners;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* inside) {
            if (!inside->isVisible()) {
                return;
            }
            if (inside->inherits("QQuickBusyIndicator")) {
                spinners.push_back(inside);
            }
            for (auto* child : inside->childItems()) {
                walk(child);
            }
        };
        walk(banner);
        ASSERT_EQ(spinners.size(), 1U);
        const QRectF place = spinners.front()->mapRectToScene(spinners.front()->boundingRect());
        EXPECT_GE(place.width(), 12);
        const auto drawn = test_support::markOnGround(scene_.grab(), place.toRect());
        EXPECT_GE(drawn.contrast, 3.0)
            << drawn.mark.name().toStdString() << " on " << drawn.ground.name().toStdString();
    }
}

// A page's status banner comes without moving the content under the pointer: it floats over
// the top of the scrolling area, shown whole and inside it.
TEST_F(PageLayoutOffscreen, AStatusBannerMovesNothingUnderThePointer) {
    pelm::testing::writeBundle(applications_, "Editor", "com.example.editor", "Editor");
    struct Case {
        const char* page;
        const char* banner;
        const char* content;  // an item below the banner's place
        std::function<void()> report;
    };
    const Case cases[] = {
        {"ProfilesPage", "profilesPage.banner", "profilesPage.quickModes",
         [this] {
             viewModel_->profiles().applyProfile(*TweakCatalog::profile("recommended"), false);
         }},
        {"AuditPage", "auditPage.banner", "auditPage.ring",
         [this] { viewModel_->audit().runLiveAudit(); }},
        {"PerAppPage", "perAppPage.banner", "perAppPage.card.AppleLanguages",
         [this] {
             QMetaObject::invokeMethod(item("perAppPage.chip.ApplePressAndHoldEnabled.1"),
                                       "clicked");
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.page);
        open(test.page, kSmallest);
        if (std::string(test.page) == "PerAppPage") {
            ASSERT_TRUE(test_support::processEventsUntil(
                [&] { return viewModel_->perApp().installedApps().size() == 1; }));
        }
        ASSERT_TRUE(test_support::processEventsUntil([&] { return idle(); }));
        settle();
        ASSERT_EQ(item(test.banner), nullptr) << "a banner before anything was reported";
        auto* content = item(test.content);
        ASSERT_NE(content, nullptr);
        const qreal before = content->mapToScene(QPointF(0, 0)).y();
        test.report();
        ASSERT_TRUE(test_support::processEventsUntil([&] { return idle(); }));
        ASSERT_TRUE(test_support::processEventsUntil([&] { return item(test.banner) != nullptr; }));
        settle();
        EXPECT_EQ(content->mapToScene(QPointF(0, 0)).y(), before);
        auto* banner = item(test.banner);
        ASSERT_NE(banner, nullptr);
        const QRectF shown = banner->mapRectToScene(banner->boundingRect());
        EXPECT_GT(shown.height(), 20);
        EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(kSmallest)).contains(shown));

        // What the banner covers can still be brought out: scrolled up as far as it goes, the
        // content's top stands below the banner.
        QQuickItem* flickable = content->parentItem();
        while (flickable && flickable->metaObject()->indexOfProperty("topMargin") < 0) {
            flickable = flickable->parentItem();
        }
        ASSERT_NE(flickable, nullptr);
        flickable->setProperty("contentY", flickable->property("originY").toReal() -
                                               flickable->property("topMargin").toReal());
        settle();
        auto* scrolled = flickable->property("contentItem").value<QQuickItem*>();
        ASSERT_NE(scrolled, nullptr);
        EXPECT_GE(scrolled->mapToScene(QPointF(0, 0)).y(), shown.bottom()) << test.page;
    }
}

// The per-application override cards hold their content: a title longer than the card (its
// key is one long word) wraps inside it, and every row ends within the card's edge.
TEST_F(PageLayoutOffscreen, PerAppCardsHoldTheirContent) {
    pelm::testing::writeBundle(applications_, "Editor", "com.example.editor", "Editor");
    for (const auto& layout : kLayouts) {
        SCOPED_TRACE(describe(layout));
        viewModel_->setLanguageCode(QString::fromLatin1(layout.language));
        open("PerAppPage", layout.size);
        ASSERT_TRUE(test_support::processEventsUntil(
            [&] { return viewModel_->perApp().installedApps().size() == 1 && idle(); }));
        settle();
        int cards = 0;
        for (const char* key : {"AppleLanguages", "ApplePressAndHoldEnabled", "NSAppSleepDisabled",
                                "NSQuitAlwaysKeepsWindows"}) {
            auto* card = item((std::string("perAppPage.card.") + key).c_str());
            ASSERT_NE(card, nullptr) << key;
            ++cards;
            const qreal edge = card->mapToScene(QPointF(card->width(), 0)).x();
            const std::function<void(QQuickItem*)> within = [&](QQuickItem* inner) {
                for (QQuickItem* child : inner->childItems()) {
                    if (!child->isVisible() || child->width() <= 0) {
                        continue;
                    }
                    EXPECT_LE(child->mapToScene(QPointF(child->width(), 0)).x(), edge + 0.5)
                        << key << " " << child->metaObject()->className() << " "
                        << child->property("text").toString().toStdString();
                    within(child);
                }
            };
            within(card);
            // The title is as tall as its lines: a wrapped one pushes what follows down.
            auto* title = test_pages::findShownItem(card, QStringLiteral("perAppPage.card.title"));
            ASSERT_NE(title, nullptr) << key;
            EXPECT_NEAR(title->height(), title->implicitHeight(), 0.5) << key;
        }
        EXPECT_EQ(cards, 4);
    }
}

// A snapshot's name field shows its whole example placeholder; the notes field beside it gives
// way first.
TEST_F(PageLayoutOffscreen, TheSnapshotNamePlaceholderIsWhole) {
    for (const auto& layout : kLayouts) {
        SCOPED_TRACE(describe(layout));
        viewModel_->setLanguageCode(QString::fromLatin1(layout.language));
        open("SnapshotsPage", layout.size);
        for (const char* name : {"snapshotsPage.name", "snapshotsPage.notes"}) {
            auto* field = item(name);
            ASSERT_NE(field, nullptr) << name;
            const QString placeholderText = field->property("placeholderText").toString();
            // The placeholder the field shows (the design's field keeps a hidden wrapping one).
            QQuickItem* placeholder = nullptr;
            for (QQuickItem* child : field->childItems()) {
                if (child->isVisible() && child->property("text").toString() == placeholderText) {
                    placeholder = child;
                }
            }
            ASSERT_NE(placeholder, nullptr) << name;
            EXPECT_FALSE(placeholder->property("truncated").toBool())
                << placeholderText.toStdString() << " " << placeholder->width() << " of "
                << placeholder->implicitWidth();
        }
        EXPECT_LE(item("snapshotsPage.notes")->width(), 260);
    }
}

// The pages' main actions show the symbols that say what they do, before their labels.
TEST_F(PageLayoutOffscreen, ActionButtonsShowTheirSymbols) {
    struct Case {
        const char* page;
        const char* button;
        const char* symbol;
        const char* lead;
    };
    const Case cases[] = {
        {"AuditPage", "auditPage.run", "arrow.clockwise", "glassButton.symbol"},
        {"PerAppPage", "perAppPage.refresh", "arrow.clockwise", "glassButton.symbol"},
        {"ProfilesPage", "profilesPage.import", "square.and.arrow.down", "glassButton.symbol"},
        {"SnapshotsPage", "snapshotsPage.import", "square.and.arrow.down", "glassButton.symbol"},
        {"SnapshotsPage", "snapshotsPage.save", "plus.circle.fill", "primaryButton.symbol"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.button);
        open(test.page, kSmallest);
        ASSERT_TRUE(test_support::processEventsUntil([&] {
            return !viewModel_->perApp().isLoadingInstalledApps() &&
                   !viewModel_->audit().isRunningAudit();
        }));
        settle();
        auto* button = item(test.button);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->property("symbol").toString(), QString::fromLatin1(test.symbol));
        const auto* lead = test_pages::findShownItem(button, QString::fromLatin1(test.lead));
        ASSERT_NE(lead, nullptr);
        EXPECT_EQ(lead->property("text").toString().size(), 1);
        EXPECT_GT(lead->width(), 0);
    }
}

}  // namespace
}  // namespace dovrel
