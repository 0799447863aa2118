#include "dovrel/app/pages/WiFiQRPagePresenter.h"

#include "dovrel/app/viewmodels/StudioQtText.h"
#include "dovrel/core/wifiqr/WiFiQRError.h"
#include "dovrel/core/wifiqr/WiFiQRService.h"
#include "pelmkit/core/localization/PelmLocalization.h"

namespace dovrel {

namespace {

bool isBlankName(const WiFiQRConfiguration& configuration) {
    return qText(configuration.ssid).trimmed().isEmpty();
}

}  // namespace

std::string WiFiQRPagePresenter::maskedPayload(const WiFiQRConfiguration& configuration) {
    auto masked = configuration;
    if (!masked.password.empty()) {
        masked.password = "••••••••";
    }
    return WiFiQRService::payload(masked);
}

std::string WiFiQRPagePresenter::previewText(const WiFiQRConfiguration& configuration,
                                             bool showPassword) {
    if (isBlankName(configuration)) {
        return {};
    }
    if (showPassword || configuration.security == WiFiSecurityType::nopass) {
        return WiFiQRService::payload(configuration);
    }
    return maskedPayload(configuration);
}

std::optional<std::string> WiFiQRPagePresenter::placeholderText(
    const WiFiQRConfiguration& configuration, pelm::PelmLanguage language) {
    if (isBlankName(configuration)) {
        return pelm::pelmText("Enter an SSID to render QR", "QR oluşturmak için ağ adı girin",
                              std::nullopt, language);
    }
    try {
        WiFiQRService::makeImage(WiFiQRService::payload(configuration), 1, "M");
    } catch (const WiFiQRError& error) {
        return error.errorDescription(language);
    }
    return std::nullopt;
}

bool WiFiQRPagePresenter::copyIsConcealed(const WiFiQRConfiguration& configuration) {
    return configuration.security != WiFiSecurityType::nopass && !configuration.password.empty();
}

}  // namespace dovrel
