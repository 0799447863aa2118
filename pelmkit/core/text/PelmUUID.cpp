#include "pelmkit/core/text/PelmUUID.h"

#include <unistd.h>

#include <array>
#include <random>

namespace pelm {

std::string makeUUIDString() {
    std::array<unsigned char, 16> bytes{};
    // The system's entropy straight from the kernel: a log line at start-up would otherwise pay
    // for setting up a whole cryptographic library's generator.
    if (getentropy(bytes.data(), bytes.size()) != 0) {
        // Identifiers need uniqueness, not secrecy.
        std::random_device entropy;
        for (unsigned char& byte : bytes) {
            byte = static_cast<unsigned char>(entropy());
        }
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text.push_back('-');
        }
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0F]);
    }
    return text;
}

}  // namespace pelm
