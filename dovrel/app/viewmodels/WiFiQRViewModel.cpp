/*
 * Holds the Wi-Fi QR form's state and turns it into a payload preview and a saved PNG. Each form
 * setter changes wifi_, emits its own property signal and then wifiPayloadChanged, so the preview
 * is read again. The show-password flag is kept apart from wifi_ and does not touch the payload.
 * saveWiFiQRAsPNG renders first, asks for a file only when rendering succeeds, and then hands the
 * bytes to the session's writer along with a success toast.
 */
#include "dovrel/app/viewmodels/WiFiQRViewModel.h"

#include "dovrel/app/viewmodels/StudioFileNames.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/StudioSession.h"
#include "dovrel/core/wifiqr/WiFiQRError.h"
#include "dovrel/core/wifiqr/WiFiQRService.h"

#include <optional>

namespace dovrel {

WiFiQRViewModel::WiFiQRViewModel(StudioSession& session, QObject* parent)
    : QObject(parent), session_(session) {}

std::string WiFiQRViewModel::wifiPayloadPreview() const {
    // A name of only whitespace, such as "  ", counts as blank and gives an empty preview.
    if (qText(wifi_.ssid).trimmed().isEmpty()) {
        return {};
    }
    return WiFiQRService::payload(wifi_);
}

void WiFiQRViewModel::saveWiFiQRAsPNG() {
    std::optional<std::string> png;
    try {
        // Rendering comes before the save dialog, so a form that cannot be rendered never asks for
        // a location.
        png = WiFiQRService::makePNG(wifi_, 16);
    } catch (const WiFiQRError& error) {
        // A blank name and a payload too long for any QR symbol need different fixes.
        session_.showToast(error.errorDescription(session_.language()), true);
        return;
    }
    const auto file = session_.askSaveLocation(
        session_.text("Save Wi-Fi QR Code PNG", "Wi-Fi QR Kodunu PNG Olarak Kaydet"),
        StudioFileNames::wifiQRCode(wifi_.ssid), {{"PNG", {"*.png"}}});
    // A cancelled dialog writes nothing and shows no toast.
    if (!file) {
        return;
    }
    // The file name is copied into the callback, and the toast shows only that name, not the full
    // path.
    session_.writeChosenFile(*file, *png, std::nullopt, [this, name = file->filename().string()] {
        session_.showToast(session_.text("Saved QR PNG to " + name + ".",
                                         "QR PNG " + name + " olarak kaydedildi."),
                           false);
    });
}

void WiFiQRViewModel::setWifiSecurity(WiFiSecurityType security) {
    wifi_.security = security;
    emit wifiSecurityChanged();
    emit wifiPayloadChanged();
}

QString WiFiQRViewModel::wifiSSIDText() const {
    return qText(wifi_.ssid);
}

void WiFiQRViewModel::setWifiSSIDText(const QString& ssid) {
    wifi_.ssid = stdText(ssid);
    emit wifiSSIDChanged();
    emit wifiPayloadChanged();
}

QString WiFiQRViewModel::wifiPasswordText() const {
    return qText(wifi_.password);
}

void WiFiQRViewModel::setWifiPasswordText(const QString& password) {
    wifi_.password = stdText(password);
    emit wifiPasswordChanged();
    emit wifiPayloadChanged();
}

QString WiFiQRViewModel::wifiSecurityText() const {
    return qText(rawValue(wifi_.security));
}

// Unknown raw text is ignored: wifi_ stays as it is and no signal fires.
void WiFiQRViewModel::setWifiSecurityText(const QString& security) {
    if (const auto parsed = wifiSecurityTypeFromRaw(stdText(security))) {
        setWifiSecurity(*parsed);
    }
}

void WiFiQRViewModel::setWifiHidden(bool hidden) {
    wifi_.isHidden = hidden;
    emit wifiHiddenChanged();
    emit wifiPayloadChanged();
}

void WiFiQRViewModel::setWifiShowPassword(bool show) {
    wifiShowPassword_ = show;
    emit wifiShowPasswordChanged();
}

QString WiFiQRViewModel::wifiPayloadPreviewText() const {
    return qText(wifiPayloadPreview());
}

}  // namespace dovrel
