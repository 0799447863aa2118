// The Studio window at its minimum size, in English and in Turkish: the sidebar's titles are
// whole beside their badges, the catalog's empty state stands in the middle of the list's area,
// the search field shows its whole placeholder.

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/HotCornersViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/models/TweakCategory.h"
#include "tests/dovrel/app/views/StudioOffscreenFixture.h"
#include "tests/support/QtEventLoop.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace {

using studio_offscreen::shown;
using studio_offscreen::StudioViewsOffscreenTest;

// The content of the window at its minimum size (the menu bar takes the rest).
constexpr QSize kMinimumContent(1040, 640);

class StudioLayoutOffscreenTest : public StudioViewsOffscreenTest {
  protected:
    void useMinimumSize() {
        setContentSize(kMinimumContent);
        settle();
    }
    // The shown texts whose names match, cut by an ellipsis, with their widths.
    std::vector<std::string> cutTexts(const std::function<bool(const QString&)>& matches) const {
        std::vector<std::string> cut;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible()) {
                return;
            }
            if (matches(item->objectName()) && item->property("truncated").toBool()) {
                cut.push_back(item->property("text").toString().toStdString() + " (" +
                              std::to_string(item->width()) + " of " +
                              std::to_string(item->implicitWidth()) + ")");
            }
            for (QQuickItem* child : item->childItems()) {
                walk(child);
            }
        };
        walk(content()->rootObject());
        return cut;
    }
    // The sidebar's navigation rows, top to bottom.
    std::vector<QQuickItem*> rows() const {
        std::vector<QQuickItem*> found;
        const std::function<void(QQuickItem*)> walk = [&](QQuickItem* item) {
            if (!item->isVisible()) {
                return;
            }
            const QString name = item->objectName();
            if (name.startsWith(QLatin1String("sidebar.row.")) &&
                name.count(QLatin1Char('.')) ==
                    (name.contains(QLatin1String(".category.")) ? 3 : 2) &&
                !name.endsWith(QLatin1String(".title")) &&
                !name.endsWith(QLatin1String(".badge"))) {
                found.push_back(item);
            }
            for (QQuickItem* child : item->childItems()) {
                walk(child);
            }
        };
        walk(content()->rootObject());
        return found;
    }
    // Applies a built-in profile and waits for its batch and the reload after it. The batch runs
    // the `defaults` stand-in once per tweak: the stop is far above any run on a loaded machine.
    void applyProfile(const char* id) {
        const auto* profile = dovrel::TweakCatalog::profile(id);
        ASSERT_NE(profile, nullptr) << id;
        viewModel().profiles().applyProfile(*profile, false);
        ASSERT_TRUE(test_support::processEventsUntil(
            [this] { return !viewModel().isBusy() && !viewModel().isLoading(); },
            std::chrono::minutes(5)));
    }
};

// With most categories modified every category badge reads n/total, the widest they get; each
// row's title still shows whole in both languages, on a second line where one is too short.
TEST_F(StudioLayoutOffscreenTest, SidebarTitlesAreWholeBesideTheirBadges) {
    applyProfile("ultra-producer");
    ASSERT_TRUE(eventually([this] {
        return text("sidebar.row.category.finder.badge").contains(QLatin1Char('/'));
    })) << text("sidebar.row.category.finder.badge").toStdString();
    useMinimumSize();
    for (const char* language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        viewModel().setLanguageCode(QString::fromLatin1(language));
        settle();
        // Selected rows are set in a heavier weight: every row is checked in both.
        for (const char* selected : {"all", "category.performance"}) {
            viewModel().catalog().setProperty("selectedDestination", QString::fromLatin1(selected));
            settle();
            EXPECT_EQ(cutTexts([](const QString& name) {
                          return name.startsWith(QLatin1String("sidebar.row.")) &&
                                 name.endsWith(QLatin1String(".title"));
                      }),
                      std::vector<std::string>{})
                << "selected: " << selected;
            // A row is as tall as its title, on one line or two: no title overflows its row,
            // none keeps the height of a second line it no longer has.
            // Four overview rows, one per category, six workspace rows.
            ASSERT_EQ(rows().size(), 4 + dovrel::allTweakCategories().size() + 6);
            for (QQuickItem* row : rows()) {
                const auto name = row->objectName().toStdString();
                QQuickItem* title = item((name + ".title").c_str());
                ASSERT_NE(title, nullptr) << name;
                EXPECT_NEAR(title->height(), title->implicitHeight(), 0.5) << name;
                EXPECT_LE(title->mapToScene(QPointF(0, title->height())).y(),
                          row->mapToScene(QPointF(0, row->height())).y() + 0.5)
                    << name;
            }
        }
    }
}

