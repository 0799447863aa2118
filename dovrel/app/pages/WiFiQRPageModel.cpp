/*
 * Serves the Wi-Fi QR page's bilingual texts, security choices, preview, payload and placeholder
 * to QML, reading the form from the view model's wifi part. attached() has the page follow the
 * payload and show-password signals. qrPayload defers to placeholderText, so a payload is given
 * only while no placeholder stands. copyPayload lets the presenter decide concealment, copies
 * through the view model with that mark, and only then shows a matching toast. Without a view
 * model every getter returns empty and copyPayload does nothing.
 */
#include "dovrel/app/pages/WiFiQRPageModel.h"

#include "dovrel/app/pages/WiFiQRPagePresenter.h"
#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/app/viewmodels/WiFiQRViewModel.h"

namespace dovrel {

// The preview follows every change of the form.
void WiFiQRPageModel::attached() {
    // The show-password signal is followed as well because the Show/Hide label, its symbol and
    // previewText all read wifiShowPassword.
    follow(viewModel()->wifi(), &WiFiQRViewModel::wifiPayloadChanged,
           &WiFiQRViewModel::wifiShowPasswordChanged);
}

QVariantMap WiFiQRPageModel::texts() const {
    // Without a view model this is false, so the texts offer "Show" with the "eye" symbol.
    const bool shown = viewModel() && viewModel()->wifi().wifiShowPassword();
    return {
        {"title", headerTitle(TweakSidebarDestination::Kind::wifiQR)},
        {"subtitle", text("Generate scannable guest Wi-Fi QR cards completely offline using "
                          "native CoreImage.",
                          "Yerel CoreImage ile tamamen çevrimdışı taranabilir misafir Wi-Fi QR "
                          "kartları üretin.")},
        {"credentials", text("Network Credentials", "Ağ Bilgileri")},
        {"ssidCaption", text("Network Name (SSID)", "Ağ Adı (SSID)")},
        {"ssidPlaceholder", text("e.g. QuastleOffice-5G", "ör. QuastleOfis-5G")},
        {"securityCaption", text("Security Type", "Güvenlik Türü")},
        {"passwordCaption", text("Password", "Parola")},
        {"showHide", shown ? text("Hide", "Gizle") : text("Show", "Göster")},
        {"showHideSymbol", shown ? QStringLiteral("eye.slash") : QStringLiteral("eye")},
        {"passwordPlaceholder", text("Enter Wi-Fi password", "Wi-Fi parolasını girin")},
        {"hidden", text("Hidden SSID network", "Gizli SSID ağı")},
        {"privacy",
         text("Privacy First: Credentials stay strictly in memory until you close Dovrel and are "
              "never scraped from macOS Keychain or transmitted anywhere.",
              "Önce Gizlilik: Bilgiler yalnızca geçici bellekte tutulur; macOS Anahtar "
              "Zinciri'nden parola çekilmez ve hiçbir yere gönderilmez.")},
        {"payloadCaption", text("Escaped QR Payload", "Kaçış Karakterli QR Verisi")},
        {"hint", text("Point any iPhone, iPad, or Android camera to join immediately.",
                      "Anında bağlanmak için iPhone, iPad veya Android kameranızı doğrultun.")},
        {"savePNG", text("Save PNG", "PNG Kaydet")},
        {"copy", text("Copy Payload", "Kopyala")},
    };
}

QVariantList WiFiQRPageModel::securityChoices() const {
    QVariantList list;
    for (const auto type : allWiFiSecurityTypes()) {
        // The id is the type's raw value as text and the title is in the interface language; the
        // order follows allWiFiSecurityTypes.
        list.append(QVariantMap{{"id", qText(rawValue(type))},
                                {"title", text(labelEN(type), labelTR(type))}});
    }
    return list;
}

QString WiFiQRPageModel::previewText() const {
    if (!viewModel()) {
        return {};
    }
    return qText(WiFiQRPagePresenter::previewText(viewModel()->wifi().wifiConfiguration(),
                                                  viewModel()->wifi().wifiShowPassword()));
}

QString WiFiQRPageModel::qrPayload() const {
    // A non-empty placeholder blanks the payload, so the QR code and the placeholder never both
    // have text.
    if (!viewModel() || !placeholderText().isEmpty()) {
        return {};
    }
    return qText(viewModel()->wifi().wifiPayloadPreview());
}

QString WiFiQRPageModel::placeholderText() const {
    if (!viewModel()) {
        return {};
    }
    // An empty result means nothing stops the code from being drawn.
    return qTextOrEmpty(
        WiFiQRPagePresenter::placeholderText(viewModel()->wifi().wifiConfiguration(), language()));
}

void WiFiQRPageModel::copyPayload() {
    if (!viewModel()) {
        return;
    }
    // Concealment is decided once here so the clipboard mark and the toast's wording always agree.
    const bool concealed =
        WiFiQRPagePresenter::copyIsConcealed(viewModel()->wifi().wifiConfiguration());
    // A failed copy returns early, so no toast claims success.
    if (!viewModel()->copyTextToClipboard(
            viewModel()->wifi().wifiPayloadPreview(),
            concealed ? StudioClipboard::Mark::concealed : StudioClipboard::Mark::plain)) {
        return;
    }
    viewModel()->showToast(
        stdText(concealed ? text("Wi-Fi QR payload copied (concealed from clipboard history).",
                                 "Wi-Fi QR verisi gizli pano korumasıyla kopyalandı.")
                          : text("Wi-Fi QR payload copied.", "Wi-Fi QR verisi kopyalandı.")),
        false);
}

}  // namespace dovrel
