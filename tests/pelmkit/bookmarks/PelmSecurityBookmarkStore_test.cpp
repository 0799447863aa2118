/*
 * Tests a store that keeps file bookmarks in user defaults as one JSON object, mapping a
 * normalized path to a bookmark blob, under a single domain and key. Each test gets a fresh folder
 * under HOME, in-memory defaults and a counting platform that wraps the real file-identity
 * bookmarks. The fixture's helpers write items, build tilde spellings, and read or overwrite the
 * stored JSON directly, so tests can check what the store wrote and hand it damaged values. The
 * tests cover path spellings, replacing and renewing blobs, values of the wrong shape, moved and
 * deleted items, the fallback when creation fails, and scoped access that is started and stopped
 * once per path.
 */
#include "pelmkit/core/bookmarks/PelmSecurityBookmarkStore.h"

#include "pelmkit/core/system/PelmUserDefaults.h"
#include "tests/support/IsolatedHomeEnvironment.h"
#include "tests/support/TextFiles.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::writeFile;
using ::testing::ElementsAre;

// The domain and key under which the store writes; storeRaw and storedObject use the same pair, so
// they see exactly what the store reads.
constexpr const char* kDomain = "com.fennimor.bookmarktest";
constexpr const char* kKey = "com.fennimor.grantedFolders";

// The real file-identity bookmarks, with every call counted and failures to order.
class CountingPlatform : public PelmBookmarkPlatform {
  public:
    // Every attempt is counted, including the ones that throw. failCreation refuses both kinds of
    // bookmark, failScopedCreation refuses only scoped ones, and the message tells which kind was
    // refused.
    std::string createBookmarkData(const fs::path& location, bool withSecurityScope) override {
        ++creations;
        if (failCreation || (withSecurityScope && failScopedCreation)) {
            throw std::runtime_error(withSecurityScope ? "scoped refused" : "plain refused");
        }
        return real_.createBookmarkData(location, withSecurityScope);
    }
    PelmResolvedBookmark resolveBookmarkData(const std::string& data,
                                             bool withSecurityScope) override {
        return real_.resolveBookmarkData(data, withSecurityScope);
    }
    // Every start is recorded, even a refused one; refusing only changes the returned value to
    // false.
    bool startAccessingSecurityScopedResource(const fs::path& location) override {
        starts.push_back(location);
        return !refuseAccess;
    }
    void stopAccessingSecurityScopedResource(const fs::path& location) override {
        stops.push_back(location);
    }

    int creations = 0;
    bool failCreation = false;
    bool failScopedCreation = false;
    bool refuseAccess = false;
    std::vector<fs::path> starts;
    std::vector<fs::path> stops;

  private:
    PelmFileIdentityBookmarkPlatform real_;
};

