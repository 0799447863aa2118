/*
 * Tests the companion catalog's fixed order and naming rules, and the service that pairs each
 * catalog entry with an installation lookup and filters out what is installed. It also tests the
 * macOS installation checker's search order and the companion value type's construction, address
 * check and JSON round trip. FakeChecker stands in for the real checker, so scan() can produce
 * statuses with a chosen set installed, and namesOf turns statuses into names so that expected
 * order can be compared. InstallationCheckerTest builds real bundle folders under a scoped test
 * home, so the checker's lookups see actual directories.
 */
#include "dovrel/core/companions/MacOSAppInstallationChecker.h"
#include "dovrel/core/companions/PelmSystemCompanion.h"
#include "dovrel/core/companions/PelmSystemCompanionCatalog.h"
#include "dovrel/core/companions/PelmSystemCompanionService.h"

#include "dovrel/core/models/DecodingError.h"

#include "tests/support/ScopedTestHome.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dovrel {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;

// Reports as installed exactly the companions whose ids it was given.
class FakeChecker : public PelmAppInstallationChecking {
  public:
    // The installed ids are taken by value and moved in, so the fake owns its own set.
    explicit FakeChecker(std::set<std::string> installed) : installed_(std::move(installed)) {}
    std::optional<fs::path> installedURL(const PelmSystemCompanion& companion) const override {
        // Only the id decides; the name or bundle identifier play no part in whether a companion
        // counts as installed.
        if (!installed_.contains(companion.id)) {
            return std::nullopt;
        }
        // The path is built but never checked on disk, so tests using this fake can only compare
        // the path itself.
        return fs::path("/Applications") / companion.appFileName;
    }

  private:
    std::set<std::string> installed_;
};

// Keeps the statuses' order, so comparing against an expected list checks order as well as
// membership.
std::vector<std::string> namesOf(const std::vector<PelmSystemCompanionStatus>& statuses) {
    std::vector<std::string> names;
    for (const PelmSystemCompanionStatus& status : statuses) {
        names.push_back(status.companion.name);
    }
    return names;
}

std::vector<PelmSystemCompanionStatus> scan(const std::set<std::string>& installed) {
    // Scans the whole catalog; the statuses come back in catalog order, as the test of installed
    // companions checks index by index.
    return PelmSystemCompanionService(PelmSystemCompanionCatalog::all(),
                                      std::make_shared<FakeChecker>(installed))
        .scanStatuses();
}

TEST(PelmSystemCompanionCatalogTest, RowsAreGroupedByAreaAndNamedTheSuiteWay) {
    const auto& all = PelmSystemCompanionCatalog::all();
    // ASSERT rather than EXPECT, so the fixed indices up to 20 used below are known to be in
    // range.
    ASSERT_EQ(all.size(), 21u);
    std::vector<std::string> ids;
    std::set<std::string> unique;
    const std::set<std::string> accents = {"cyan",   "emerald", "crimson", "amber",
                                           "cobalt", "indigo",  "violet",  "coral"};
    for (std::size_t index = 0; index < all.size(); ++index) {
        const PelmSystemCompanion& companion = all[index];
        SCOPED_TRACE(companion.id);
        ids.push_back(companion.id);
        // insert().second is false when the id was already seen, which flags a duplicate.
        EXPECT_TRUE(unique.insert(companion.id).second);
        EXPECT_EQ(companion.bundleIdentifier, "com.fennimor." + companion.id);
        EXPECT_EQ(companion.appFileName, companion.name + ".app");
        ASSERT_FALSE(companion.name.empty());
        // The id is the name with its first letter lowercased, e.g. "Probe" gives "probe".
        EXPECT_EQ(static_cast<char>(std::tolower(companion.name[0])) + companion.name.substr(1),
                  companion.id);
        EXPECT_EQ(companion.websiteURLString, PelmSystemCompanion::kMakerWebsiteURLString);
        EXPECT_EQ(companion.websiteURL(), companion.websiteURLString);
        EXPECT_TRUE(accents.contains(companion.accentKey));
        EXPECT_FALSE(companion.relatedCategories.empty());
        EXPECT_FALSE(companion.taglineEN.empty() || companion.taglineTR.empty() ||
                     companion.descriptionEN.empty() || companion.descriptionTR.empty());
        if (index > 0) {
            // Each area must be no less than the one before, so entries are sorted by area and
            // every area forms one contiguous block.
            EXPECT_LE(all[index - 1].area, companion.area) << "areas come in blocks";
        }
    }
    EXPECT_THAT(ids, ElementsAre("vimbrel", "ardesk", "zarnik", "hollisk", "sulvane", "glaskor",
                                 "nimsker", "quendrik", "drummel", "morvell", "kessmor", "talvork",
                                 "issvar", "jennick", "renvor", "tolvric", "cazmor", "ulvast",
                                 "rilmoth", "belvast", "lorvane"));
    // These pairs pin where the area blocks change, e.g. performance ends at index 4 and disk and
    // files starts at index 5.
    EXPECT_EQ(all[4].area, PelmSystemCompanionArea::performance);
    EXPECT_EQ(all[5].area, PelmSystemCompanionArea::diskAndFiles);
    EXPECT_EQ(all[13].area, PelmSystemCompanionArea::securityAndNetwork);
    EXPECT_EQ(all[14].area, PelmSystemCompanionArea::interfaceAndInput);
    EXPECT_EQ(all[19].area, PelmSystemCompanionArea::maintenance);
    EXPECT_EQ(all[20].symbolName, "externaldrive.badge.timemachine");
    EXPECT_THAT(all[19].relatedCategories,
                ElementsAre(TweakCategory::system, TweakCategory::apps, TweakCategory::developer));
}

