// The Wi-Fi code.

#include "dovrel/app/viewmodels/StudioFileNames.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/TweakStudioViewModel.h"
#include "dovrel/core/wifiqr/WiFiQRService.h"
#include "dovrel/core/wifiqr/WiFiQRError.h"

#include <algorithm>

namespace dovrel {

// --- The Wi-Fi code ------------------------------------------------------------------------------

WiFiQRConfiguration TweakStudioViewModel::wifiConfiguration() const {
    return wifi_;
}

std::string TweakStudioViewModel::wifiPayloadPreview() const {
    // The preview stays empty while the SSID is blank or only whitespace, as judged by QString
    // trimming. Otherwise it is the service's payload string.
    if (qText(wifi_.ssid).trimmed().isEmpty()) {
        return {};
    }
    return WiFiQRService::payload(wifi_);
}

void TweakStudioViewModel::saveWiFiQRAsPNG() {
    std::optional<std::string> png;
    try {
        // The PNG is built before any save panel appears. A configuration that cannot be encoded
        // therefore fails with a toast and no panel.
        png = WiFiQRService::makePNG(wifi_, 16);
    } catch (const WiFiQRError& error) {
        // A blank name and a payload too long for any QR symbol need different fixes.
        showToast(error.errorDescription(session_->language()), true);
        return;
    }
    const auto file = session_->askSaveLocation(
        text("Save Wi-Fi QR Code PNG", "Wi-Fi QR Kodunu PNG Olarak Kaydet"),
        StudioFileNames::wifiQRCode(wifi_.ssid), {{"PNG", {"*.png"}}});
    // A cancelled save panel gives no file and ends the action quietly.
    if (!file) {
        return;
    }
    // The success toast names only the chosen file's name, not its folder.
    session_->writeChosenFile(*file, *png, std::nullopt, [this, name = file->filename().string()] {
        showToast(text("Saved QR PNG to " + name + ".", "QR PNG " + name + " olarak kaydedildi."),
                  false);
    });
}

void TweakStudioViewModel::setWifiSecurity(WiFiSecurityType security) {
    // Each setter that changes wifi_ also emits wifiPayloadChanged, because the preview depends on
    // every field. setWifiShowPassword does not, since that flag lives outside wifi_.
    wifi_.security = security;
    emit wifiSecurityChanged();
    emit wifiPayloadChanged();
}

QString TweakStudioViewModel::wifiSSIDText() const {
    return qText(wifi_.ssid);
}

void TweakStudioViewModel::setWifiSSIDText(const QString& ssid) {
    wifi_.ssid = stdText(ssid);
    emit wifiSSIDChanged();
    emit wifiPayloadChanged();
}

QString TweakStudioViewModel::wifiPasswordText() const {
    return qText(wifi_.password);
}

void TweakStudioViewModel::setWifiPasswordText(const QString& password) {
    wifi_.password = stdText(password);
    emit wifiPasswordChanged();
    emit wifiPayloadChanged();
}

QString TweakStudioViewModel::wifiSecurityText() const {
    return qText(rawValue(wifi_.security));
}

void TweakStudioViewModel::setWifiSecurityText(const QString& security) {
    // An unrecognised security string is ignored, leaving the current type and emitting nothing.
    if (const auto parsed = wifiSecurityTypeFromRaw(stdText(security))) {
        setWifiSecurity(*parsed);
    }
}

void TweakStudioViewModel::setWifiHidden(bool hidden) {
    wifi_.isHidden = hidden;
    emit wifiHiddenChanged();
    emit wifiPayloadChanged();
}

void TweakStudioViewModel::setWifiShowPassword(bool show) {
    wifiShowPassword_ = show;
    emit wifiShowPasswordChanged();
}

QString TweakStudioViewModel::wifiPayloadPreviewText() const {
    return qText(wifiPayloadPreview());
}

}  // namespace dovrel
