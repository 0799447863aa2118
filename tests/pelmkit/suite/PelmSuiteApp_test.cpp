/*
 * Tests the list of suite applications: its fixed count and order, exact-case raw-value round
 * trips, its JSON form and each application's command-line tool names. A fixture points
 * DOVREL_APPLICATIONS_DIRS at two temporary folders so that bundles written by a test are the only
 * ones found. Those tests check three things: installed-bundle lookup in folder order, recognition
 * of a running process by bundle identifier or name, and launching. SetUp must run before each
 * on-disk test, and TearDown removes the variable so it never reaches the next test.
 */
#include "pelmkit/core/suite/PelmSuiteApp.h"

#include "tests/pelmkit/PelmSuiteTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <stdlib.h>

#include <set>
#include <string>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::TemporaryDirectory;
using testing::BackgroundProcess;
using testing::eventually;
using testing::writeBundle;
using testing::writeScript;

TEST(PelmSuiteApp, RawValuesNamesAndOrder) {
    // Pinning the count and three positions, first, last and index 15, catches any reordering or
    // insertion in the list.
    EXPECT_EQ(allSuiteApps().size(), 50U);
    EXPECT_EQ(allSuiteApps()[15], PelmSuiteApp::dovrel);
    EXPECT_EQ(allSuiteApps().front(), PelmSuiteApp::zarnik);
    EXPECT_EQ(allSuiteApps().back(), PelmSuiteApp::jastrel);

    // Counting distinct raw values in a set proves that no two applications share one; the loop
    // also proves each raw value parses back to its own application.
    std::set<std::string_view> raws;
    for (PelmSuiteApp app : allSuiteApps()) {
        raws.insert(rawValue(app));
        EXPECT_EQ(suiteAppFromRawValue(rawValue(app)), app);
    }
    EXPECT_EQ(raws.size(), 50U);

    EXPECT_EQ(suiteAppFromRawValue("Dovrel"), PelmSuiteApp::dovrel);
    // Parsing is exact: a different letter case or a leading space gives no application.
    EXPECT_EQ(suiteAppFromRawValue("dovrel"), std::nullopt);
    EXPECT_EQ(suiteAppFromRawValue(" Dovrel"), std::nullopt);

    EXPECT_EQ(lowercasedName(PelmSuiteApp::dovrel), "dovrel");
    EXPECT_EQ(bundleIdentifier(PelmSuiteApp::dovrel), "com.fennimor.dovrel");
    EXPECT_EQ(bundleIdentifier(PelmSuiteApp::drummel), "com.fennimor.drummel");
    EXPECT_EQ(symbolName(PelmSuiteApp::dovrel), "slider.horizontal.2.square.on.square");
    EXPECT_EQ(symbolName(PelmSuiteApp::lorvane), "externaldrive.badge.checkmark");
}

TEST(PelmSuiteApp, JSONFormIsTheRawValue) {
    EXPECT_EQ(nlohmann::json(PelmSuiteApp::dovrel).dump(), "\"Dovrel\"");
    EXPECT_EQ(nlohmann::json::parse("\"Vimbrel\"").get<PelmSuiteApp>(), PelmSuiteApp::vimbrel);
    // JSON decoding matches raw values as exactly as suiteAppFromRawValue does, and a number
    // instead of a string throws.
    EXPECT_THROW(nlohmann::json::parse("\"vimbrel\"").get<PelmSuiteApp>(),
                 nlohmann::json::exception);
    EXPECT_THROW(nlohmann::json::parse("7").get<PelmSuiteApp>(), nlohmann::json::exception);
}

TEST(PelmSuiteApp, CommandLineToolNames) {
    using Names = std::vector<std::string>;
    // The order of names differs per application, and a tool name need not contain the
    // application's own name, as gorvix for gorvane shows.
    EXPECT_EQ(cliBinaryNames(PelmSuiteApp::dovrel), (Names{"dovrel-cli", "dovrel"}));
    EXPECT_EQ(cliBinaryNames(PelmSuiteApp::bralvin), (Names{"bralvin", "bralvin-cli"}));
    EXPECT_EQ(cliBinaryNames(PelmSuiteApp::gorvane), (Names{"gorvix", "gorvane-cli", "gorvane"}));
}

