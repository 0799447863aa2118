/*
 * Checks the companion recommendations page state against a fixed list of four companion statuses.
 * filteredStatuses narrows the list by install state, by an optional area and by a trimmed,
 * case-insensitive query that searches both tagline languages. content picks which section the
 * page shows, counts tallies the install-filter buckets, and toneName maps an accent key to a tone
 * name. Each case builds a fresh state, sets its public filter fields, and compares the resulting
 * ids in list order.
 */
#include "dovrel/app/pages/PelmSystemRecommendationsUIState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace dovrel {
namespace {

// Every entry shares the same English tagline and descriptions, so a query on those texts matches
// all four entries. An installed companion gets an installedURL, and the others leave it unset.
PelmSystemCompanionStatus status(std::string id, std::string name, PelmSystemCompanionArea area,
                                 std::string taglineTR, bool installed) {
    PelmSystemCompanionStatus result;
    result.companion = PelmSystemCompanion::make(
        id, std::move(name), "com.fennimor." + id, std::nullopt, "sparkles", area,
        "Fast cleanup tool", std::move(taglineTR), "Cleans caches", "Önbellekleri temizler", {},
        "https://fennimor.com/" + id, "cyan");
    if (installed) {
        result.installedURL = "/Applications/" + id + ".app";
    }
    return result;
}

// The order matters because filteredStatuses results are compared in this order. Only the second
// entry is installed, so counts come to 1 installed, 3 not installed and 4 in all.
const std::vector<PelmSystemCompanionStatus> kStatuses{
    status("vimbrel", "Vimbrel", PelmSystemCompanionArea::performance, "Hızlı temizlik", false),
    status("belvast", "Belvast", PelmSystemCompanionArea::maintenance, "Güncelleyici", true),
    // Its Turkish tagline is stored decomposed: "ı" composed, "ş" as s + combining cedilla.
    status("diskora", "Diskora", PelmSystemCompanionArea::diskAndFiles,
           "Disk ara\xC5\x9Ft\xC4\xB1rma", false),
    status("netwarden", "NetWarden", PelmSystemCompanionArea::securityAndNetwork,
           "Ag\xCC\x86 kalkan\xC4\xB1", false),
};

// Reduces statuses to ids so that a failed comparison prints readable lists.
std::vector<std::string> ids(const std::vector<PelmSystemCompanionStatus>& statuses) {
    std::vector<std::string> result;
    for (const auto& item : statuses) {
        result.push_back(item.id());
    }
    return result;
}

TEST(PelmSystemRecommendationsUIState, FilteredStatusesByInstallAreaAndQuery) {
    using Filter = CompanionInstallFilter;
    struct Case {
        Filter filter;
        std::optional<PelmSystemCompanionArea> area;
        std::string query;
        std::vector<std::string> ids;
    };
    // The last three rows show that the query is matched as one substring. The English tagline
    // holds the two words in one order only, so the reversed pair finds nothing, while the
    // original order finds all four entries.
    const Case cases[] = {
        {Filter::uninstalled, std::nullopt, "", {"vimbrel", "diskora", "netwarden"}},
        {Filter::installed, std::nullopt, "", {"belvast"}},
        {Filter::all, std::nullopt, "", {"vimbrel", "belvast", "diskora", "netwarden"}},
        {Filter::all, PelmSystemCompanionArea::diskAndFiles, "", {"diskora"}},
        {Filter::all, std::nullopt, "  VIMBREL ", {"vimbrel"}},
        // Both languages are searched, whatever the interface language.
        {Filter::all, std::nullopt, "güncel", {"belvast"}},
        // A composed query meets a decomposed text.
        {Filter::all, std::nullopt, "A\xC4\x9E", {"netwarden"}},
        // No accent folding and no splitting into words.
        {Filter::all, std::nullopt, "arastirma", {}},
        {Filter::all, std::nullopt, "cleanup fast", {}},
        {Filter::all, std::nullopt, "fast cleanup", {"vimbrel", "belvast", "diskora", "netwarden"}},
    };
    for (const auto& testCase : cases) {
        PelmSystemRecommendationsUIState state;
        state.installFilter = testCase.filter;
        state.selectedArea = testCase.area;
        state.searchQuery = testCase.query;
        // The query is streamed so a failing row can be identified; rows with an empty query add
        // nothing to the message.
        EXPECT_EQ(ids(state.filteredStatuses(kStatuses)), testCase.ids) << testCase.query;
    }
}

TEST(PelmSystemRecommendationsUIState, LoadingBeforeTheFirstScanAndNeverAllZeroInstalled) {
    using Content = PelmSystemRecommendationsUIState::Content;
    PelmSystemRecommendationsUIState state;
    // Before the first scan the page shows loading whatever the list holds. With an empty list
    // isAllInstalled is false, so zero of zero never reads as all installed.
    EXPECT_EQ(state.content(false, {}), Content::loading);
    EXPECT_FALSE(state.isAllInstalled(PelmSystemRecommendationsUIState::counts({})));
    // A scan that found no companion at all is an empty list, not "all installed".
    EXPECT_EQ(state.content(true, {}), Content::emptySearchCard);

    // This list holds only the installed status, so installed equals all and the page shows the
    // installed section instead of the grid.
    std::vector<PelmSystemCompanionStatus> allInstalled{kStatuses[1]};
    EXPECT_TRUE(state.isAllInstalled(PelmSystemRecommendationsUIState::counts(allInstalled)));
    EXPECT_EQ(state.content(true, allInstalled), Content::installedSection);
    EXPECT_EQ(state.content(true, kStatuses), Content::grid);
    // The statuses are present but none matches the query, so the same empty-search card appears
    // as for an empty scan.
    state.searchQuery = "nothing matches";
    EXPECT_EQ(state.content(true, kStatuses), Content::emptySearchCard);

    // A non-default area is set first so that resetFilters is seen clearing it together with the
    // query and the install filter.
    state.selectedArea = PelmSystemCompanionArea::maintenance;
    state.resetFilters();
    EXPECT_EQ(state.installFilter, CompanionInstallFilter::all);
    EXPECT_EQ(state.selectedArea, std::nullopt);
    EXPECT_EQ(state.searchQuery, "");

    const auto counts = PelmSystemRecommendationsUIState::counts(kStatuses);
    EXPECT_EQ(counts.notInstalled, 3U);
    EXPECT_EQ(counts.all, 4U);
    EXPECT_EQ(counts.installed, 1U);
}

// Only exact lowercase keys map to deep tones. A case variant of a known key and an unknown key
// both fall back to accent.
TEST(PelmSystemRecommendationsUIState, ToneByExactAccentKey) {
    EXPECT_EQ(PelmSystemRecommendationsUIState::toneName("cobalt"), "deepCobalt");
    EXPECT_EQ(PelmSystemRecommendationsUIState::toneName("coral"), "deepCoral");
    EXPECT_EQ(PelmSystemRecommendationsUIState::toneName("Cyan"), "accent");
    EXPECT_EQ(PelmSystemRecommendationsUIState::toneName("violet"), "accent");
}

}  // namespace
}  // namespace dovrel
