#include "dovrel/app/views/TweakCardStateStore.h"

#include "dovrel/app/viewmodels/CatalogViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

// The store over the real view model with every card of the Dock page following its tweak, as
// the catalog page has them: it tells a card only when what the card shows changed.
class TweakCardStateStoreTest : public test_support::StudioViewModelFixture {
  protected:
    void SetUp() override {
        ASSERT_TRUE(reloadAndWait(false));
        viewModel().catalog().setProperty("selectedDestination", "category.dock");
        store.setViewModelObject(&viewModel());
        for (const auto& tweak : TweakCatalog::tweaks(TweakCategory::dock)) {
            store.follow(tweak);
            every[tweak.id] = 1;
        }
        QObject::connect(&store, &TweakCardStateStore::stateChanged,
                         [this](const QString& id) { ++told[id.toStdString()]; });
    }

    static const TweakDescriptor& tweak(const char* id) { return *TweakCatalog::tweak(id); }

    // Writes the value as its card does and waits for the engine's copy to show it.
    void write(const char* id, const TweakValue& value) {
        viewModel().catalog().applyValue(value, tweak(id), false);
        ASSERT_TRUE(processEventsUntil(
            [&] { return viewModel().catalog().catalogState().liveValue(tweak(id)) == value; }));
    }

    TweakCardStateStore store;
    std::map<std::string, int> every;  // each followed card, told once
    std::map<std::string, int> told;
};

TEST_F(TweakCardStateStoreTest, OnlyTheCardsThatWouldLookDifferentAreTold) {
    struct Case {
        const char* name;
        std::function<void()> change;
        std::function<std::map<std::string, int>()> expected;
    };
    const Case cases[] = {
        {"one switch flipped", [&] { write("dock.autohide", TweakValue::makeBool(false)); },
         [] {
             return std::map<std::string, int>{{"dock.autohide", 1}};
         }},
        {"one size written", [&] { write("dock.tilesize", TweakValue::makeInt(60)); },
         [] {
             return std::map<std::string, int>{{"dock.tilesize", 1}};
         }},
        {"a reload that reads the same values", [&] { ASSERT_TRUE(reloadAndWait(false)); },
         [] { return std::map<std::string, int>{}; }},
        {"a star", [&] { viewModel().catalog().toggleFavorite("dock.magnification"); },
         [] {
             return std::map<std::string, int>{{"dock.magnification", 1}};
         }},
        {"a filter that keeps the Dock's tweaks", [&] { viewModel().catalog().setSearchQuery(""); },
         [] { return std::map<std::string, int>{}; }},
        {"the language", [&] { viewModel().setLanguage(pelm::PelmLanguage::tr); },
         [&] { return every; }},
    };
    for (const auto& testCase : cases) {
        told.clear();
        testCase.change();
        EXPECT_EQ(told, testCase.expected()) << testCase.name;
    }
}

TEST_F(TweakCardStateStoreTest, DraftsOutliveEveryCopyButOneOfTheirOwnLiveValue) {
    const auto& tileSize = tweak("dock.tilesize");
    store.updateDrafts(tileSize, [](TweakCardDrafts& drafts) { drafts.draftInt = 80; });
    ASSERT_EQ(told, (std::map<std::string, int>{{"dock.tilesize", 1}}));

    // Another tweak's change and a reload of the same value keep what the user typed.
    write("dock.autohide", TweakValue::makeBool(false));
    ASSERT_TRUE(reloadAndWait(false));
    EXPECT_EQ(store.drafts(tileSize).draftInt, 80);

    // A changed live value seeds the draft again and tells its card.
    told.clear();
    executor->set("com.apple.dock", "tilesize", TweakValue::makeInt(44));
    ASSERT_TRUE(reloadAndWait(false));
    EXPECT_EQ(store.drafts(tileSize).draftInt, 44);
    EXPECT_EQ(told, (std::map<std::string, int>{{"dock.tilesize", 1}}));
}

TEST_F(TweakCardStateStoreTest, ATweakThatLeavesTheListIsForgotten) {
    ASSERT_TRUE(store.holds("dock.autohide"));
    viewModel().catalog().setSearchQuery("magnification");
    EXPECT_FALSE(store.holds("dock.autohide"));
    EXPECT_TRUE(store.holds("dock.magnification"));
    EXPECT_TRUE(told.empty());
}

}  // namespace
}  // namespace dovrel