// Every catalog page's title is whole and its subtitle wraps uncut, at the smallest window and a
// large one, in both languages; the title never runs under the page's controls. At the smallest
// window the English titles of four categories were cut ("Appearance & A…") and their
// subtitles ended in "…".
TEST_F(StudioLayoutOffscreenTest, CatalogTitlesAreWholeAndSubtitlesWrapped) {
    std::vector<std::string> pages = {"all", "favorites", "modified"};
    for (const auto category : dovrel::allTweakCategories()) {
        pages.push_back("category." + std::string(dovrel::rawValue(category)));
    }
    for (const QSize size : {kMinimumContent, QSize(1600, 960)}) {
        SCOPED_TRACE(size.width());
        setContentSize(size);
        for (const char* language : {"en", "tr"}) {
            SCOPED_TRACE(language);
            viewModel().setLanguageCode(QString::fromLatin1(language));
            for (const auto& page : pages) {
                SCOPED_TRACE(page);
                viewModel().catalog().setProperty("selectedDestination",
                                                  QString::fromStdString(page));
                settle();
                EXPECT_EQ(cutTexts([](const QString& name) {
                              return name == QLatin1String("catalog.title") ||
                                     name == QLatin1String("catalog.subtitle");
                          }),
                          std::vector<std::string>{});
                const QQuickItem* title = item("catalog.title");
                ASSERT_NE(title, nullptr);
                const QRectF written = title->mapRectToScene(
                    QRectF(0, 0, title->property("contentWidth").toReal(), title->height()));
                for (const char* name : {"catalog.recommended", "catalog.default", "catalog.export",
                                         "catalog.search"}) {
                    const QQuickItem* control = item(name);
                    if (control == nullptr || !shown(control)) {
                        continue;
                    }
                    const QRectF drawn = control->mapRectToScene(control->boundingRect());
                    EXPECT_FALSE(written.intersects(drawn)) << "the title runs under " << name;
                    EXPECT_LE(drawn.right(), size.width()) << name;
                }
                // Where there is room the controls stand beside the title, not below it.
                if (size.width() >= 1600) {
                    const QQuickItem* search = item("catalog.search");
                    ASSERT_NE(search, nullptr);
                    EXPECT_LT(search->mapToScene(QPointF(0, 0)).y(), written.bottom())
                        << "the controls stand below the title";
                }
            }
        }
    }
}

// Selecting a row changes no row's height and moves no row: a title its selected (heavier)
// weight would wrap is wrapped the same way unselected, so the row under the pointer stays
// where the user saw it. At the window's first size and its minimum, in both languages, with
// the category badges at their widest (n/total). A row selected out of view (by an address or
// the menu) scrolls the sidebar to it, and nothing else: the rows keep their places in it.
TEST_F(StudioLayoutOffscreenTest, SelectingARowMovesNoRow) {
    applyProfile("ultra-producer");
    ASSERT_TRUE(eventually(
        [this] { return text("sidebar.row.category.finder.badge").contains(QLatin1Char('/')); }));
    QQuickItem* sections = item("sidebar.sections");
    ASSERT_NE(sections, nullptr);
    QQuickItem* column = sections->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(column, nullptr);
    for (const QSize size : {QSize(1220, 740), kMinimumContent}) {
        setContentSize(size);
        for (const char* language : {"en", "tr"}) {
            SCOPED_TRACE(std::string(language) + " at " + std::to_string(size.width()));
            viewModel().setLanguageCode(QString::fromLatin1(language));
            viewModel().catalog().setProperty("selectedDestination", QStringLiteral("all"));
            settle();
            std::vector<QRectF> placed;
            std::vector<std::string> names;
            for (QQuickItem* row : rows()) {
                placed.push_back(row->mapRectToItem(column, row->boundingRect()));
                names.push_back(row->objectName().toStdString());
            }
            ASSERT_EQ(placed.size(), 4 + dovrel::allTweakCategories().size() + 6);
            for (const auto& selected : names) {
                QQuickItem* target = item(selected.c_str());
                ASSERT_NE(target, nullptr);
                const QRectF inView = target->mapRectToItem(sections, target->boundingRect());
                const bool wasInView = inView.top() >= 0 && inView.bottom() <= sections->height();
                std::vector<QRectF> onScreen;
                for (QQuickItem* row : rows()) {
                    onScreen.push_back(row->mapRectToScene(row->boundingRect()));
                }
                viewModel().catalog().setProperty(
                    "selectedDestination",
                    QString::fromStdString(selected.substr(std::string("sidebar.row.").size())));
                settle();
                const auto now = rows();
                ASSERT_EQ(now.size(), placed.size());
                for (std::size_t index = 0; index < now.size(); ++index) {
                    EXPECT_EQ(now[index]->mapRectToItem(column, now[index]->boundingRect()),
                              placed[index])
                        << names[index] << " with " << selected << " selected";
                    // A row in view, as one the pointer can click, scrolls nothing.
                    if (wasInView) {
                        EXPECT_EQ(now[index]->mapRectToScene(now[index]->boundingRect()),
                                  onScreen[index])
                            << names[index] << " with " << selected << " selected in view";
                    }
                }
            }
        }
    }
}