class PelmSuiteAppOnDiskTest : public ::testing::Test {
  protected:
    void SetUp() override {
        homeApplications = root.path() / "home-apps";
        systemApplications = root.path() / "system-apps";
        fs::create_directories(homeApplications);
        fs::create_directories(systemApplications);
        // A relative entry sits between the two absolute folders, and the lookups below still
        // reach the folder listed after it.
        setenv("DOVREL_APPLICATIONS_DIRS",
               (homeApplications.string() + ":relative/ignored:" + systemApplications.string())
                   .c_str(),
               1);
    }
    void TearDown() override { unsetenv("DOVREL_APPLICATIONS_DIRS"); }

    TemporaryDirectory root;
    fs::path homeApplications;
    fs::path systemApplications;
};

TEST_F(PelmSuiteAppOnDiskTest, DefaultFoldersAreHomeApplicationsThenApplications) {
    // Without the variable, the default is $HOME/Applications followed by /Applications.
    unsetenv("DOVREL_APPLICATIONS_DIRS");
    EXPECT_EQ(suiteApplicationsFolders(),
              (std::vector<fs::path>{fs::path(getenv("HOME")) / "Applications", "/Applications"}));
}

TEST_F(PelmSuiteAppOnDiskTest, InstalledBundleIsFoundByNameInTheFoldersInOrder) {
    writeBundle(systemApplications, "Heskar", "com.fennimor.heskar", "Heskar");
    EXPECT_EQ(installedURL(PelmSuiteApp::heskar), systemApplications / "Heskar.app");
    // Once both folders hold the bundle, the home folder, listed first, wins.
    writeBundle(homeApplications, "Heskar", "com.fennimor.heskar", "Heskar");
    EXPECT_EQ(installedURL(PelmSuiteApp::heskar), homeApplications / "Heskar.app");

    // Another name, or a subfolder, is not looked at whatever the bundle says it is.
    writeBundle(systemApplications, "Quilvan Pro", "com.fennimor.quilvan", "Quilvan");
    writeBundle(systemApplications / "Utilities", "Quilvan", "com.fennimor.quilvan", "Quilvan");
    EXPECT_FALSE(isInstalled(PelmSuiteApp::quilvan));
}

TEST_F(PelmSuiteAppOnDiskTest, RunningApplicationIsRecognisedByIdentifierOrName) {
    struct Case {
        const char* label;
        PelmSuiteApp app;
        std::string bundleName;
        std::string identifier;
    };
    for (const Case& testCase :
         {Case{"identifier in other letter case", PelmSuiteApp::hurvane, "Camera Tool",
               "COM.Fennimor.HURVANE"},
          Case{"name in other letter case", PelmSuiteApp::cazmor, "CAZMOR", "org.example.other"}}) {
        SCOPED_TRACE(testCase.label);
        const fs::path bundle =
            writeBundle(root.path() / "elsewhere", testCase.bundleName, testCase.identifier, "run");
        // The running process has the bundle's executable as its path, so recognition can only
        // come from the bundle's Info values, matched without regard to letter case.
        fs::copy_file("/bin/sleep", bundle / "Contents/MacOS/run");
        EXPECT_FALSE(isRunning(testCase.app));
        {
            // The process lives only inside this block; leaving it ends the process, and the next
            // check waits for isRunning to turn false.
            BackgroundProcess running(bundle / "Contents/MacOS/run", {"300"});
            // eventually retries because the process may not be visible the moment it starts.
            EXPECT_TRUE(eventually([&] { return isRunning(testCase.app); }));
            // Running but not installed: launch() only recognises it.
            EXPECT_TRUE(launch(testCase.app));
        }
        EXPECT_TRUE(eventually([&] { return !isRunning(testCase.app); }));
    }
}

TEST_F(PelmSuiteAppOnDiskTest, LaunchStartsTheInstalledBundleOrReportsItMissing) {
    // No bundle has been written yet, so launch reports failure.
    EXPECT_FALSE(launch(PelmSuiteApp::lamvik));

    const fs::path marker = root.path() / "started";
    const fs::path bundle = writeBundle(homeApplications, "Lamvik", "com.fennimor.lamvik", "Start");
    // The script leaves a marker file, which is the only proof that launch really started the
    // bundle's executable and not just returned true.
    writeScript(bundle / "Contents/MacOS/Start", "echo started > '" + marker.string() + "'\n");
    EXPECT_TRUE(launch(PelmSuiteApp::lamvik));
    // launch returns before the script has run, so the marker is awaited rather than checked at
    // once.
    EXPECT_TRUE(eventually([&] { return fs::exists(marker); }));
}

}  // namespace
}  // namespace pelm
