#include "pelmkit/core/credits/PelmPKCECrypto.h"

#include "pelmkit/core/credits/PelmCreditsError.h"
#include "tests/pelmkit/credits/CreditsTestEnvironment.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace pelm {
namespace {

using PelmPKCECryptoTest = test_support::CreditsTestEnvironment;

TEST_F(PelmPKCECryptoTest, ChallengeOfTheRFCExample) {
    EXPECT_EQ(PelmPKCECrypto::sha256Base64URL("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST_F(PelmPKCECryptoTest, RandomTextsHaveTheBase64URLLengthAndAlphabet) {
    EXPECT_EQ(PelmPKCECrypto::randomBase64URL(0), "");
    std::set<std::string> seen;
    for (const std::size_t bytes : {32u, 16u, 1u, 2u}) {
        const std::string text = PelmPKCECrypto::randomBase64URL(bytes);
        EXPECT_EQ(text.size(), (bytes * 4 + 2) / 3);
        EXPECT_EQ(text.find_first_not_of(
                      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
                  std::string::npos)
            << text;
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 4u);
    const unsigned char allBits[] = {0xfb, 0xff, 0xbf};
    EXPECT_EQ(PelmPKCECrypto::base64URLEncoded(allBits), "-_-_");
}

TEST_F(PelmPKCECryptoTest, AFailingGeneratorFailsTheSignInInsteadOfWeakerBytes) {
    const auto failing = [](std::span<unsigned char>) { return false; };
    try {
        PelmPKCECrypto::randomBase64URL(32, failing);
        FAIL() << "a verifier was made without random bytes";
    } catch (const PelmCreditsError& error) {
        EXPECT_EQ(error.errorCase(), PelmCreditsError::Case::signInFailed);
        EXPECT_EQ(error.errorDescription(),
                  "Could not generate a secure random value for the sign-in.");
    }
}

}  // namespace
}  // namespace pelm
