#pragma once

#include "pelmkit/core/localization/PelmLanguage.h"

#include <exception>
#include <optional>
#include <string>

namespace dovrel {

// Why no QR code could be made of a Wi-Fi configuration. A payload that is too long gets its own
// case: telling the user to enter a network name they already entered would send them looking
// in the wrong place.
class WiFiQRError : public std::exception {
  public:
    enum class Case {
        emptyNetworkName,  // the network name is blank
        payloadTooLong,    // more bytes than the largest QR symbol holds at its correction level
        imageFailed,       // the text or the image could not be encoded
    };

    explicit WiFiQRError(Case errorCase) : case_(errorCase) {}

    Case errorCase() const { return case_; }

    // English or Turkish (or a language pack's text), chosen when asked.
    std::string errorDescription(std::optional<pelm::PelmLanguage> language = std::nullopt) const;
    const char* what() const noexcept override;

    friend bool operator==(const WiFiQRError& lhs, const WiFiQRError& rhs) {
        return lhs.case_ == rhs.case_;
    }

  private:
    Case case_;
    mutable std::string whatText_;
};

}  // namespace dovrel
