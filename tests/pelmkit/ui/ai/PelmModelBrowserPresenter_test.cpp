/*
 * Checks how PelmModelBrowserPresenter turns catalog rows into the model browser's badges and
 * list. It covers price badges by band, memory and capability badges, and the filtered list with
 * its title, selection and empty text. The last test builds its rows with
 * PelmUnifiedCatalogBuilder, so its counts include the three managed rows that the builder adds.
 */
#include "pelmkit/ui/ai/PelmModelBrowserPresenter.h"

#include "pelmkit/ui/ai/PelmUnifiedCatalogBuilder.h"
#include "pelmkit/ui/design/PelmGlassTokens.h"

#include <gtest/gtest.h>

namespace pelm {
namespace {

using Presenter = PelmModelBrowserPresenter;

// Builds a minimal priced cloud row; only the pricing varies between cases.
PelmUnifiedModelRowItem cloudRow(std::optional<double> input, std::optional<double> output) {
    PelmUnifiedModelRowItem row;
    row.id = "x/y";
    row.apiModelId = "y";
    row.pricing = PelmAIModelPricing{"USD", input, output};
    return row;
}

TEST(PelmModelBrowserPresenter, PriceLabelsByBand) {
    PelmUnifiedModelRowItem local = cloudRow(9, 9);
    local.isLocal = true;
    PelmUnifiedModelRowItem router = cloudRow(9, 9);
    router.isManagedAutoRouter = true;
    PelmUnifiedModelRowItem unpriced;
    struct Case {
        PelmUnifiedModelRowItem row;
        std::string english;
        std::string turkish;
    };
    // Local rows and the auto router get fixed labels whatever their price, and a row without
    // pricing gets the credits label. Priced cloud rows are banded by input price: up to 0.35 very
    // economical, up to 1.25 economical, up to 4 standard, then premium. A missing input price
    // lands in the cheapest paid band.
    const Case cases[] = {
        {local, "Free · Local", "Ücretsiz · Yerel"},
        {router, "Smart · Economical", "Akıllı · Ekonomik"},
        {unpriced, "Credits / API", "Kredi / Anahtar"},
        {cloudRow(0, 0), "Free", "Ücretsiz"},
        {cloudRow(std::nullopt, 2), "Very Economical", "Çok Ekonomik"},
        {cloudRow(0.35, 1), "Very Economical", "Çok Ekonomik"},
        {cloudRow(0.36, 1), "Economical", "Ekonomik"},
        {cloudRow(1.25, 1), "Economical", "Ekonomik"},
        {cloudRow(4, 1), "Standard", "Standart"},
        {cloudRow(4.01, 1), "Premium", "Üst Düzey"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Presenter::priceBadge(c.row, PelmLanguage::en).text, c.english);
        EXPECT_EQ(Presenter::priceBadge(c.row, PelmLanguage::tr).text, c.turkish);
    }
    EXPECT_EQ(Presenter::priceBadge(local, PelmLanguage::en).tint, PelmGlassTokens::success);
    EXPECT_EQ(Presenter::priceBadge(router, PelmLanguage::en).tint, PelmGlassTokens::textSecondary);
}

TEST(PelmModelBrowserPresenter, MemoryAndCapabilityBadges) {
    PelmUnifiedModelRowItem row;
    row.minRamGb = 7.5;
    row.ramFit = PelmAIRamFit::tight;
    row.localSizeBytes = 1610612736;
    // A minimum of 7.5 GB shows as 8+, tinted warning for a tight fit. Without a minimum the badge
    // falls back to the download size, and with neither there is no badge.
    auto memory = Presenter::memoryBadge(row);
    ASSERT_TRUE(memory.has_value());
    EXPECT_EQ(memory->text, "8+ GB RAM");
    EXPECT_EQ(memory->tint, PelmGlassTokens::warning);
    row.minRamGb.reset();
    EXPECT_EQ(Presenter::memoryBadge(row)->text, "1.5 GB");
    row.localSizeBytes.reset();
    EXPECT_FALSE(Presenter::memoryBadge(row).has_value());

    struct Case {
        bool vision;
        bool reasoning;
        std::optional<std::string> text;
        bool accent;
    };
    // Deep thinking gets the accent, seen as no tint, while vision alone carries a tint of its
    // own.
    const Case cases[] = {{true, true, "Vision & Deep Thinking", true},
                          {true, false, "Vision", false},
                          {false, true, "Deep Thinking", true},
                          {false, false, std::nullopt, false}};
    for (const Case& c : cases) {
        row.supportsVision = c.vision;
        row.supportsReasoning = c.reasoning;
        const auto badge = Presenter::capabilityBadge(row, PelmLanguage::en);
        EXPECT_EQ(badge ? std::optional(badge->text) : std::nullopt, c.text);
        if (badge) {
            EXPECT_EQ(!badge->tint.has_value(), c.accent);
        }
    }
}

TEST(PelmModelBrowserPresenter, FiltersButCountsEveryRow) {
    std::vector<PelmAIDiscoveredLocalModel> local(2);
    local[0] = {"ollama/a", "ollama", "a", "a", 1000, std::nullopt};
    local[1] = {"ollama/b", "ollama", "b", "b", std::nullopt, std::nullopt};
    // Two discovered models plus the three managed rows make five, and the title counts all five
    // whatever the filter keeps.
    const auto rows = PelmUnifiedCatalogBuilder::buildRows({}, local, PelmLanguage::en, 16);
    const PelmAIConfig config{PelmAIProvider::ollamaLocal, "", "B"};
    // A blank query filters nothing, so the installed category keeps the two local rows. The
    // config names "B", and the row with api id "b" is the one marked selected.
    auto browser = Presenter::present(rows, PelmAIModelFilterCategory::installed, "  ", config,
                                      PelmLanguage::en);
    EXPECT_EQ(browser.title, "Browse & search all models (5 models)");
    ASSERT_EQ(browser.rows.size(), 2U);
    EXPECT_FALSE(browser.rows[0].selected);
    EXPECT_TRUE(browser.rows[1].selected);
    EXPECT_EQ(browser.rows[1].nameBadges.front().text, "Ready on Mac");

    // No installed row matches "router", so the list is empty and shows the Turkish empty text.
    browser = Presenter::present(rows, PelmAIModelFilterCategory::installed, "router", config,
                                 PelmLanguage::tr);
    EXPECT_EQ(browser.title, "Tüm modelleri gör ve ara (5 model)");
    EXPECT_TRUE(browser.rows.empty());
    EXPECT_EQ(browser.emptyText, "Bu filtreyle eşleşen model bulunamadı.");

    browser =
        Presenter::present(rows, PelmAIModelFilterCategory::all, "", config, PelmLanguage::en);
    EXPECT_EQ(browser.rows[0].nameBadges.front().text, "Recommended");
    EXPECT_EQ(browser.rows[0].badges.front().text, "Smart · Economical");
}

}  // namespace
}  // namespace pelm
