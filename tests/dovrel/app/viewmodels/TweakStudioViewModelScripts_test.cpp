// Script files, companions and the Wi-Fi code.

#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/companions/PelmSystemCompanionCatalog.h"
#include "dovrel/core/scripts/TweakScriptExporter.h"
#include "tests/dovrel/app/StudioViewModelFixture.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <string>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

class TweakStudioViewModelScriptsTest : public test_support::StudioViewModelFixture {};

TEST_F(TweakStudioViewModelScriptsTest, TheActiveTweaksScriptHoldsOnlyValuesThatWereRead) {
    auto& model = viewModel();
    model.catalog().setProperty("selectedDestination", "category.privacy");
    // Before the first reload nothing was read: no script, no panel.
    EXPECT_EQ(toastOf([&] { model.catalog().exportActiveTweaksScriptToDisk(); }),
              "Live values are not loaded yet — reload first.");
    EXPECT_TRUE(dialogs->requests.empty());

    ASSERT_TRUE(reloadAndWait(false));
    const auto file = home.root() / "dovrel-setup.sh";
    dialogs->answer = file;
    EXPECT_EQ(toastOf([&] { model.catalog().exportActiveTweaksScriptToDisk(); }),
              "Exported script to dovrel-setup.sh.");
    EXPECT_EQ(dialogs->requests.back().suggestedName, "dovrel-setup.sh");
    // The protected containers were left out of the reload, so their tweaks are left out of the
    // script; the others are written at the value read (here: the macOS default, key absent).
    std::map<std::string, TweakValue> expected;
    for (const auto& tweak : TweakCatalog::tweaks(TweakCategory::privacy)) {
        if (tweak.safetyLevel != TweakSafetyLevel::guidedManual &&
            !tweak.requiresFullDiskAccess()) {
            expected[tweak.id] = tweak.macOSDefaultValue;
        }
    }
    ASSERT_LT(expected.size(), TweakCatalog::tweaks(TweakCategory::privacy).size());
    EXPECT_EQ(test_support::readFile(file),
              TweakScriptExporter::exportScript("Dovrel Category Export — Privacy & Security",
                                                std::nullopt, expected, TweakCatalog::allTweaks(),
                                                "Done: applied Dovrel configuration cleanly."));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0755U);

    // Outside a category page: the modified tweaks.
    model.catalog().setProperty("selectedDestination", "favorites");
    dialogs->answer = file;
    ASSERT_TRUE(toastAfter([&] { model.catalog().exportActiveTweaksScriptToDisk(); }));
    EXPECT_NE(test_support::readFile(file).find("Dovrel Active Modified Tweaks (1)"),
              std::string::npos);
    executor->set("com.apple.dock", "autohide", TweakValue::makeUnset());
    ASSERT_TRUE(reloadAndWait(false));
    EXPECT_EQ(toastOf([&] { model.catalog().exportActiveTweaksScriptToDisk(); }),
              "No modified tweaks to export yet.");
}

TEST_F(TweakStudioViewModelScriptsTest, ProfileAndBaselineScriptsGoToTheClipboardOrAFile) {
    auto& model = viewModel();
    EXPECT_EQ(toastOf([&] { model.snapshots().exportBaselineRollbackScriptToDisk(); }),
              "No captured baseline keys yet.");
    const auto profile = model.profiles().profiles().front();
    EXPECT_EQ(toastOf([&] { model.profiles().copyProfileScript(profile); }),
              "Bash script for '" + profile.nameEN + "' copied.");
    EXPECT_EQ(clipboard->text, TweakScriptExporter::exportProfileScript(profile));
    EXPECT_FALSE(model.profiles().lastProfileActionStatus());
    model.setLanguage(pelm::PelmLanguage::tr);
    ASSERT_TRUE(toastAfter([&] { model.profiles().copyProfileRollbackScript(profile); }));
    EXPECT_EQ(model.profiles().lastProfileActionStatus(),
              "'" + profile.nameTR + "' için geri alma betiği (rollback.sh) panoya kopyalandı.");

    model.profiles().exportProfileRollbackScriptToDisk(profile);  // cancelled
    EXPECT_EQ(dialogs->requests.back().suggestedName, "dovrel-" + profile.id + "-rollback.sh");
    EXPECT_EQ(dialogs->requests.back().title, "Dovrel Kabuk Betiğini (.sh) Dışa Aktar");
}

TEST_F(TweakStudioViewModelScriptsTest, CompanionsAreScannedSuggestedAndOpened) {
    auto& model = viewModel();
    EXPECT_FALSE(model.isBelvastInstalled());
    const auto total = PelmSystemCompanionCatalog::all().size();
    EXPECT_EQ(toastOf([&] { model.refreshSystemCompanions(true); }),
              std::to_string(total) + " Fennimor system app(s) available to install.");
    EXPECT_FALSE(model.uninstalledCompanions(TweakCategory::dock).empty());
    model.dismissInlineCompanions("dock");
    EXPECT_TRUE(model.uninstalledCompanions(TweakCategory::dock).empty());

    model.openBelvast();
    ASSERT_TRUE(processEventsUntil([&] { return workspace->calls().size() == 1; }));
    EXPECT_EQ(workspace->calls().back(),
              "url:" + std::string(PelmSystemCompanion::kMakerWebsiteURLString));

    companionChecker->installAll();
    EXPECT_EQ(toastOf([&] { model.refreshSystemCompanions(true); }),
              "All " + std::to_string(total) + " Fennimor system apps are installed.");
    EXPECT_TRUE(model.isBelvastInstalled());
    EXPECT_EQ(model.installedSystemCompanions().size(), total);
    model.openBelvast();
    ASSERT_TRUE(processEventsUntil([&] { return workspace->calls().size() == 2; }));
    EXPECT_EQ(workspace->calls().back(), "application:/Applications/Belvast.app");
}

TEST_F(TweakStudioViewModelScriptsTest, TheWiFiCodeNeedsANetworkName) {
    auto& model = viewModel();
    model.setProperty("wifiSSID", "   ");
    EXPECT_TRUE(model.wifiPayloadPreviewText().isEmpty());
    EXPECT_EQ(toastOf([&] { model.saveWiFiQRAsPNG(); }), "Enter a Wi-Fi SSID first.");
    EXPECT_TRUE(dialogs->requests.empty());

    model.setProperty("wifiSSID", " Office/2.4GHz");
    model.setProperty("wifiPassword", "s3cret;");
    EXPECT_EQ(model.wifiPayloadPreviewText(), "WIFI:T:WPA;S: Office/2.4GHz;P:s3cret\\;;;");
    const auto file = home.root() / "code.png";
    dialogs->answer = file;
    EXPECT_EQ(toastOf([&] { model.saveWiFiQRAsPNG(); }), "Saved QR PNG to code.png.");
    EXPECT_EQ(dialogs->requests.back().suggestedName, "wifi-Office-2-4GHz.png");
    EXPECT_EQ(test_support::readFile(file).substr(1, 3), "PNG");
}

}  // namespace
}  // namespace dovrel
