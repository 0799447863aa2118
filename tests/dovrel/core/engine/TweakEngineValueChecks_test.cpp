// The checks of a text that its kind leaves open: what no `defaults` argument can carry, and a
// screenshot folder the system would create outside the user's own folders. Over the fake
// executor: a refused value reads and writes nothing, alone or in a batch.

#include "dovrel/core/engine/TweakEngine.h"

#include "dovrel/core/engine/DefaultsExecutorError.h"
#include "dovrel/core/models/DefaultsTextProblem.h"
#include "tests/dovrel/core/engine/TweakEngineTestSupport.h"
#include "tests/support/ScopedTestHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace dovrel {
namespace {

using namespace std::string_literals;
using namespace testing;

// Not part of testCatalog; the fixture's constructor adds it. kName already exists in the shared
// catalog.
const std::string kLocation = "screenshots.location";
const std::string kName = "screenshots.name";

// Returns the DefaultsExecutorError the call throws, or nullopt if it returns normally. Any other
// exception escapes and fails the test.
template <class Function>
std::optional<DefaultsExecutorError> executorErrorOf(Function&& function) {
    try {
        function();
    } catch (const DefaultsExecutorError& error) {
        return error;
    }
    return std::nullopt;
}

class EngineValueChecksTest : public EngineTest {
  protected:
    EngineValueChecksTest() {
        // Runs in the constructor, before any engine() call, so the engine is built over a catalog
        // that already holds the location tweak.
        catalog_.push_back(makeTweak(kLocation, "com.apple.screencapture", "location",
                                     TweakValueType::stringType(), S("~/Desktop"),
                                     TweakServiceTarget::systemUIServer));
    }

    // Nothing was read or written, and no file of the store was made.
    void expectNothingHappened() {
        // The call list includes reads, so an empty list shows the text was refused before
        // anything was read.
        EXPECT_TRUE(fake().calls().empty());
        EXPECT_FALSE(std::filesystem::exists(storeFile("baseline.json")));
        EXPECT_FALSE(std::filesystem::exists(storeFile("history.json")));
    }

    test_support::ScopedTestHome home_;
};

struct RefusedText {
    const char* label;
    std::string tweakId;
    std::string text;
};

std::vector<RefusedText> refusedTexts() {
    // The "s" suffix keeps the embedded NUL; a plain literal would end the string at that point.
    // The length case is one character over kMaximumDefaultsTextLength, and the accepted test uses
    // exactly the maximum, so both sides of the limit are pinned.
    return {
        {"NUL", kName, "Shot\0evil"s},
        {"longer than one argument may be", kName,
         std::string(kMaximumDefaultsTextLength + 1, 'x')},
        {"NUL in a folder", kLocation, "/tmp/Shots\0/x"s},
        {"relative folder", kLocation, "Shots"},
        {"empty folder", kLocation, ""},
        {"another user's home", kLocation, "~root/x"},
        {"out of the home", kLocation, "~/../.."},
        {"climbing absolute path", kLocation, "/tmp/../etc/Shots"},
    };
}

TEST_F(EngineValueChecksTest, ASingleChangeRefusesTheTextBeforeAnythingIsReadOrWritten) {
    for (const RefusedText& c : refusedTexts()) {
        SCOPED_TRACE(c.label);
        const auto error = executorErrorOf([&] { engine().apply(S(c.text), c.tweakId, "cli"); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->errorCase(), DefaultsExecutorError::Case::invalidValue);
        // The message must name the tweak id in single quotes.
        EXPECT_NE(error->message().find("'" + c.tweakId + "'"), std::string::npos)
            << error->message();
        // The static check says the same.
        EXPECT_THROW(TweakEngine::validate(S(c.text), tweak(c.tweakId)), DefaultsExecutorError);
    }
    expectNothingHappened();
}

TEST_F(EngineValueChecksTest, TextsDefaultsCanCarryAndFoldersOfOursAreWritten) {
    // "../" passes for the name because path rules apply only to the folder tweak. A bare "~" and
    // an absolute folder without ".." both pass, while "/tmp/../etc/Shots" above is refused.
    const std::vector<std::pair<std::string, std::string>> accepted = {
        {kName, std::string(kMaximumDefaultsTextLength, 'x')},
        {kName, "../relative is only a name here"},
        {kLocation, "~/Pictures/Shots"},
        {kLocation, "~"},
        {kLocation, "/tmp/Shots"},
    };
    for (const auto& [tweakId, text] : accepted) {
        SCOPED_TRACE(tweakId + " = " + text.substr(0, 40));
        EXPECT_NO_THROW(engine().apply(S(text), tweakId, "cli"));
        EXPECT_EQ(live(tweakId), S(text));
    }
}

TEST_F(EngineValueChecksTest, ABatchWithOneSuchTextWritesNothing) {
    for (const RefusedText& c : refusedTexts()) {
        SCOPED_TRACE(c.label);
        TweakProfile profile;
        profile.id = "hostile";
        // A valid change comes first and the refused text second, so refusing the whole profile
        // shows that every value is checked before anything is written, dock.autohide included.
        profile.values = {{"dock.autohide", B(true)}, {c.tweakId, S(c.text)}};
        const auto error =
            executorErrorOf([&] { engine().applyProfileWithReport(profile, true, true); });
        ASSERT_TRUE(error.has_value());
        EXPECT_EQ(error->errorCase(), DefaultsExecutorError::Case::invalidValue);

        // Restores check less, but not this: a stored snapshot may come from an imported file.
        TweakSnapshot snapshot;
        snapshot.name = "hostile";
        snapshot.entries = profile.values;
        EXPECT_THROW(engine().restoreSnapshotWithReport(snapshot, true), DefaultsExecutorError);
    }
    expectNothingHappened();
}

TEST_F(EngineValueChecksTest, ARollbackToSuchABaselineWritesNothing) {
    // The baseline is saved before the engine exists, and rollbackTweak builds it, so the engine
    // loads the refused text as its baseline. Only writes and deletes are checked, since the
    // rollback may read the live value first.
    store().saveOriginalBaseline({{kLocation, S("~root/x")}});
    setLive(kLocation, S("/Users/me/Shots"));
    const auto error = executorErrorOf([&] { engine().rollbackTweak(kLocation); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->errorCase(), DefaultsExecutorError::Case::invalidValue);
    EXPECT_TRUE(fake().calls(Op::write).empty());
    EXPECT_TRUE(fake().calls(Op::deleteKey).empty());
    EXPECT_EQ(live(kLocation), S("/Users/me/Shots"));
}

}  // namespace
}  // namespace dovrel