// Items live in a folder under the test's HOME (a temporary folder for the whole program), so
// that tilde spellings can reach them.
class PelmSecurityBookmarkStoreTest : public ::testing::Test {
  protected:
    // The folder name joins the process id and the test name, for example
    // "bookmarks-4711-SavingAgainReplacesTheBlob", so no two tests or concurrent runs share a
    // folder.
    PelmSecurityBookmarkStoreTest()
        : home_(std::getenv("HOME")),
          folder_(home_ / ("bookmarks-" + std::to_string(::getpid()) + "-" +
                           ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::create_directories(folder_);
    }
    // Removes the folder and everything in it, so each test starts from an empty folder.
    ~PelmSecurityBookmarkStoreTest() override { fs::remove_all(folder_); }

    // Writes the file, overwriting any earlier content, and returns its full path.
    fs::path item(const std::string& name, const std::string& content = "x") {
        writeFile(folder_ / name, content);
        return folder_ / name;
    }
    // Works only because the folder sits directly under HOME: "a.txt" gives
    // "~/bookmarks-4711-Name/a.txt".
    std::string tildePath(const std::string& name) const {
        return "~/" + folder_.filename().string() + "/" + name;
    }
    void storeRaw(const std::string& text) { defaults_->setString(kDomain, kKey, text); }
    // A missing value reads as "{}". get<std::string> throws on any non-string value, so this is
    // used only where the store wrote the value itself.
    std::map<std::string, std::string> storedObject() const {
        std::map<std::string, std::string> entries;
        const auto object = nlohmann::json::parse(defaults_->string(kDomain, kKey).value_or("{}"));
        for (const auto& [key, value] : object.items()) {
            entries.emplace(key, value.get<std::string>());
        }
        return entries;
    }

    fs::path home_;
    fs::path folder_;
    std::shared_ptr<PelmInMemoryUserDefaults> defaults_ =
        std::make_shared<PelmInMemoryUserDefaults>();
    std::shared_ptr<CountingPlatform> platform_ = std::make_shared<CountingPlatform>();
    // Declared last because members are initialized in order, and the store takes the defaults and
    // the platform above it.
    PelmSecurityBookmarkStore store_{kKey, defaults_, kDomain, platform_};
};

// The item is saved through a "." spelling. Each spelling below (tilde, plain, "./", a "../" round
// trip and a doubled slash) must reach that one entry, and savedPaths lists only the normalized
// path.
TEST_F(PelmSecurityBookmarkStoreTest, EverySpellingOfAPathAddressesOneEntry) {
    const fs::path location = item("report.txt");
    store_.saveBookmark(folder_ / "." / "report.txt");

    for (const std::string& spelling :
         {tildePath("report.txt"), location.string(), (folder_ / "./report.txt").string(),
          (folder_ / "../" / folder_.filename() / "report.txt").string(),
          folder_.string() + "//report.txt"}) {
        EXPECT_TRUE(store_.hasBookmark(spelling)) << spelling;
    }
    EXPECT_FALSE(store_.hasBookmark(tildePath("other.txt")));
    EXPECT_THAT(store_.savedPaths(), ElementsAre(location.string()));
    EXPECT_EQ(store_.resolveBookmark(tildePath("report.txt")), location);
}

TEST_F(PelmSecurityBookmarkStoreTest, SavingAgainReplacesTheBlob) {
    const fs::path location = item("a.txt");
    store_.saveBookmark(location);
    const std::string first = storedObject().at(location.string());
    // Another file takes the name: a new identity, so a new blob.
    writeFile(folder_ / "b.txt", "y");
    // Renaming a new file over the name gives the path a different file identity, so the second
    // save must store a different blob, still as the only entry.
    fs::rename(folder_ / "b.txt", location);
    store_.saveBookmark(location);

    ASSERT_EQ(storedObject().size(), 1U);
    EXPECT_NE(storedObject().at(location.string()), first);
}

TEST_F(PelmSecurityBookmarkStoreTest, AStoredValueOfTheWrongShapeReadsAsEmpty) {
    const fs::path location = item("a.txt");
    store_.saveBookmark(location);
    const std::string goodBlob = storedObject().at(location.string());
    // Four bad shapes: text that is not JSON, an array, an object that holds a number beside a
    // good blob, and a value that is not base64. Each must make the whole value read as empty,
    // even the good entry beside it.
    for (const std::string& stored :
         {std::string("not json"), std::string("[\"/a\"]"),
          R"({")" + location.string() + R"(":")" + goodBlob + R"(","/b":3})",
          R"({")" + location.string() + R"(":"not*base64"})"}) {
        SCOPED_TRACE(stored);
        storeRaw(stored);
        EXPECT_FALSE(store_.hasBookmark(location.string()));
        EXPECT_TRUE(store_.savedPaths().empty());
        EXPECT_TRUE(store_.resolveAllBookmarks().empty());
    }
    // A save after a bad value must leave only the new entry, so the bad value is not merged into
    // the new one.
    const fs::path other = item("b.txt");
    store_.saveBookmark(other);
    EXPECT_THAT(store_.savedPaths(), ElementsAre(other.string()));
}

TEST_F(PelmSecurityBookmarkStoreTest, AMovedItemResolvesToItsNewPathAndKeepsBothEntries) {
    const fs::path original = item("draft.txt");
    store_.saveBookmark(original);
    fs::rename(original, folder_ / "final.txt");

    // The bookmark follows the renamed file, and the store then holds entries for both the old and
    // the new path, listed in this order.
    EXPECT_EQ(store_.resolveBookmark(original.string()), folder_ / "final.txt");
    EXPECT_THAT(store_.savedPaths(),
                ElementsAre((folder_ / "draft.txt").string(), (folder_ / "final.txt").string()));
    // The renewed bookmark resolves without being stale: nothing more is created.
    const int creations = platform_->creations;
    // Resolving the new path must not create another bookmark; creations stays unchanged.
    EXPECT_EQ(store_.resolveBookmark((folder_ / "final.txt").string()), folder_ / "final.txt");
    EXPECT_EQ(platform_->creations, creations);
}

TEST_F(PelmSecurityBookmarkStoreTest, AReplacedItemIsRenewedAndAVanishedOneIsKept) {
    const fs::path location = item("a.txt");
    store_.saveBookmark(location);
    const std::string first = storedObject().at(location.string());
    // Written beside it and renamed over it, as editors save: a new file under the old name.
    item("a.txt.tmp", "new content");
    // Renaming over the path swaps the file identity behind the name, and resolving is expected to
    // store a renewed blob.
    fs::rename(folder_ / "a.txt.tmp", location);

    EXPECT_EQ(store_.resolveBookmark(location.string()), location);
    EXPECT_NE(storedObject().at(location.string()), first);

    // Once the file is gone, resolving gives nothing, but the entry is kept, and
    // resolveAllBookmarks leaves it out.
    fs::remove(location);
    EXPECT_EQ(store_.resolveBookmark(location.string()), std::nullopt);
    EXPECT_TRUE(store_.hasBookmark(location.string()));
    EXPECT_TRUE(store_.resolveAllBookmarks().empty());
}

TEST_F(PelmSecurityBookmarkStoreTest, SavingFallsBackToAPlainBookmarkOrReportsTheSecondError) {
    const fs::path location = item("a.txt");
    // Only the scoped creation fails here, so saving must fall back to a plain bookmark and
    // succeed.
    platform_->failScopedCreation = true;
    store_.saveBookmark(location);
    EXPECT_TRUE(store_.hasBookmark(location.string()));

    // When both kinds fail, the error thrown is the one from the plain attempt, and no entry is
    // added for that path.
    platform_->failCreation = true;
    const fs::path other = item("b.txt");
    try {
        store_.saveBookmark(other);
        ADD_FAILURE() << "saving did not fail";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "plain refused");
    }
    EXPECT_THAT(store_.savedPaths(), ElementsAre(location.string()));
    platform_->failCreation = false;
    // With creation allowed again, saving a path that does not exist must fail with
    // std::system_error.
    EXPECT_THROW(store_.saveBookmark(folder_ / "missing.txt"), std::system_error);
}

