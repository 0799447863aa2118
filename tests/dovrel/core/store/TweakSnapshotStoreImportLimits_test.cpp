// What an import refuses because no command could ever carry it: a value with a NUL character
// or longer than one `defaults` argument may be, and a profile id too long to be named on a
// command line. A refused import stores nothing.

#include "dovrel/core/store/TweakSnapshotStore.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/models/DefaultsTextProblem.h"
#include "dovrel/core/store/TweakSnapshotStoreError.h"
#include "tests/dovrel/core/store/StoreTestSupport.h"
#include "tests/support/ScopedTestHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using namespace std::string_literals;
using namespace store_testing;
using test_support::ScopedTestHome;
using ::testing::HasSubstr;

// One byte past kMaximumDefaultsTextLength. Every case built from it sits just over the text
// limit, while the tests at the limit use exactly kMaximumDefaultsTextLength bytes.
const std::string kLongValue(kMaximumDefaultsTextLength + 1, 'x');

// Runs the callable and returns the TweakSnapshotStoreError it throws, or nullopt if it returns
// normally. Any other exception type escapes and fails the test, so a refusal of the wrong kind is
// never counted as the expected one.
template <class Function>
std::optional<TweakSnapshotStoreError> storeErrorOf(Function&& function) {
    try {
        function();
    } catch (const TweakSnapshotStoreError& error) {
        return error;
    }
    return std::nullopt;
}

// Serializes a custom profile through TweakProfile's own JSON conversion, so the bytes have the
// shape of an exported profile. Only the id and values vary between cases; every other field is
// fixed.
std::string profileFile(const std::string& id, TweakProfile::Values values) {
    return nlohmann::json(TweakProfile::make(id, "Hostile", "Hostile", std::nullopt, std::nullopt,
                                             std::nullopt, std::nullopt, "", "", "",
                                             TweakProfileTier::custom, {}, std::move(values)))
        .dump();
}

// Starts from the store test support's snapshot and replaces its entries, so the only thing that
// differs between files is the values under test.
std::string snapshotFile(std::map<std::string, TweakValue> entries) {
    TweakSnapshot read = snapshot("Hostile", 0);
    read.entries = std::move(entries);
    return nlohmann::json(read).dump();
}

// Each test gets its own home. The store's Dovrel folder under it does not exist until something
// is stored, which lets fs::exists(folder_) show that a refused import wrote nothing. Members
// initialize in declaration order, and folder_ needs home_ while store_ needs folder_.
class TweakImportLimitsTest : public ::testing::Test {
  protected:
    ScopedTestHome home_;
    fs::path folder_ = home_.root() / "Dovrel";
    TweakSnapshotStore store_{folder_};
};

// One file that must be refused. label names the case in failure output, bytes is what import
// receives, and reason must appear as a substring of the error message.
struct RefusedFile {
    const char* label;
    std::string bytes;
    const char* reason;
};

// The second case shows that a value is checked even when its key names no tweak in the catalog. A
// bad value is refused, not silently dropped along with its unknown key.
TEST_F(TweakImportLimitsTest, AProfileNoCommandCouldApplyIsRefusedWhole) {
    const TweakValue fine = TweakValue::makeBool(true);
    const std::vector<RefusedFile> cases = {
        {"NUL in a kept text",
         profileFile("p", {{"dock.autohide", fine},
                           {"screenshots.name", TweakValue::makeString("Shot\0evil"s)}}),
         "'screenshots.name' contains a NUL character"},
        {"NUL in a value the catalog would drop",
         profileFile("p",
                     {{"dock.autohide", fine}, {"no.such.tweak", TweakValue::makeString("\0"s)}}),
         "'no.such.tweak' contains a NUL character"},
        {"text longer than one argument may be",
         profileFile("p", {{"dock.autohide", fine},
                           {"screenshots.name", TweakValue::makeString(kLongValue)}}),
         "'screenshots.name' is longer than 65536 bytes"},
        {"id too long to be named", profileFile(std::string(257, 'a'), {{"dock.autohide", fine}}),
         "the profile id has 257 characters; at most 256"},
    };
    // ASSERT_TRUE returns from the whole test, so a case that imports without throwing stops the
    // remaining cases from running.
    for (const RefusedFile& c : cases) {
        SCOPED_TRACE(c.label);
        const auto error = storeErrorOf(
            [&] { store_.importCustomProfileData(c.bytes, TweakCatalog::allTweaks()); });
        ASSERT_TRUE(error.has_value());
        // All cases share one error case and one description prefix. Only message() carries the
        // specific reason.
        EXPECT_EQ(error->errorCase(), TweakSnapshotStoreError::Case::invalidProfileJSON);
        EXPECT_THAT(error->errorDescription(pelm::PelmLanguage::en),
                    HasSubstr("Could not import custom profile JSON: "));
        EXPECT_THAT(error->message(), HasSubstr(c.reason));
    }
    // Checked once after every case. This holds only if no case, refused or not, created the
    // folder.
    EXPECT_FALSE(fs::exists(folder_));
}

