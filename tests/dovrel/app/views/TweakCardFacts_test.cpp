#include "dovrel/app/views/TweakCardFacts.h"

#include "dovrel/core/catalog/TweakCatalog.h"

#include <gtest/gtest.h>

#include <clocale>
#include <optional>
#include <string>

namespace dovrel {
namespace {

using pelm::PelmLanguage;

TweakDescriptor floatTweak(std::optional<TweakNumericRange> range = std::nullopt) {
    TweakDescriptor tweak;
    tweak.id = "test.float";
    tweak.valueType = TweakValueType::floatType();
    tweak.recommendedValue = TweakValue::makeFloat(1.0);
    tweak.macOSDefaultValue = TweakValue::makeFloat(0.5);
    tweak.numericRange = range;
    return tweak;
}

TweakDescriptor intTweak(std::optional<TweakNumericRange> range = std::nullopt) {
    TweakDescriptor tweak;
    tweak.id = "test.int";
    tweak.valueType = TweakValueType::intType();
    tweak.recommendedValue = TweakValue::makeInt(1);
    tweak.macOSDefaultValue = TweakValue::makeInt(7);
    tweak.numericRange = range;
    return tweak;
}

const TweakDescriptor& catalogTweak(const char* id) {
    const TweakDescriptor* found = TweakCatalog::tweak(id);
    EXPECT_NE(found, nullptr) << id;
    return *found;
}

TEST(TweakCardFacts, TheLivePillNamesTheEffectiveValueAndMarksAnUnsetOne) {
    struct Case {
        const char* tweakId;
        TweakValue live;
        PelmLanguage language;
        std::string expected;
    };
    const Case cases[] = {
        {"dock.magnification", TweakValue(), PelmLanguage::en, "Live: OFF (unset)"},
        {"dock.magnification", TweakValue(), PelmLanguage::tr, "Canlı: KAPALI (varsayılan)"},
        {"dock.magnification", TweakValue::makeBool(true), PelmLanguage::en, "Live: ON"},
        {"dock.tilesize", TweakValue::makeInt(60), PelmLanguage::en, "Live: 60"},
        // A value no option of a choice holds shows its compact form.
        {"dock.orientation", TweakValue::makeString("top"), PelmLanguage::en, "Live: top"},
    };
    for (const auto& c : cases) {
        const auto facts = tweakCardFacts(catalogTweak(c.tweakId), c.live,
                                          TweakLiveKnowledge::known, false, false, c.language);
        EXPECT_EQ(facts.livePill.toStdString(), c.expected) << c.tweakId;
    }
}

TEST(TweakCardFacts, RecommendedShowsUnlessTheEffectiveValueMatchesWithinTheTolerance) {
    struct Case {
        const char* name;
        TweakDescriptor tweak;
        TweakValue live;
        bool shown;
    };
    TweakDescriptor intAgainstFloat = floatTweak();
    const Case cases[] = {
        {"equal", floatTweak(), TweakValue::makeFloat(1.0), false},
        {"within 0.0005", floatTweak(), TweakValue::makeFloat(1.0004), false},
        {"outside", floatTweak(), TweakValue::makeFloat(1.001), true},
        {"an int never matches a float", intAgainstFloat, TweakValue::makeInt(1), true},
        {"unset uses the default", floatTweak(), TweakValue(), true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tweakCardFacts(c.tweak, c.live, TweakLiveKnowledge::known, false, false,
                                 PelmLanguage::en)
                      .showRecommended,
                  c.shown)
            << c.name;
    }
}

TEST(TweakCardFacts, AGuidedTweakHasNoLivePillNoRecommendationAndIsNeverModified) {
    TweakDescriptor guided = catalogTweak("privacy.guided-login-message");
    const auto facts = tweakCardFacts(guided, TweakValue(), TweakLiveKnowledge::known, true, true,
                                      PelmLanguage::en);
    EXPECT_TRUE(facts.guided);
    EXPECT_EQ(facts.control, "guided");
    EXPECT_TRUE(facts.livePill.isEmpty());
    EXPECT_FALSE(facts.showRecommended);
    EXPECT_FALSE(facts.modified);
    EXPECT_TRUE(facts.favorite);
    EXPECT_EQ(facts.safetyTone, "accent");
    EXPECT_EQ(facts.command.toStdString(), guided.commandPreview(guided.recommendedValue));
    // Steps exist in English and Turkish only; any other language reads the English ones.
    EXPECT_EQ(tweakCardFacts(guided, TweakValue(), TweakLiveKnowledge::known, false, false,
                             PelmLanguage::de)
                  .guidedSteps.toStdString(),
              guided.guidedStepsEN.value_or(""));
}

TEST(TweakCardFacts, ChipsAndTheSwitchFollowTheEffectiveValue) {
    const TweakDescriptor& orientation = catalogTweak("dock.orientation");
    const auto unset = tweakCardFacts(orientation, TweakValue(), TweakLiveKnowledge::known, false,
                                      false, PelmLanguage::en);
    int selected = 0;
    for (std::size_t i = 0; i < unset.options.size(); ++i) {
        if (unset.options[i].selected) {
            ++selected;
            EXPECT_TRUE(
                orientation.valueType.options()[i].value.matches(orientation.macOSDefaultValue));
        }
    }
    EXPECT_EQ(selected, 1);

    const TweakDescriptor& magnification = catalogTweak("dock.magnification");
    const auto off = tweakCardFacts(magnification, TweakValue(), TweakLiveKnowledge::known, false,
                                    false, PelmLanguage::tr);
    EXPECT_FALSE(off.switchOn);
    EXPECT_EQ(off.switchLabel.toStdString(), "Kapalı (FALSE)");
    // A value of another kind shows the switch off.
    EXPECT_FALSE(tweakCardFacts(magnification, TweakValue::makeInt(1), TweakLiveKnowledge::known,
                                false, false, PelmLanguage::en)
                     .switchOn);
}

// A value the engine could not read is unknown, not the macOS default: the pill says so, the
// switch is neither on nor off, no option is chosen and the recommendation stays offered.
TEST(TweakCardFacts, AValueThatIsNotKnownIsShownAsUnknown) {
    using Knowledge = TweakLiveKnowledge;
    struct Case {
        const char* tweakId;
        Knowledge knowledge;
        PelmLanguage language;
        std::string livePill;
        std::string liveCompact;
        std::string switchLabel;
    };
    const Case cases[] = {
        {"dock.magnification", Knowledge::readFailed, PelmLanguage::en,
         "Live: unknown (could not be read)", "unknown", "Unknown (not read)"},
        {"dock.magnification", Knowledge::readFailed, PelmLanguage::tr,
         "Canlı: bilinmiyor (okunamadı)", "bilinmiyor", "Bilinmiyor (okunamadı)"},
        {"dock.orientation", Knowledge::readFailed, PelmLanguage::en,
         "Live: unknown (could not be read)", "unknown", "Unknown (not read)"},
        {"dock.tilesize", Knowledge::readFailed, PelmLanguage::en,
         "Live: unknown (could not be read)", "unknown", "Unknown (not read)"},
        // Left out of the reload (a protected container) or not loaded yet.
        {"apps.safari-status-bar", Knowledge::notRead, PelmLanguage::en, "Live: unknown (not read)",
         "unknown", "Unknown (not read)"},
        {"apps.safari-status-bar", Knowledge::notRead, PelmLanguage::tr,
         "Canlı: bilinmiyor (okunmadı)", "bilinmiyor", "Bilinmiyor (okunmadı)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.tweakId);
        const TweakDescriptor& tweak = catalogTweak(c.tweakId);
        const auto facts =
            tweakCardFacts(tweak, TweakValue(), c.knowledge, false, false, c.language);
        EXPECT_TRUE(facts.unread);
        EXPECT_EQ(facts.livePill.toStdString(), c.livePill);
        EXPECT_EQ(facts.liveCompact.toStdString(), c.liveCompact);
        EXPECT_FALSE(facts.switchOn);
        EXPECT_EQ(facts.switchLabel.toStdString(), c.switchLabel);
        EXPECT_TRUE(facts.showRecommended);
        for (const auto& option : facts.options) {
            EXPECT_FALSE(option.selected) << option.id;
        }
        // The same tweak read as unset shows its default.
        const auto read =
            tweakCardFacts(tweak, TweakValue(), Knowledge::known, false, false, c.language);
        EXPECT_FALSE(read.unread);
        EXPECT_NE(read.livePill, facts.livePill);
    }
    // A switch whose default is on would otherwise show on.
    TweakDescriptor onByDefault = catalogTweak("dock.magnification");
    onByDefault.macOSDefaultValue = TweakValue::makeBool(true);
    onByDefault.recommendedValue = TweakValue::makeBool(true);
    const auto facts = tweakCardFacts(onByDefault, TweakValue(), Knowledge::readFailed, false,
                                      false, PelmLanguage::en);
    EXPECT_FALSE(facts.switchOn);
    EXPECT_TRUE(facts.showRecommended);
    // A guided tweak is never read, so it is never unread either.
    EXPECT_FALSE(tweakCardFacts(catalogTweak("privacy.guided-login-message"), TweakValue(),
                                Knowledge::readFailed, false, false, PelmLanguage::en)
                     .unread);
}

TEST(TweakCardFacts, SlidersUseTheRangeOrTheKindsDefaultWithAStepFloor) {
    struct Case {
        const char* name;
        TweakDescriptor tweak;
        TweakSliderBounds expected;
    };
    const Case cases[] = {
        {"int without range", intTweak(), {0, 100, 1, std::nullopt}},
        {"float without range", floatTweak(), {0, 2, 0.05, std::nullopt}},
        {"int step floor", intTweak(TweakNumericRange{10, 20, 0.5, "px"}), {10, 20, 1, "px"}},
        {"float step floor", floatTweak(TweakNumericRange{0, 1, 0.001, "s"}), {0, 1, 0.005, "s"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tweakSliderBounds(c.tweak), c.expected) << c.name;
    }
}

TEST(TweakCardFacts, DraftsSeedFromTheEffectiveValueElseTheDefault) {
    struct Case {
        const char* name;
        TweakDescriptor tweak;
        TweakValue effective;
        TweakCardDrafts expected;
    };
    TweakDescriptor text;
    text.valueType = TweakValueType::stringType();
    text.macOSDefaultValue = TweakValue::makeString("~/Desktop");
    const Case cases[] = {
        {"int", intTweak(), TweakValue::makeInt(42), {42, 0, "", false}},
        {"int from a float falls back to the default",
         intTweak(),
         TweakValue::makeFloat(3.5),
         {7, 0, "", false}},
        {"float from an int", floatTweak(), TweakValue::makeInt(2), {0, 2.0, "", false}},
        {"text", text, TweakValue::makeString("/tmp/shots"), {0, 0, "/tmp/shots", false}},
        {"text from a bool falls back",
         text,
         TweakValue::makeBool(true),
         {0, 0, "~/Desktop", false}},
    };
    for (const auto& c : cases) {
        TweakCardDrafts drafts;
        syncDraftFromEffective(drafts, c.tweak, c.effective);
        EXPECT_EQ(drafts, c.expected) << c.name;
    }
}

TEST(TweakCardFacts, ApplyIsEnabledOnlyWhileTheDraftDiffersFromTheEffectiveValue) {
    struct Case {
        const char* name;
        TweakDescriptor tweak;
        TweakCardDrafts drafts;
        TweakValue effective;
        bool enabled;
    };
    const Case cases[] = {
        {"float within tolerance",
         floatTweak(),
         {0, 1.0, "", false},
         TweakValue::makeFloat(1.0002),
         false},
        {"float moved", floatTweak(), {0, 1.05, "", false}, TweakValue::makeFloat(1.0002), true},
        {"int equal, even outside the range",
         intTweak(TweakNumericRange{0, 10, 1, {}}),
         {500, 0, "", false},
         TweakValue::makeInt(500),
         false},
        {"int against a float value",
         intTweak(),
         {7, 0, "", false},
         TweakValue::makeFloat(7),
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tweakDraftDiffers(c.drafts, c.tweak, c.effective), c.enabled) << c.name;
    }
}

// The windowed program runs under the user's locale; numbers must keep their point anyway.
TEST(TweakCardFacts, SliderNumbersKeepTheirDecimalPointUnderACommaLocale) {
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const bool haveCommaLocale = std::setlocale(LC_NUMERIC, "tr_TR.UTF-8") != nullptr ||
                                 std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    struct Case {
        double draft;
        std::optional<std::string> unit;
        std::string expected;
    };
    const Case cases[] = {
        {2, std::nullopt, "2.0"},
        {0.25, std::nullopt, "0.25"},
        {0.1234, "s", "0.123 s"},
    };
    for (const auto& c : cases) {
        TweakCardDrafts drafts;
        drafts.draftFloat = c.draft;
        EXPECT_EQ(tweakDraftNumberText(drafts, floatTweak(TweakNumericRange{0, 3, 0.01, c.unit}))
                      .toStdString(),
                  c.expected);
    }
    std::setlocale(LC_NUMERIC, previous.c_str());
    if (!haveCommaLocale) {
        GTEST_SKIP() << "no Turkish or German locale installed to check against";
    }
}

}  // namespace
}  // namespace dovrel
