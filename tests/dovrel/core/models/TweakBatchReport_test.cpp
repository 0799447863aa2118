/*
 * Tests the batch report model. fdaBlockedDomains must collect the domains of skipped items that
 * are flagged as needing Full Disk Access, drop repeats and sort the result. Equality must respect
 * the order of applied records and the set of restarted targets. A skipped item must serialise to
 * four keys in a fixed order, and decoding must throw DecodingError when any key is absent or has
 * the wrong type.
 */
#include "dovrel/core/models/TweakBatchReport.h"

#include "dovrel/core/models/DecodingError.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace dovrel {
namespace {

using nlohmann::json;

// Builds a skipped item whose id is "tweak." followed by the domain, with a fixed reason. Only the
// domain and the access flag vary between cases.
TweakSkippedItem skipped(const char* domain, bool needsAccess) {
    return {"tweak." + std::string(domain), domain, "Operation not permitted", needsAccess};
}

TEST(TweakBatchReportTest, FullDiskAccessDomainsAreDistinctAndSorted) {
    struct Case {
        std::vector<TweakSkippedItem> items;
        std::vector<std::string> domains;
    };
    // Sorting is byte-wise and case-sensitive. "com.apple.Safari" and "com.apple.safari" count as
    // two domains, and "com.apple.Music" sorts before "com.apple.mail" because 'M' is below 'm'.
    // Items whose flag is false never contribute, and an empty list gives an empty result.
    const Case cases[] = {
        {{skipped("B", true), skipped("A", false), skipped("C", true), skipped("B", true)},
         {"B", "C"}},
        {{}, {}},
        {{skipped("com.apple.dock", false)}, {}},
        {{skipped("com.apple.safari", true), skipped("com.apple.Safari", true)},
         {"com.apple.Safari", "com.apple.safari"}},
        {{skipped("com.apple.mail", true), skipped("com.apple.Music", true),
          skipped("com.apple.mail", true)},
         {"com.apple.Music", "com.apple.mail"}},
    };
    for (const Case& c : cases) {
        // Only skipped items feed the domain list, so the applied records and restarted targets
        // are left empty.
        const TweakBatchReport report{.applied = {}, .skipped = c.items, .restartedTargets = {}};
        EXPECT_EQ(report.fdaBlockedDomains(), c.domains);
    }
}

TEST(TweakBatchReportTest, EqualityKeepsOrder) {
    TweakChangeRecord first{.id = Uuid::random(), .tweakId = "a", .source = "manual"};
    TweakChangeRecord second{.id = Uuid::random(), .tweakId = "b", .source = "manual"};
    // The same two records in swapped order must compare unequal, so applied records are compared
    // as an ordered sequence.
    const TweakBatchReport forward{{first, second}, {}, {TweakServiceTarget::dock}};
    const TweakBatchReport backward{{second, first}, {}, {TweakServiceTarget::dock}};
    EXPECT_NE(forward, backward);
    EXPECT_EQ(forward, (TweakBatchReport{{first, second}, {}, {TweakServiceTarget::dock}}));
    // Dropping the dock restart target alone is enough to make two reports differ.
    EXPECT_NE(forward, (TweakBatchReport{{first, second}, {}, {}}));
}

TEST(TweakSkippedItemTest, JsonRoundTripAndRequiredKeys) {
    const TweakSkippedItem item{"apps.mail-copy-address", "com.apple.mail",
                                "Dovrel needs Full Disk Access.", true};
    // ordered_json keeps insertion order, so the dump pins the exact key order the encoder writes.
    const nlohmann::ordered_json written = item;
    EXPECT_EQ(written.dump(),
              R"({"tweakId":"apps.mail-copy-address","domain":"com.apple.mail",)"
              R"("reason":"Dovrel needs Full Disk Access.","requiresFullDiskAccess":true})");
    EXPECT_EQ(json::parse(written.dump()).get<TweakSkippedItem>(), item);
    const json plain = item;
    for (const char* member : {"tweakId", "domain", "reason", "requiresFullDiskAccess"}) {
        json missing = plain;
        missing.erase(member);
        EXPECT_THROW(missing.get<TweakSkippedItem>(), DecodingError) << member;
    }
    json numeric = plain;
    // The number 1 is not accepted where a boolean is expected. Decoding throws instead of
    // converting it.
    numeric["requiresFullDiskAccess"] = 1;
    EXPECT_THROW(numeric.get<TweakSkippedItem>(), DecodingError);
}

}  // namespace
}  // namespace dovrel
