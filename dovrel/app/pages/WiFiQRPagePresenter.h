#pragma once

#include "dovrel/core/wifiqr/WiFiQRConfiguration.h"
#include "pelmkit/core/localization/PelmLanguage.h"

#include <optional>
#include <string>

namespace dovrel {

// What the Wi-Fi page shows of its form, and whether its copy is kept out of clipboard history. The
// password is only ever shown masked unless the user asked to see it.
struct WiFiQRPagePresenter {
    // Eight bullets, whatever the password's length; nothing for an empty password.
    static std::string maskedPayload(const WiFiQRConfiguration& configuration);
    // The payload preview: empty for a blank network name, in clear when asked for or when the
    // network is open, masked otherwise.
    static std::string previewText(const WiFiQRConfiguration& configuration, bool showPassword);

    // Why no QR code stands on the page, or nothing when one does: a blank network name asks for
    // one; a payload too long for a QR code says so instead of asking for a name already given.
    static std::optional<std::string> placeholderText(const WiFiQRConfiguration& configuration,
                                                      pelm::PelmLanguage language);

    // A copy hides itself from clipboard history when it carries a password.
    static bool copyIsConcealed(const WiFiQRConfiguration& configuration);
};

}  // namespace dovrel
