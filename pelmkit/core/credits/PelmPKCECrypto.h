#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace pelm {

// The random and hashed texts of a proof-key sign-in (RFC 7636, method "S256"): the code
// verifier, its challenge and the anti-forgery state.
namespace PelmPKCECrypto {

// Fills the span with random bytes; false when it could not.
using RandomSource = std::function<bool(std::span<unsigned char>)>;

// The system's cryptographic generator (OpenSSL's, seeded by getrandom(2)).
bool systemRandomBytes(std::span<unsigned char> bytes);

// Base64url without padding of `byteCount` random bytes: 32 give 43 characters, 16 give 22.
// There is no weaker fallback: a verifier or state anyone could guess would make the proof key
// worthless, so a failing source throws PelmCreditsError::signInFailed.
std::string randomBase64URL(std::size_t byteCount, const RandomSource& source = systemRandomBytes);

// Base64url without padding of the SHA-256 digest of the text's bytes: the "S256" challenge of
// a code verifier (43 characters).
std::string sha256Base64URL(std::string_view text);

// Base64url (RFC 4648, section 5) without padding.
std::string base64URLEncoded(std::span<const unsigned char> bytes);

}  // namespace PelmPKCECrypto

}  // namespace pelm