// At the minimum size the quick modes, the filter chips and the suite's suggestion may not fit
// their strips: a strip that cuts its row shows an arrow over a faded edge on the side where
// more lies, and one that has the room shows none.
TEST_F(StudioLayoutOffscreenTest, AStripThatCutsItsRowShowsThatItScrolls) {
    useMinimumSize();
    for (const char* language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        viewModel().setLanguageCode(QString::fromLatin1(language));
        viewModel().catalog().setProperty("selectedDestination", QStringLiteral("category.dock"));
        ASSERT_TRUE(eventually([this] { return showing("catalog.suggestion.tiles"); }));
        settle();
        int cut = 0;
        for (const std::string strip :
             {"quickModes.pills", "catalog.chips", "catalog.suggestion.tiles"}) {
            QQuickItem* found = item(strip.c_str());
            ASSERT_NE(found, nullptr) << strip;
            const bool cuts = found->property("contentWidth").toReal() > found->width() + 0.5;
            cut += cuts ? 1 : 0;
            EXPECT_EQ(showing((strip + ".after").c_str()), cuts) << strip;
            EXPECT_FALSE(showing((strip + ".before").c_str())) << strip;
        }
        // The quick modes at least are more than the smallest window has room for.
        EXPECT_GE(cut, 1);
    }
}

// The search field is as wide as its placeholder needs (and at least the designed 230): on a
// category page, with the bulk actions beside it, the placeholder shows whole.
TEST_F(StudioLayoutOffscreenTest, TheSearchPlaceholderIsWhole) {
    useMinimumSize();
    for (const char* language : {"en", "tr"}) {
        for (const char* destination : {"all", "category.windows"}) {
            SCOPED_TRACE(std::string(language) + " " + destination);
            viewModel().setLanguageCode(QString::fromLatin1(language));
            viewModel().catalog().setProperty("selectedDestination",
                                              QString::fromLatin1(destination));
            settle();
            QQuickItem* field = item("catalog.search");
            ASSERT_NE(field, nullptr);
            QQuickItem* placeholder = nullptr;
            for (QQuickItem* child : field->childItems()) {
                if (child->inherits("QQuickText") &&
                    child->property("text").toString() ==
                        field->property("placeholderText").toString()) {
                    placeholder = child;
                }
            }
            ASSERT_NE(placeholder, nullptr);
            EXPECT_FALSE(placeholder->property("text").toString().isEmpty());
            EXPECT_FALSE(placeholder->property("truncated").toBool())
                << placeholder->width() << " of " << placeholder->implicitWidth();
            EXPECT_GE(field->parentItem()->width(), 230 - 20);
        }
    }
}

// The empty state stands in the middle of the area below the header, not against its left
// edge.
TEST_F(StudioLayoutOffscreenTest, TheEmptyStateStandsInTheMiddle) {
    for (const QSize size : {kMinimumContent, QSize(1600, 960)}) {
        SCOPED_TRACE(size.width());
        setContentSize(size);
        viewModel().catalog().setProperty("selectedDestination", QStringLiteral("modified"));
        ASSERT_TRUE(eventually([this] { return showing("catalog.empty"); }));
        settle();
        QQuickItem* page = item("studio.catalogPage");
        QQuickItem* title = item("catalog.emptyTitle");
        ASSERT_NE(page, nullptr);
        ASSERT_NE(title, nullptr);
        const qreal pageMiddle = page->mapToScene(QPointF(page->width() / 2, 0)).x();
        const qreal titleMiddle = title->mapToScene(QPointF(title->width() / 2, 0)).x();
        EXPECT_NEAR(titleMiddle, pageMiddle, 1.0);
    }
}

