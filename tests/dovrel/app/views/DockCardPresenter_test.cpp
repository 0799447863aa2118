#include "dovrel/app/views/DockCardPresenter.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace dovrel {
namespace {

using pelm::PelmLanguage;

TEST(DockCardPresenter, TheZoomSliderStartsAboveTheIconSizeWithinItsBounds) {
    struct Case {
        std::int64_t tile;
        int lower;
    };
    const Case cases[] = {
        {16, 24},
        {48, 52},
        {116, 120},
        {128, 120},
        // A huge live value from the Mac must not overflow the sum.
        {std::numeric_limits<std::int64_t>::max(), 120},
        {-5, 24},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DockCardPresenter::zoomBounds(c.tile),
                  (DockCardPresenter::ZoomBounds{c.lower, 128, 2}))
            << c.tile;
    }
}

TEST(DockCardPresenter, TheHintNamesTheLargerSizeAndWarnsWhenZoomIsNotLarger) {
    struct Case {
        std::int64_t tile;
        std::int64_t zoom;
        PelmLanguage language;
        std::string text;
        bool warning;
    };
    const Case cases[] = {
        {64, 64, PelmLanguage::en,
         "Icons zoom from 64 px → 64 px on hover (must be larger than Icon Size).", true},
        {64, 96, PelmLanguage::en,
         "Icons zoom from 64 px → 96 px on hover (must be larger than Icon Size).", false},
        {64, 40, PelmLanguage::en,
         "Icons zoom from 64 px → 64 px on hover (must be larger than Icon Size).", true},
        {48, 96, PelmLanguage::tr,
         "İmleç üzerine gelince ikonlar 48 px → 96 px büyür (İkon Boyutundan büyük olmalıdır).",
         false},
    };
    for (const auto& c : cases) {
        const auto [text, warning] = DockCardPresenter::zoomHint(c.tile, c.zoom, c.language);
        EXPECT_EQ(text.toStdString(), c.text);
        EXPECT_EQ(warning, c.warning);
    }
}

TEST(DockCardPresenter, SizesOfAnotherKindFallBack) {
    EXPECT_EQ(DockCardPresenter::intOr(TweakValue::makeInt(60), 48), 60);
    EXPECT_EQ(DockCardPresenter::intOr(TweakValue::makeFloat(60.0), 48), 48);
    EXPECT_EQ(DockCardPresenter::intOr(TweakValue(), 64), 64);
}

}  // namespace
}  // namespace dovrel
