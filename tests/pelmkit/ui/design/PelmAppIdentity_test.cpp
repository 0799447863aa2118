/*
 * Checks the fixed list of application identities: the 82 rows keep their order and index, each
 * raw value maps back to its row exactly and through JSON, and each suite application's lowercased
 * name is a row. resolve is the loose path. It folds case, drops punctuation, keeps the last
 * non-empty dot-separated part and accepts alias spellings. fromRawValue and JSON decoding accept
 * only exact raw values. current feeds a BundleInfo's names to resolve in field order and returns
 * the first hit.
 */
#include "pelmkit/ui/design/PelmAppIdentity.h"

#include "pelmkit/core/suite/PelmSuiteApp.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <set>
#include <string>
#include <unordered_set>

namespace pelm {
namespace {

using Identity = PelmAppIdentity;

TEST(PelmAppIdentity, RowsKeepTheirOrderAndRawValuesRoundTrip) {
    const auto& all = Identity::allCases();
    // ASSERT rather than EXPECT, because the indexed checks below, up to all[56] and the back,
    // would read out of range on a shorter list.
    ASSERT_EQ(all.size(), 82U);
    EXPECT_EQ(all.front().rawValue(), "varnel");
    EXPECT_EQ(all[19].rawValue(), "dovrel");
    EXPECT_EQ(all[34].rawValue(), "zolbrin");
    EXPECT_EQ(all[56].rawValue(), "kindrel");
    EXPECT_EQ(all.back().rawValue(), "issvar");
    std::set<std::string_view> seen;
    // Building this set needs a std::hash for the type; since unordered_set drops equal elements,
    // a final size of 82 shows that no two rows compare equal.
    std::unordered_set<Identity> hashed(all.begin(), all.end());
    for (std::size_t row = 0; row < all.size(); ++row) {
        // row() is the position in allCases, so reordering the list renumbers the rows.
        EXPECT_EQ(all[row].row(), row);
        EXPECT_EQ(Identity::fromRawValue(all[row].rawValue()), all[row]);
        // Round trip through JSON: the value serialises as its raw string, as the dump check in
        // the next test shows, and decodes back to the same row.
        EXPECT_EQ(nlohmann::json(all[row]).get<Identity>(), all[row]);
        seen.insert(all[row].rawValue());
    }
    EXPECT_EQ(seen.size(), all.size());
    EXPECT_EQ(hashed.size(), all.size());
    // brelvoss is a second name for the kindrel row, not a row of its own; resolve maps the text
    // "brelvoss" there as well.
    EXPECT_EQ(Identity::brelvoss, Identity::kindrel);
}

TEST(PelmAppIdentity, EverySuiteApplicationHasTheRowOfItsName) {
    for (const PelmSuiteApp app : allSuiteApps()) {
        // fromRawValue is exact, so the suite's lowercased name must equal a raw value character
        // for character.
        const auto identity = Identity::fromRawValue(lowercasedName(app));
        ASSERT_TRUE(identity.has_value()) << rawValue(app);
        // resolve on the raw name, case not lowered, must land on the same row as the exact
        // lookup.
        EXPECT_EQ(Identity::resolve(rawValue(app)), identity);
    }
}

TEST(PelmAppIdentity, RawValuesAreExactWhileResolveNormalises) {
    // The exact path does no case folding and no trimming.
    EXPECT_EQ(Identity::fromRawValue("Dovrel"), std::nullopt);
    EXPECT_EQ(Identity::fromRawValue("dovrel "), std::nullopt);
    // JSON decoding takes the exact path too and reports an unknown string by throwing.
    EXPECT_THROW(nlohmann::json("Dovrel").get<Identity>(), nlohmann::json::exception);
    EXPECT_EQ(nlohmann::json(Identity(Identity::dovrel)).dump(), "\"dovrel\"");

    struct Case {
        std::string name;
        std::optional<Identity> expected;
    };
    // "com.fennimor.dovrel" keeps its last dot-separated part, and empty parts from extra dots are
    // skipped. Hyphens, underscores, spaces, colons and apostrophes vanish. "dovrel.com" ends in
    // "com" and fails, and "Dovrel Studio" leaves letters beyond the row name. Accented or
    // combining characters and digits are not dropped, so they fail too, while alias spellings
    // reach their rows.
    const Case cases[] = {
        {"com.fennimor.dovrel", Identity::dovrel},
        {"DOVREL", Identity::dovrel},
        {"dovrel.", Identity::dovrel},
        {"..dovrel..", Identity::dovrel},
        {"Dov-rel", Identity::dovrel},
        {" d_o v:r'el ", Identity::dovrel},
        {"com.example.Dovrel Studio", std::nullopt},
        {"...", std::nullopt},
        {"", std::nullopt},
        {"dovrel.com", std::nullopt},
        {"quibbit", Identity::quibrel},
        {"QUIBBIT", Identity::quibrel},
        {"ISSVAR", Identity::issvar},
        {"Tesvanic", Identity::tessomar},
        {"mor-quet", Identity::tessomar},
        {"brelvoss", Identity::kindrel},
        {"grevlo", Identity::grevlin},
        {"dövrel", std::nullopt},
        {"dovrel\u0301", std::nullopt},
        {"issvar2", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Identity::resolve(c.name), c.expected) << c.name;
    }
}

TEST(PelmAppIdentity, CurrentTriesTheProgramsNamesInOrder) {
    using Info = Identity::BundleInfo;
    struct Case {
        Info info;
        std::optional<Identity> expected;
    };
    // Fields are the bundle identifier, two further names and processName, tried in that order. An
    // unknown identifier falls through to "Varnel", missing ones to "Heskar", and a last-field
    // "issvar" wins only when the three before it fail. "dovrel-studio" normalises to more than
    // the row name, so it gives nothing.
    const Case cases[] = {
        {{"com.fennimor.dovrel", "Varnel", "Heskar", "issvar"}, Identity::dovrel},
        {{"com.example.unknown", "Varnel", "Heskar", "issvar"}, Identity::varnel},
        {{std::nullopt, std::nullopt, "Heskar", "issvar"}, Identity::heskar},
        {{"x", "no such", "nor this", "issvar"}, Identity::issvar},
        {{std::nullopt, std::nullopt, std::nullopt, "dovrel-studio"}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Identity::current(c.info), c.expected) << c.info.processName;
    }
}

TEST(PelmAppIdentity, TheRunningTestProgramIsNoRow) {
    // Reads the test binary itself, which these assertions require to have no bundle identifier
    // and a non-empty process name that matches no row.
    const auto info = Identity::BundleInfo::ofRunningProgram();
    EXPECT_EQ(info.bundleIdentifier, std::nullopt);
    EXPECT_FALSE(info.processName.empty());
    EXPECT_EQ(Identity::current(info), std::nullopt);
}

}  // namespace
}  // namespace pelm