// The hot-corner menus are drawn in the dark design inside the window: each action with its
// symbol, every row whole, the modifiers' texts clear of the menu's edge.
TEST_F(StudioLayoutOffscreenTest, TheHotCornerMenusAreDarkWithTheirSymbols) {
    useMinimumSize();
    viewModel().catalog().setProperty("selectedDestination", QStringLiteral("category.windows"));
    ASSERT_TRUE(eventually([this] { return showing("card.hotCorners.br.action"); }));
    choose("card.hotCorners.tl.action", "card.hotCorners.tl.action.2");
    ASSERT_TRUE(eventually([this] { return showing("card.hotCorners.tl.modifier"); }));
    ASSERT_TRUE(eventually([this] { return !viewModel().hotCorners().isBusyHotCorners(); }));
    const QRectF window(QPointF(0, 0), QSizeF(kMinimumContent));

    // Opens the menu of a face and reads its rows' items.
    const auto openMenu = [&](const char* face) -> QObject* {
        QQuickItem* opener = item(face);
        EXPECT_NE(opener, nullptr) << face;
        if (opener == nullptr) {
            return nullptr;
        }
        auto* menu = opener->findChild<QObject*>(QString::fromLatin1(face) + ".menu");
        EXPECT_NE(menu, nullptr) << face;
        QMetaObject::invokeMethod(opener, "clicked");
        EXPECT_TRUE(eventually([&] { return menu->property("opened").toBool(); })) << face;
        settle();
        return menu;
    };
    const auto rowsOf = [](QObject* menu) {
        std::vector<QQuickItem*> rows;
        const int count = menu->property("count").toInt();
        for (int index = 0; index < count; ++index) {
            QQuickItem* row = nullptr;
            QMetaObject::invokeMethod(menu, "itemAt", Q_RETURN_ARG(QQuickItem*, row),
                                      Q_ARG(int, index));
            rows.push_back(row);
        }
        return rows;
    };

    for (const char* language : {"en", "tr"}) {
        SCOPED_TRACE(language);
        viewModel().setLanguageCode(QString::fromLatin1(language));
        settle();
        for (const char* face : {"card.hotCorners.br.action", "card.hotCorners.tl.modifier"}) {
            SCOPED_TRACE(face);
            QObject* menu = openMenu(face);
            ASSERT_NE(menu, nullptr);
            auto* background = qvariant_cast<QQuickItem*>(menu->property("background"));
            ASSERT_NE(background, nullptr);
            const QColor surface = background->property("color").value<QColor>();
            EXPECT_EQ(surface.alpha(), 255);
            EXPECT_LT(surface.lightnessF(), 0.3) << surface.name().toStdString();
            const QRectF shown = background->mapRectToScene(background->boundingRect());
            EXPECT_TRUE(window.contains(shown))
                << shown.x() << "," << shown.y() << " " << shown.width() << "x" << shown.height();

            const bool actions = QByteArray(face).endsWith(".action");
            const auto rows = rowsOf(menu);
            EXPECT_EQ(rows.size(), actions ? 11U : 5U);
            for (QQuickItem* row : rows) {
                ASSERT_NE(row, nullptr);
                EXPECT_GE(row->width(), row->implicitWidth()) << row->objectName().toStdString();
                if (actions) {
                    EXPECT_FALSE(row->property("symbol").toString().isEmpty())
                        << row->objectName().toStdString();
                }
                // The row's text stands clear of the menu's left edge.
                auto* label = qvariant_cast<QQuickItem*>(row->property("contentItem"));
                ASSERT_NE(label, nullptr);
                const qreal inset = label->mapToScene(QPointF(0, 0)).x() - shown.left();
                EXPECT_GE(inset, 8) << row->objectName().toStdString();
            }
            QMetaObject::invokeMethod(menu, "close");
            ASSERT_TRUE(eventually([&] { return !menu->property("visible").toBool(); }));
        }
    }
}

