// The Wi-Fi code.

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

// Uses the shared studio fixture unchanged.
class TweakStudioViewModelScriptsTest : public test_support::StudioViewModelFixture {};

TEST_F(TweakStudioViewModelScriptsTest, TheWiFiCodeNeedsANetworkName) {
    auto& model = viewModel();
    // An SSID of spaces only counts as missing: the preview is empty and no save panel is opened.
    model.setProperty("wifiSSID", "   ");
    EXPECT_TRUE(model.wifiPayloadPreviewText().isEmpty());
    EXPECT_EQ(toastOf([&] { model.saveWiFiQRAsPNG(); }), "Enter a Wi-Fi SSID first.");
    EXPECT_TRUE(dialogs->requests.empty());

    model.setProperty("wifiSSID", " Office/2.4GHz");
    model.setProperty("wifiPassword", "s3cret;");
    // The leading space of the SSID is kept in the payload. The semicolon in the password is
    // escaped with a backslash, and the payload ends with ";;".
    EXPECT_EQ(model.wifiPayloadPreviewText(), "WIFI:T:WPA;S: Office/2.4GHz;P:s3cret\\;;;");
    const auto file = home.root() / "code.png";
    dialogs->answer = file;
    EXPECT_EQ(toastOf([&] { model.saveWiFiQRAsPNG(); }), "Saved QR PNG to code.png.");
    // The file name drops the leading space and turns the slash and the dot into hyphens.
    EXPECT_EQ(dialogs->requests.back().suggestedName, "wifi-Office-2-4GHz.png");
    // Bytes 1 to 3 of any PNG file spell "PNG", after the signature's first byte.
    EXPECT_EQ(test_support::readFile(file).substr(1, 3), "PNG");
}

}  // namespace
}  // namespace dovrel