// uninstalled(category, statuses) keeps statuses that list the category among their related
// categories and are not installed, in catalog order.
TEST(PelmSystemCompanionServiceTest, UninstalledSuggestionsPerCategory) {
    struct Case {
        TweakCategory category;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {TweakCategory::finder, {"Glaskor", "Nimsker", "Quendrik", "Morvell", "Lorvane"}},
        {TweakCategory::screenshots, {"Rilmoth"}},
        {TweakCategory::dock, {"Tolvric", "Cazmor"}},
        {TweakCategory::input, {"Ulvast"}},
    };
    // An empty set means nothing is installed, so every companion is a candidate.
    const std::vector<PelmSystemCompanionStatus> none = scan({});
    for (const Case& c : cases) {
        EXPECT_EQ(namesOf(PelmSystemCompanionService::uninstalled(c.category, none)), c.names)
            << rawValue(c.category);
    }
    // The overload without a category returns every uninstalled status, here all 21.
    EXPECT_EQ(PelmSystemCompanionService::uninstalled(none).size(), 21u);
}

TEST(PelmSystemCompanionServiceTest, InstalledCompanionsAreNeverSuggested) {
    // Three installed ids; the first of them sits at index 5 in the catalog.
    const std::vector<PelmSystemCompanionStatus> statuses = scan({"glaskor", "lorvane", "rilmoth"});
    ASSERT_EQ(statuses.size(), 21u);
    for (std::size_t index = 0; index < statuses.size(); ++index) {
        EXPECT_EQ(statuses[index].companion, PelmSystemCompanionCatalog::all()[index]);
        EXPECT_EQ(statuses[index].id(), statuses[index].companion.id);
    }
    EXPECT_TRUE(statuses[5].isInstalled());
    // The installed URL is the one the fake builds from the app file name.
    EXPECT_EQ(statuses[5].installedURL, fs::path("/Applications/Glaskor.app"));
    EXPECT_FALSE(statuses[6].isInstalled());

    // With two of its five finder companions installed, the finder suggestions shrink to the
    // remaining three, still in catalog order.
    EXPECT_THAT(namesOf(PelmSystemCompanionService::uninstalled(TweakCategory::finder, statuses)),
                ElementsAre("Nimsker", "Quendrik", "Morvell"));
    EXPECT_TRUE(
        PelmSystemCompanionService::uninstalled(TweakCategory::screenshots, statuses).empty());
    const auto uninstalled = PelmSystemCompanionService::uninstalled(statuses);
    // 21 catalog entries minus 3 installed leaves 18.
    EXPECT_EQ(uninstalled.size(), 18u);
    for (const PelmSystemCompanionStatus& status : uninstalled) {
        EXPECT_FALSE(status.isInstalled()) << status.id();
    }

    // An empty catalog yields no statuses at all.
    EXPECT_TRUE(
        PelmSystemCompanionService({}, std::make_shared<FakeChecker>(std::set<std::string>{}))
            .scanStatuses()
            .empty());
}

class InstallationCheckerTest : public ::testing::Test {
  protected:
    // Creates folder/name/Contents and returns the bundle path; the checker below accepts such a
    // folder as an installed app.
    fs::path makeBundle(const fs::path& folder, const std::string& name) {
        const fs::path bundle = folder / name;
        fs::create_directories(bundle / "Contents");
        return bundle;
    }

    test_support::ScopedTestHome home_;
    // The system applications folder lives under the test root, not the real /Applications.
    const fs::path systemApplications_ = home_.root() / "Applications";
    // The first catalog entry is used as the probe companion for every lookup.
    const PelmSystemCompanion vimbrel_ = PelmSystemCompanionCatalog::all().front();
};