// A banner coming above the page (here the pending restart of a Finder setting written without
// it) moves the page's header, not the cards under the pointer; nor does its going. At the
// list's top and further down alike.
TEST_F(StudioLayoutOffscreenTest, ABannerAboveThePageMovesNoCardUnderThePointer) {
    useMinimumSize();
    viewModel().catalog().setProperty("selectedDestination", QStringLiteral("category.finder"));
    ASSERT_TRUE(eventually([this] { return showsFirstCard(); }));
    QQuickItem* list = item("studio.tweakList");
    ASSERT_NE(list, nullptr);
    auto* tweaks = viewModel().catalog().filteredTweaksModel();
    // A card in the middle of the list's visible part, where a pointer would be.
    const auto cardInView = [&]() -> QPointer<QQuickItem> {
        const QRectF view = list->mapRectToScene(list->boundingRect());
        for (int row = 0; row < tweaks->rowCount(); ++row) {
            const QString id =
                tweaks->data(tweaks->index(row, 0), tweaks->roleNames().key("tweakId")).toString();
            QQuickItem* card = item(("card." + id).toUtf8().constData());
            if (card != nullptr && shown(card)) {
                const qreal top = card->mapToScene(QPointF(0, 0)).y();
                if (top > view.top() + 80 && top < view.bottom() - 80) {
                    return card;
                }
            }
        }
        return nullptr;
    };
    // The pointer rests over the window, as a user's does while working in it.
    const auto pointerOverTheWindow = [this] {
        const QPointF middle(content()->width() / 2.0, content()->height() / 2.0);
        QMouseEvent moved(QEvent::MouseMove, middle, content()->mapToGlobal(middle), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(content(), &moved);
        settle();
        QObject* hover = content()->rootObject()->findChild<QObject*>("studio.pointerOver");
        return hover != nullptr && hover->property("hovered").toBool();
    };
    for (const qreal scrolled : {0.0, 300.0}) {
        SCOPED_TRACE(scrolled);
        list->setProperty("contentY", list->property("originY").toReal() -
                                          list->property("topMargin").toReal() + scrolled);
        settle();
        ASSERT_TRUE(pointerOverTheWindow());
        const QPointer<QQuickItem> probe = cardInView();
        ASSERT_FALSE(probe.isNull());
        const qreal before = probe->mapToScene(QPointF(0, 0)).y();

        viewModel().catalog().applyValue(QStringLiteral("finder.show-pathbar"), true, false);
        ASSERT_TRUE(eventually([this] { return showing("studio.restartBanner"); }));
        settle();
        ASSERT_FALSE(probe.isNull());
        EXPECT_NEAR(probe->mapToScene(QPointF(0, 0)).y(), before, 1.0) << "as the banner came";

        viewModel().catalog().dismissPendingRestarts();
        ASSERT_TRUE(eventually([this] { return !showing("studio.restartBanner"); }));
        settle();
        ASSERT_FALSE(probe.isNull());
        EXPECT_NEAR(probe->mapToScene(QPointF(0, 0)).y(), before, 1.0) << "as the banner went";

        ASSERT_TRUE(eventually([this] { return !viewModel().isBusy(); }));
        viewModel().catalog().applyValue(QStringLiteral("finder.show-pathbar"), false, false);
        ASSERT_TRUE(eventually([this] { return showing("studio.restartBanner"); }));
        viewModel().catalog().dismissPendingRestarts();
        ASSERT_TRUE(eventually([this] { return !showing("studio.restartBanner"); }));
        ASSERT_TRUE(eventually([this] { return !viewModel().isBusy(); }));
        settle();
    }
}

// With no pointer over the window nothing can move under it: a banner that comes (as the
// unread-values one does with the first reload) moves the list down, and its first card stays
// whole in view instead of going under the page's header.
TEST_F(StudioLayoutOffscreenTest, ABannerWithNoPointerOverTheWindowLeavesTheListAtItsTop) {
    useMinimumSize();
    viewModel().catalog().setProperty("selectedDestination", QStringLiteral("category.finder"));
    ASSERT_TRUE(eventually([this] { return showsFirstCard(); }));
    QQuickItem* list = item("studio.tweakList");
    ASSERT_NE(list, nullptr);
    const qreal top = list->property("originY").toReal() - list->property("topMargin").toReal();
    list->setProperty("contentY", top);
    settle();

    viewModel().catalog().applyValue(QStringLiteral("finder.show-pathbar"), true, false);
    ASSERT_TRUE(eventually([this] { return showing("studio.restartBanner"); }));
    settle();
    EXPECT_NEAR(list->property("contentY").toReal(), top, 1.0);

    viewModel().catalog().dismissPendingRestarts();
    ASSERT_TRUE(eventually([this] { return !showing("studio.restartBanner"); }));
    ASSERT_TRUE(eventually([this] { return !viewModel().isBusy(); }));
}

}  // namespace
