/*
 * Pins the fixed facts of the three tweak enums. There are twelve categories in declaration order,
 * each with its raw string, symbol, Turkish title, id prefix and non-empty subtitles in both
 * languages. There are three safety levels, and five service targets with display and process
 * names. Raw strings must match exactly, including case and surrounding whitespace. Each enum
 * writes itself to JSON as its raw string, and reading throws DecodingError for unknown words or
 * non-string values.
 */
#include "dovrel/core/models/TweakCategory.h"

#include "dovrel/core/models/DecodingError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace dovrel {
namespace {

using nlohmann::json;

TEST(TweakCategoryTest, CasesInDeclarationOrderWithTheirFacts) {
    struct Case {
        TweakCategory category;
        const char* raw;
        const char* symbol;
        const char* titleTR;
        const char* prefix;
    };
    // The performance row is the only one whose id prefix ("perf") differs from its raw value.
    // That is why "perf" is rejected as a raw category further down.
    const Case cases[] = {
        {TweakCategory::dock, "dock", "dock.rectangle", "Dock", "dock"},
        {TweakCategory::finder, "finder", "folder.fill", "Finder", "finder"},
        {TweakCategory::screenshots, "screenshots", "camera.viewfinder", "Ekran Görüntüsü",
         "screenshots"},
        {TweakCategory::windows, "windows", "macwindow.on.rectangle", "Pencere & Alanlar",
         "windows"},
        {TweakCategory::appearance, "appearance", "paintbrush.pointed.fill", "Görünüm & Erişim",
         "appearance"},
        {TweakCategory::input, "input", "keyboard", "Klavye & Trackpad", "input"},
        {TweakCategory::menubar, "menubar", "menubar.rectangle", "Üst Menü Çubuğu", "menubar"},
        {TweakCategory::performance, "performance", "gauge.with.dots.needle.67percent",
         "Performans & Animasyon", "perf"},
        {TweakCategory::privacy, "privacy", "lock.shield.fill", "Gizlilik & Güvenlik", "privacy"},
        {TweakCategory::apps, "apps", "app.badge.checkmark.fill", "Sistem Uygulamaları", "apps"},
        {TweakCategory::developer, "developer", "hammer.fill", "Geliştirici & Terminal",
         "developer"},
        {TweakCategory::system, "system", "gearshape.2.fill", "Sistem & Paneller", "system"},
    };
    // Asserting the count first stops the indexed loop from reading past the end of
    // allTweakCategories() if the lists ever differ in length.
    ASSERT_EQ(allTweakCategories().size(), std::size(cases));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const Case& c = cases[index];
        // SCOPED_TRACE tags each failure with the raw value, so a mismatch names its category.
        SCOPED_TRACE(c.raw);
        EXPECT_EQ(allTweakCategories()[index], c.category);
        EXPECT_EQ(rawValue(c.category), c.raw);
        EXPECT_EQ(symbolName(c.category), c.symbol);
        EXPECT_EQ(titleTR(c.category), c.titleTR);
        EXPECT_EQ(idPrefix(c.category), c.prefix);
        // Parsing the raw value must give back the same category, which keeps rawValue and
        // tweakCategoryFromRaw inverse to each other.
        EXPECT_EQ(tweakCategoryFromRaw(c.raw), c.category);
        EXPECT_FALSE(subtitleEN(c.category).empty());
        EXPECT_FALSE(subtitleTR(c.category).empty());
        // The JSON form is the plain raw string, not an object or an index.
        const json written = c.category;
        EXPECT_EQ(written, json(c.raw));
        EXPECT_EQ(written.get<TweakCategory>(), c.category);
    }
    // English titles and subtitles are spot-checked for a few entries only. The loop checks the
    // rest just for being non-empty.
    EXPECT_EQ(titleEN(TweakCategory::windows), "Windows & Spaces");
    EXPECT_EQ(subtitleEN(TweakCategory::menubar),
              "Clock precision, 24h, battery %, Bluetooth, Focus & icon spacing");
    EXPECT_EQ(subtitleTR(TweakCategory::apps),
              "Safari, Mail, Disk İzlencesi, Etkinlik Monitörü, QuickTime ve Müzik");
}

TEST(TweakCategoryTest, RawValuesAreExactAndCaseSensitive) {
    // Other letter case, leading or trailing spaces and the empty string all fail, because the
    // parser does no trimming or case folding.
    for (const char* raw : {"perf", "Dock", "menuBar", "MENUBAR", " dock", "", "dock "}) {
        EXPECT_FALSE(tweakCategoryFromRaw(raw).has_value()) << raw;
    }
    // Capitalised or shortened forms of safety level names are rejected.
    for (const char* raw : {"InstantSafe", "guided", "restartService"}) {
        EXPECT_FALSE(tweakSafetyLevelFromRaw(raw).has_value()) << raw;
    }
    // Display names such as "None", process names such as "SystemUIServer" and all-lowercase
    // spellings are not raw values. The raw form of that target is "systemUIServer".
    for (const char* raw : {"None", "Dock", "systemuiserver", "SystemUIServer"}) {
        EXPECT_FALSE(tweakServiceTargetFromRaw(raw).has_value()) << raw;
    }
}

TEST(TweakCategoryTest, SafetyLevelsAndTargets) {
    ASSERT_EQ(allTweakSafetyLevels().size(), 3U);
    // The guided-manual level is the last of the three.
    EXPECT_EQ(allTweakSafetyLevels()[2], TweakSafetyLevel::guidedManual);
    EXPECT_EQ(rawValue(TweakSafetyLevel::restartsService), "restartsService");
    EXPECT_EQ(titleTR(TweakSafetyLevel::instantSafe), "Anında Güvenli");
    EXPECT_EQ(symbolName(TweakSafetyLevel::guidedManual), "book.closed.fill");

    ASSERT_EQ(allTweakServiceTargets().size(), 5U);
    EXPECT_EQ(displayName(TweakServiceTarget::none), "None");
    // The none target names no process, so processName yields an empty optional rather than an
    // empty string.
    EXPECT_FALSE(processName(TweakServiceTarget::none).has_value());
    EXPECT_EQ(processName(TweakServiceTarget::systemUIServer), "SystemUIServer");
    EXPECT_EQ(rawValue(TweakServiceTarget::systemUIServer), "systemUIServer");
    EXPECT_EQ(displayName(TweakServiceTarget::cfprefsd), "cfprefsd");
    EXPECT_EQ(processName(TweakServiceTarget::cfprefsd), "cfprefsd");
    // Every target must survive a round trip through its raw value.
    for (TweakServiceTarget target : allTweakServiceTargets()) {
        EXPECT_EQ(tweakServiceTargetFromRaw(rawValue(target)), target);
    }
}

TEST(TweakCategoryTest, JsonReadingRejectsOtherWordsAndTypes) {
    EXPECT_EQ(json("guidedManual").get<TweakSafetyLevel>(), TweakSafetyLevel::guidedManual);
    EXPECT_EQ(json("finder").get<TweakServiceTarget>(), TweakServiceTarget::finder);
    EXPECT_THROW(json("GuidedManual").get<TweakSafetyLevel>(), DecodingError);
    EXPECT_THROW(json("perf").get<TweakCategory>(), DecodingError);
    // Numbers and null are rejected with the same DecodingError as unknown words, not with a
    // library type error.
    EXPECT_THROW(json(0).get<TweakCategory>(), DecodingError);
    EXPECT_THROW(json(nullptr).get<TweakServiceTarget>(), DecodingError);
}

}  // namespace
}  // namespace dovrel
