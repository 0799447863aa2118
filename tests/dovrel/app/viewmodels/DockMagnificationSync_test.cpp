/*
 * Tests dockMagnificationSync, which decides whether the Dock zoom size must also be written when
 * a tweak is set. It works from the tweak's id, its new value and the live values, and returns
 * that size with an English and a Turkish note, or nothing. A table of cases covers turning
 * magnification on, changing the icon size while magnification is on or off, and setting the zoom
 * size itself. A second test pins the exact notes.
 */
#include "dovrel/app/viewmodels/DockMagnificationSync.h"

#include "dovrel/core/catalog/TweakCatalog.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <optional>
#include <string>

namespace dovrel {
namespace {

TEST(DockMagnificationSync, ZoomSizeFollowsMagnificationAndIconSize) {
    const auto on = TweakValue::makeBool(true);
    const auto integer = [](std::int64_t value) { return TweakValue::makeInt(value); };
    struct Case {
        const char* name;
        std::string tweakId;
        TweakValue value;
        std::map<std::string, TweakValue> live;
        // An empty value means the case expects no sync at all.
        std::optional<std::int64_t> zoomSize;
    };
    // Each expected size is the icon size plus 32, capped at 128: 64 gives 96, 70 gives 102 and 80
    // gives 108, while 100, 110 and the largest 64-bit value all give 128. Every expected sync has
    // an icon size at least as large as the zoom size, and the icon 64 and 63 pair expects a
    // non-integer zoom to be treated as 64.
    const Case cases[] = {
        {"on at the defaults 48/64", "dock.magnification", on, {}, std::nullopt},
        {"on at 64/64",
         "dock.magnification",
         on,
         {{"dock.tilesize", integer(64)}, {"dock.largesize", integer(64)}},
         96},
        {"on at 110/100",
         "dock.magnification",
         on,
         {{"dock.tilesize", integer(110)}, {"dock.largesize", integer(100)}},
         128},
        {"on with a live icon size at the 64-bit limit",
         "dock.magnification",
         on,
         {{"dock.tilesize", integer(std::numeric_limits<std::int64_t>::max())}},
         128},
        {"on with a live icon size at the lowest 64-bit value",
         "dock.magnification",
         on,
         {{"dock.tilesize", integer(std::numeric_limits<std::int64_t>::min())}},
         std::nullopt},
        {"on, zoom not an integer, icon 64",
         "dock.magnification",
         on,
         {{"dock.tilesize", integer(64)}, {"dock.largesize", TweakValue::makeString("x")}},
         96},
        {"on, zoom not an integer, icon 63",
         "dock.magnification",
         on,
         {{"dock.tilesize", integer(63)}, {"dock.largesize", TweakValue::makeString("x")}},
         std::nullopt},
        {"on when already on",
         "dock.magnification",
         on,
         {{"dock.magnification", on}, {"dock.tilesize", integer(70)}},
         102},
        {"off never syncs",
         "dock.magnification",
         TweakValue::makeBool(false),
         {{"dock.tilesize", integer(110)}},
         std::nullopt},
        {"icon 80 while on", "dock.tilesize", integer(80), {{"dock.magnification", on}}, 108},
        {"icon 100 while on", "dock.tilesize", integer(100), {{"dock.magnification", on}}, 128},
        {"icon 128 while on",
         "dock.tilesize",
         integer(128),
         {{"dock.magnification", on}},
         std::nullopt},
        {"icon 50 while on",
         "dock.tilesize",
         integer(50),
         {{"dock.magnification", on}},
         std::nullopt},
        {"icon 80 while off (default)", "dock.tilesize", integer(80), {}, std::nullopt},
        {"icon 80 while off",
         "dock.tilesize",
         integer(80),
         {{"dock.magnification", TweakValue::makeBool(false)}},
         std::nullopt},
        {"the zoom size itself",
         "dock.largesize",
         integer(16),
         {{"dock.magnification", on}},
         std::nullopt},
    };
    TweakCatalogState state;
    state.catalog = TweakCatalog::sharedAllTweaks();
    for (const auto& testCase : cases) {
        state.liveValues = testCase.live;
        const auto sync = dockMagnificationSync(testCase.tweakId, testCase.value, state);
        // Comparing presence first with ASSERT stops a mismatched case before the dereference
        // below.
        ASSERT_EQ(sync.has_value(), testCase.zoomSize.has_value()) << testCase.name;
        if (sync) {
            EXPECT_EQ(sync->zoomSize, *testCase.zoomSize) << testCase.name;
        }
    }
}

// The note's wording tells which change caused the sync: "auto-set" when magnification is switched
// on, and "synced" when the icon size changes.
TEST(DockMagnificationSync, NotesNameTheRuleAndTheSize) {
    TweakCatalogState state;
    state.catalog = TweakCatalog::sharedAllTweaks();
    state.liveValues = {{"dock.tilesize", TweakValue::makeInt(64)},
                        {"dock.magnification", TweakValue::makeBool(true)}};
    EXPECT_EQ(dockMagnificationSync("dock.magnification", TweakValue::makeBool(true), state),
              (DockMagnificationSync{96, " (zoom size auto-set to 96 px)",
                                     " (büyütme boyutu otomatik 96 px yapıldı)"}));
    // The new icon size of 80 is used rather than the live 64, so 80 plus 32 gives 108.
    EXPECT_EQ(dockMagnificationSync("dock.tilesize", TweakValue::makeInt(80), state),
              (DockMagnificationSync{108, " (zoom size synced to 108 px)",
                                     " (büyütme boyutu 108 px olarak eşlendi)"}));
}

}  // namespace
}  // namespace dovrel