// The names, descriptions and every other text of a profile file have the limits of its values:
// a NUL would reach the terminal as a raw byte, and megabytes of name are no profile. The error
// names where in the file the text is.
TEST_F(TweakImportLimitsTest, EveryTextOfAProfileFileHasTheLimitsOfAValue) {
    // bare is a plain profile file, and envelope wraps the same profile in export metadata. This
    // is why error paths read "profile.nameTR" under the envelope but "nameTR" without it.
    const nlohmann::json bare =
        nlohmann::json::parse(profileFile("p", {{"dock.autohide", TweakValue::makeBool(true)}}));
    const nlohmann::json envelope = {{"schemaVersion", 1},
                                     {"app", "Dovrel"},
                                     {"kind", "custom-profile"},
                                     {"exportedAt", "2025-03-01T09:30:05Z"},
                                     {"profile", bare}};
    using Pointer = nlohmann::json::json_pointer;
    // Takes the document by value, so each case edits a copy and bare and envelope stay intact for
    // the next case.
    const auto changed = [](nlohmann::json document, const Pointer& where,
                            const std::string& text) {
        document[where] = text;
        return document;
    };
    // Edits a copy and serializes it, giving the raw bytes that import parses.
    const auto changedText = [&](const nlohmann::json& document, const Pointer& where,
                                 const std::string& text) {
        return changed(document, where, text).dump();
    };
    // This puts the NUL in an object key under "values" instead of a string value, so the check
    // covers member names as well as texts.
    nlohmann::json nulMemberName = bare;
    nulMemberName["values"]["dock.autohide\0x"s] = {{"type", "bool"}, {"boolValue", true}};
    const std::vector<RefusedFile> cases = {
        {"NUL in the English name", changedText(bare, Pointer("/nameEN"), "Work\0Name"s),
         "\"nameEN\" contains a NUL character"},
        {"NUL in the Turkish description", changedText(bare, Pointer("/descriptionTR"), "a\0b"s),
         "\"descriptionTR\" contains a NUL character"},
        {"NUL in a short label", changedText(bare, Pointer("/shortLabelEN"), "\0"s),
         "\"shortLabelEN\" contains a NUL character"},
        {"NUL in an alias", changedText(bare, Pointer("/aliases/0"), "x\0"s),
         "\"aliases[0]\" contains a NUL character"},
        {"NUL in the envelope", changedText(envelope, Pointer("/app"), "Dov\0rel"s),
         "\"app\" contains a NUL character"},
        {"NUL in an enveloped name", changedText(envelope, Pointer("/profile/nameTR"), "\0"s),
         "\"profile.nameTR\" contains a NUL character"},
        {"NUL in a member name", nulMemberName.dump(),
         "a member name in \"values\" contains a NUL character"},
        {"long name", changedText(bare, Pointer("/nameEN"), kLongValue),
         "\"nameEN\" is longer than 65536 bytes"},
        {"long enveloped description",
         changedText(envelope, Pointer("/profile/descriptionEN"), std::string(3 << 20, 'd')),
         "\"profile.descriptionEN\" is longer than 65536 bytes"},
        {"long symbol", changedText(bare, Pointer("/symbolName"), kLongValue),
         "\"symbolName\" is longer than 65536 bytes"},
    };
    // Same refusal checks as the first test. Here each reason quotes the JSON path of the
    // offending text, not a tweak id.
    for (const RefusedFile& c : cases) {
        SCOPED_TRACE(c.label);
        const auto error = storeErrorOf(
            [&] { store_.importCustomProfileData(c.bytes, TweakCatalog::allTweaks()); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->errorCase(), TweakSnapshotStoreError::Case::invalidProfileJSON);
        EXPECT_THAT(error->message(), HasSubstr(c.reason));
    }
    // The 3 << 20 case is 3,145,728 bytes, far past the limit, and like every other case it still
    // left no folder behind.
    EXPECT_FALSE(fs::exists(folder_));

    // At the limit, every text is taken.
    const std::string longestText(kMaximumDefaultsTextLength, 'x');
    // Nesting changed inside changedText puts nameEN and descriptionEN at exactly the limit in one
    // file. This shows the limit is inclusive and applies to each text on its own, not to their
    // sum.
    const TweakProfile stored =
        store_.importCustomProfileData(changedText(changed(bare, Pointer("/nameEN"), longestText),
                                                   Pointer("/descriptionEN"), longestText),
                                       TweakCatalog::allTweaks());
    EXPECT_EQ(stored.nameEN, longestText);
    EXPECT_EQ(stored.descriptionEN, longestText);
}

// A 256-character id and a value of exactly kMaximumDefaultsTextLength bytes match the bounds
// quoted in the refusal messages. Here they are accepted and stored unchanged.
TEST_F(TweakImportLimitsTest, ProfilesAtTheLimitsAreStored) {
    const std::string longestId(256, 'a');
    const std::string longestText(kMaximumDefaultsTextLength, 'x');
    const TweakProfile stored = store_.importCustomProfileData(
        profileFile(longestId, {{"screenshots.name", TweakValue::makeString(longestText)}}),
        TweakCatalog::allTweaks());
    EXPECT_EQ(stored.id, longestId);
    EXPECT_EQ(stored.values.at("screenshots.name"), TweakValue::makeString(longestText));
    // Reading the profile back from disk shows this import, unlike the refused ones, was written.
    ASSERT_EQ(store_.loadCustomProfiles().size(), 1u);

    // The limit is on the id that is stored: punctuation becomes nothing, then a short id.
    const TweakProfile renamed = store_.importCustomProfileData(
        profileFile(std::string(300, '!'), {{"dock.autohide", TweakValue::makeBool(true)}}),
        TweakCatalog::allTweaks());
    // Three hundred '!' characters would break the 256 limit if checked as given. The import still
    // succeeds, so the length check runs on the id after it is reduced to this form.
    EXPECT_THAT(renamed.id, ::testing::MatchesRegex("custom-[0-9a-f]{6}"));
}

// Snapshot import uses the same value limits but reports them under invalidSnapshotJSON, not the
// profile error case.
TEST_F(TweakImportLimitsTest, ASnapshotNoCommandCouldRestoreIsRefusedWhole) {
    const std::vector<RefusedFile> cases = {
        {"NUL", snapshotFile({{"screenshots.location", TweakValue::makeString("/tmp/a\0b"s)}}),
         "'screenshots.location' contains a NUL character"},
        {"too long", snapshotFile({{"screenshots.name", TweakValue::makeString(kLongValue)}}),
         "'screenshots.name' is longer than 65536 bytes"},
    };
    for (const RefusedFile& c : cases) {
        SCOPED_TRACE(c.label);
        const auto error = storeErrorOf([&] { store_.importSnapshotData(c.bytes); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->errorCase(), TweakSnapshotStoreError::Case::invalidSnapshotJSON);
        EXPECT_THAT(error->message(), HasSubstr(c.reason));
    }
    EXPECT_FALSE(fs::exists(folder_));

    // A short value imports, and loadSnapshots finds exactly one snapshot. This shows the refused
    // imports left no partial snapshot in the file.
    const TweakSnapshot stored = store_.importSnapshotData(
        snapshotFile({{"screenshots.name", TweakValue::makeString(std::string(10, 'x'))}}));
    EXPECT_EQ(store_.loadSnapshots().size(), 1u);
    EXPECT_EQ(stored.entries.size(), 1u);
}

}  // namespace
}  // namespace dovrel
