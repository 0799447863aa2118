// The Studio window at its minimum size, in English and in Turkish: the sidebar's titles are
// whole beside their badges, the catalog's empty state stands in the middle of the list's area,
// the search field shows its whole placeholder.

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/app/viewmodels/ProfilesViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "tests/dovrel/app/views/StudioOffscreenFixture.h"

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
        content()->resize(kMinimumContent);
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
    // Applies a built-in profile and waits for its batch and the reload after it.
    void applyProfile(const char* id) {
        const auto* profile = dovrel::TweakCatalog::profile(id);
        ASSERT_NE(profile, nullptr) << id;
        viewModel().profiles().applyProfile(*profile, false);
        ASSERT_TRUE(
            eventually([this] { return !viewModel().isBusy() && !viewModel().isLoading(); }));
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
        }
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
        content()->resize(size);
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

}  // namespace
