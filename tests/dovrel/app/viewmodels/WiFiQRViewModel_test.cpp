// The Wi-Fi code: it needs a network name, and its picture is a PNG file.

#include "dovrel/app/viewmodels/WiFiQRViewModel.h"

#include "tests/dovrel/app/StudioViewModelFixture.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace dovrel {
namespace {

using test_support::processEventsUntil;

// The fixture supplies the home folder, the dialog stub and toast capture.
class WiFiQRViewModelTest : public test_support::StudioViewModelFixture {};

TEST_F(WiFiQRViewModelTest, TheWiFiCodeNeedsANetworkName) {
    auto& model = viewModel();
    // An SSID of spaces alone counts as no name: there is no preview, saving shows a toast, and no
    // save dialog is opened.
    model.wifi().setProperty("wifiSSID", "   ");
    EXPECT_TRUE(model.wifi().wifiPayloadPreviewText().isEmpty());
    EXPECT_EQ(toastOf([&] { model.wifi().saveWiFiQRAsPNG(); }), "Enter a Wi-Fi SSID first.");
    EXPECT_TRUE(dialogs->requests.empty());

    model.wifi().setProperty("wifiSSID", " Office/2.4GHz");
    model.wifi().setProperty("wifiPassword", "s3cret;");
    // The leading space is kept in the payload, and the ";" in the password is escaped with a
    // backslash.
    EXPECT_EQ(model.wifi().wifiPayloadPreviewText(), "WIFI:T:WPA;S: Office/2.4GHz;P:s3cret\\;;;");
    const auto file = home.root() / "code.png";
    dialogs->answer = file;
    EXPECT_EQ(toastOf([&] { model.wifi().saveWiFiQRAsPNG(); }), "Saved QR PNG to code.png.");
    // The suggested name comes from the SSID: the leading space is dropped, and "/" and "." each
    // become "-".
    EXPECT_EQ(dialogs->requests.back().suggestedName, "wifi-Office-2-4GHz.png");
    // Bytes 1 to 3 of a PNG file's signature read "PNG".
    EXPECT_EQ(test_support::readFile(file).substr(1, 3), "PNG");
}

}  // namespace
}  // namespace dovrel
