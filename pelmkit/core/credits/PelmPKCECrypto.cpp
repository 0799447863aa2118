/*
 * Produces the texts of a proof-key sign-in. Random bytes come from OpenSSL's RAND_bytes or an
 * injected RandomSource, challenges are SHA-256 digests, and both are turned into unpadded
 * base64url by base64URLEncoded.
 */
#include "pelmkit/core/credits/PelmPKCECrypto.h"

#include "pelmkit/core/credits/PelmCreditsError.h"
#include "pelmkit/core/localization/PelmLocalization.h"

#include <openssl/evp.h>
#include <openssl/rand.h>
#include <openssl/sha.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace pelm::PelmPKCECrypto {

bool systemRandomBytes(std::span<unsigned char> bytes) {
    // RAND_bytes takes an int length, so larger spans are reported as a failure rather than cut
    // short.
    if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
        return false;
    }
    return RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) == 1;
}

std::string randomBase64URL(std::size_t byteCount, const RandomSource& source) {
    // With byteCount 0, the source is never called and the result is "".
    std::vector<unsigned char> bytes(byteCount, 0);
    if (!bytes.empty() && !source(bytes)) {
        throw PelmCreditsError::signInFailed(
            pelmText("Could not generate a secure random value for the sign-in.",
                     "Hesap bağlantısı için güvenli rastgele değer üretilemedi."));
    }
    return base64URLEncoded(bytes);
}

std::string sha256Base64URL(std::string_view text) {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256(reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest);
    return base64URLEncoded(digest);
}

std::string base64URLEncoded(std::span<const unsigned char> bytes) {
    // EVP_EncodeBlock writes 4 characters per started 3-byte group plus a terminating NUL: 32
    // bytes give 44 characters ending in one '=', stripped to 43, and 16 bytes give 24 with "==",
    // stripped to 22.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int length = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                       static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(length));
    // Standard base64 becomes the URL-safe alphabet, so the text needs no percent-encoding in a
    // query.
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    text.erase(std::remove(text.begin(), text.end(), '='), text.end());
    return text;
}

}  // namespace pelm::PelmPKCECrypto