TEST_F(InstallationCheckerTest, LooksInHomeThenSystemFolderThenTheRegistry) {
    std::vector<std::string> asked;
    fs::path registered;
    const MacOSAppInstallationChecker checker(
        home_.home(), systemApplications_, [&](const std::string& bundleIdentifier) {
            asked.push_back(bundleIdentifier);
            return registered.empty() ? std::nullopt : std::optional<fs::path>(registered);
        });

    // Nothing in either folder and no registry answer, so the lookup fails after one registry
    // query.
    EXPECT_EQ(checker.installedURL(vimbrel_), std::nullopt);
    EXPECT_THAT(asked, ElementsAre("com.fennimor.vimbrel"));

    // Registered but deleted since: not installed.
    registered = home_.root() / "Volumes" / "External" / "Vimbrel.app";
    // A registry answer is rejected while no bundle exists at that path.
    EXPECT_EQ(checker.installedURL(vimbrel_), std::nullopt);
    makeBundle(registered.parent_path(), "Vimbrel.app");
    // Once the bundle exists at the registered path, that path is returned.
    EXPECT_EQ(checker.installedURL(vimbrel_), registered);

    const fs::path inSystem = makeBundle(systemApplications_, "Vimbrel.app");
    // A bundle in the system folder wins over the registry's answer.
    EXPECT_EQ(checker.installedURL(vimbrel_), inSystem);
    const fs::path inHome = makeBundle(home_.home() / "Applications", "Vimbrel.app");
    // A bundle in the home Applications folder wins over the system folder.
    EXPECT_EQ(checker.installedURL(vimbrel_), inHome);
    // Only the first three lookups reached the registry; the last two were answered from the
    // folders.
    EXPECT_EQ(asked.size(), 3u) << "a bundle in a folder needs no registry look-up";
}

TEST_F(InstallationCheckerTest, TheSystemCheckerReadsTheCurrentHome) {
    // The default checker uses the home directory set up by the scoped test home.
    const MacOSAppInstallationChecker checker;
    EXPECT_EQ(checker.installedURL(vimbrel_), std::nullopt);
    const fs::path inHome = makeBundle(home_.home() / "Applications", "Vimbrel.app");
    EXPECT_EQ(checker.installedURL(vimbrel_), inHome);
}

TEST(PelmSystemCompanionTest, ConstructionAddressAndJsonForm) {
    // Only the app file name and website vary; every other field is fixed.
    const auto build = [](std::optional<std::string> fileName, std::string website) {
        return PelmSystemCompanion::make(
            "probe", "Probe", "com.fennimor.probe", std::move(fileName), "star",
            PelmSystemCompanionArea::maintenance, "t", "t", "d", "d",
            {TweakCategory::dock, TweakCategory::system}, std::move(website), "cyan");
    };
    // With no file name given, it defaults to the name plus ".app".
    EXPECT_EQ(build(std::nullopt, "https://example.com").appFileName, "Probe.app");
    EXPECT_EQ(build("Probe Beta.app", "https://example.com").appFileName, "Probe Beta.app");

    struct Case {
        const char* text;
        bool usable;
    };
    // Unusable addresses fall back to the maker's site: a space, a missing scheme, a bad or
    // cut-short percent escape, a scheme starting with a digit, or a non-ASCII character.
    const Case addresses[] = {
        {"https://example.com", true},
        {"https://example.com/a%20b?x=1#y", true},
        {"", false},
        {"not an address", false},
        {"https://exa mple.com", false},
        {"example.com", false},
        {"https://example.com/%zz", false},
        {"https://example.com/%2", false},
        {"1https://example.com", false},
        {"https://example.com/ü", false},
    };
    for (const Case& c : addresses) {
        EXPECT_EQ(build(std::nullopt, c.text).websiteURL(),
                  c.usable ? std::string(c.text)
                           : std::string(PelmSystemCompanion::kMakerWebsiteURLString))
            << c.text;
    }

    const PelmSystemCompanion companion = build(std::nullopt, "https://example.com");
    const nlohmann::json json = companion;
    // The JSON form has 13 keys.
    EXPECT_EQ(json.size(), 13u);
    EXPECT_EQ(json["area"], "maintenance");
    EXPECT_EQ(json["relatedCategories"], nlohmann::json::array({"dock", "system"}));
    EXPECT_EQ(json["appFileName"], "Probe.app");
    // Decoding the encoded form gives an equal companion with the same hash.
    EXPECT_EQ(json.get<PelmSystemCompanion>(), companion);
    EXPECT_EQ(std::hash<PelmSystemCompanion>()(json.get<PelmSystemCompanion>()),
              std::hash<PelmSystemCompanion>()(companion));
    // Every key is required: removing any single one makes decoding throw DecodingError.
    for (const auto& [key, unused] : json.items()) {
        nlohmann::json missing = json;
        missing.erase(key);
        EXPECT_THROW(missing.get<PelmSystemCompanion>(), DecodingError) << key;
    }
    nlohmann::json badArea = json;
    // Area raw values are case-sensitive, so a capitalised name fails to decode.
    badArea["area"] = "Maintenance";
    EXPECT_THROW(badArea.get<PelmSystemCompanion>(), DecodingError);

    EXPECT_EQ(pelmSystemCompanionAreaFromRaw("diskAndFiles"),
              PelmSystemCompanionArea::diskAndFiles);
    // The raw-value parser is case-sensitive too and returns nullopt rather than throwing.
    EXPECT_EQ(pelmSystemCompanionAreaFromRaw("DiskAndFiles"), std::nullopt);
    EXPECT_EQ(titleEN(PelmSystemCompanionArea::maintenance), "Maintenance & Updates");
    EXPECT_EQ(titleTR(PelmSystemCompanionArea::securityAndNetwork), "Güvenlik & Ağ");
}

}  // namespace
}  // namespace dovrel