TEST_F(PelmSecurityBookmarkStoreTest, AccessStartsOncePerPathAndStopsOnce) {
    const fs::path location = item("a.txt");
    store_.saveBookmark(location);

    // The second start, through the tilde spelling, must not reach the platform again: starts
    // holds one entry, and one location is active.
    EXPECT_EQ(store_.startAccessing(location.string()), location);
    EXPECT_EQ(store_.startAccessing(tildePath("a.txt")), location);
    EXPECT_THAT(platform_->starts, ElementsAre(location));
    EXPECT_EQ(store_.activeScopedURLs().size(), 1U);

    // Two stops through different spellings must give exactly one platform stop and leave nothing
    // active.
    store_.stopAccessing(tildePath("a.txt"));
    store_.stopAccessing(location.string());
    EXPECT_THAT(platform_->stops, ElementsAre(location));
    EXPECT_TRUE(store_.activeScopedURLs().empty());

    // A path with no bookmark yields nullopt.
    EXPECT_EQ(store_.startAccessing(tildePath("none.txt")), std::nullopt);
    // A refused start still returns the resolved location, but the location does not become
    // active.
    platform_->refuseAccess = true;
    EXPECT_EQ(store_.startAccessing(location.string()), location);
    EXPECT_TRUE(store_.activeScopedURLs().empty());
}

TEST_F(PelmSecurityBookmarkStoreTest, StartingAllSkipsOpenLocationsAndStoppingAllClosesEach) {
    const fs::path first = item("b.txt");
    const fs::path second = item("a.txt");
    store_.saveBookmark(first);
    store_.saveBookmark(second);
    store_.startAccessing(first.string());

    // first is already open, so only second is started. The result is expected in path order:
    // a.txt before b.txt.
    EXPECT_THAT(store_.startAccessingAllSavedBookmarks(), ElementsAre(second, first));
    EXPECT_THAT(platform_->starts, ElementsAre(first, second));

    store_.stopAccessingAll();
    EXPECT_TRUE(store_.activeScopedURLs().empty());
    // Unordered, because this test does not fix the order in which stopAccessingAll closes
    // locations.
    EXPECT_THAT(platform_->stops, ::testing::UnorderedElementsAre(first, second));
}

TEST_F(PelmSecurityBookmarkStoreTest, RemovingATildePathDeletesBothSpellingsAndStopsAccess) {
    const fs::path location = item("a.txt");
    store_.saveBookmark(location);
    auto entries = storedObject();
    // An entry some older build wrote under the literal tilde text.
    nlohmann::json object(entries);
    // Adds a second key with the literal tilde text that holds the same blob; removing through the
    // tilde spelling must delete both keys.
    object[tildePath("a.txt")] = entries.at(location.string());
    storeRaw(object.dump());
    store_.startAccessing(location.string());

    store_.removeBookmark(tildePath("a.txt"));

    EXPECT_TRUE(storedObject().empty());
    EXPECT_THAT(platform_->stops, ElementsAre(location));
    EXPECT_TRUE(store_.activeScopedURLs().empty());
}

TEST_F(PelmSecurityBookmarkStoreTest, ScopedUseStopsAlsoWhenTheOperationFails) {
    const fs::path location = item("a.txt");
    // withScopedAccess must return the operation's value and must stop access even when the
    // operation throws, so each of the two starts gets a stop.
    EXPECT_EQ(store_.withScopedAccess(location, [] { return 42; }), 42);
    EXPECT_THROW(store_.withScopedAccess(
                     location, []() -> int { throw std::logic_error("operation failed"); }),
                 std::logic_error);
    EXPECT_THAT(platform_->starts, ElementsAre(location, location));
    EXPECT_THAT(platform_->stops, ElementsAre(location, location));

    // When access is refused the operation still runs, but there is no stop. Scoped use never
    // writes to defaults.
    platform_->refuseAccess = true;
    store_.withScopedAccess(location, [] {});
    EXPECT_EQ(platform_->stops.size(), 2U);
    EXPECT_TRUE(store_.activeScopedURLs().empty());
    EXPECT_FALSE(defaults_->string(kDomain, kKey).has_value());
}

}  // namespace
}  // namespace pelm
