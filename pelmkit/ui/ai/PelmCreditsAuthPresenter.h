#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"
#include "pelmkit/ui/ai/PelmCreditsAccountSnapshot.h"

#include <optional>
#include <string>

namespace pelm {

// What the sign-in block shows for one state of the account and of its own disclosures.
struct PelmCreditsAuthPresenter {
    // The block's own flags, kept by the view.
    struct Disclosures {
        bool showOtherOptions = false;
        bool showManualToken = false;
        bool showReconnectOptions = false;
        bool copiedCode = false;
        std::string manualTokenInput;
    };

    bool showsSwitchAccount = false;
    bool showsAuthButtons = false;
    bool browserButtonEnabled = true;
    bool browserShowsSpinner = false;
    bool showsProgressRow = false;
    std::string progressText;
    // The connect page of a running browser sign-in, when it may be opened.
    std::optional<std::string> openBrowserAddress;
    bool showsDeviceRow = false;
    std::string userCode;
    std::string copyLabel;
    // The verification page of a device sign-in, when it may be opened.
    std::optional<std::string> verificationAddress;
    bool deviceCodeEnabled = true;
    bool saveEnabled = false;
    std::string tokenPlaceholder;

    static PelmCreditsAuthPresenter present(const PelmCreditsAccountSnapshot& account,
                                            const Disclosures& disclosures, PelmLanguage language);
    // Addresses from the gateway are opened only when they are https, or http to this
    // machine's loopback interface: never file: or another registered scheme.
    static bool isOpenableAddress(const std::string& address);
};

}  // namespace pelm
