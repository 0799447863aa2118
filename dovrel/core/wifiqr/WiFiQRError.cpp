/*
 * Turns each WiFiQRError case into a user-facing message through pelmText, in the requested
 * language or the current one, and gives std::exception a what() text built from that message.
 */
#include "dovrel/core/wifiqr/WiFiQRError.h"

#include "pelmkit/core/localization/PelmLocalization.h"

namespace dovrel {

std::string WiFiQRError::errorDescription(std::optional<pelm::PelmLanguage> language) const {
    switch (case_) {
        case Case::emptyNetworkName:
            return pelm::pelmText("Enter a Wi-Fi SSID first.", "Önce bir Wi-Fi SSID adı girin.",
                                  std::nullopt, language);
        case Case::payloadTooLong:
            return pelm::pelmText("The network name and password are too long for a QR code.",
                                  "Ağ adı ve şifre bir QR kodu için çok uzun.", std::nullopt,
                                  language);
        case Case::imageFailed:
            return pelm::pelmText("The QR code image could not be made.",
                                  "QR kodu görüntüsü oluşturulamadı.", std::nullopt, language);
    }
    // Reached only for a Case value outside the enumerators, such as one cast from an integer, and
    // gives an empty text.
    return {};
}

const char* WiFiQRError::what() const noexcept {
    try {
        // The text is kept in a mutable member because the returned pointer must outlive this
        // call. It stays valid until what() runs again on the same object. If localizing throws, a
        // fixed English text is returned so that noexcept holds.
        whatText_ = errorDescription();
        return whatText_.c_str();
    } catch (...) {
        return "Wi-Fi QR code error";
    }
}

}  // namespace dovrel
