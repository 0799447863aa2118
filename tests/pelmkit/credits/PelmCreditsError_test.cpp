#include "pelmkit/core/credits/PelmCreditsError.h"

#include "tests/pelmkit/credits/CreditsTestEnvironment.h"

#include <gtest/gtest.h>

#include <string>

namespace pelm {
namespace {

using PelmCreditsErrorTest = test_support::CreditsTestEnvironment;

TEST_F(PelmCreditsErrorTest, DescriptionsInEnglishAndTurkish) {
    struct Case {
        PelmCreditsError error;
        std::string english;
        std::string turkish;
    };
    const Case cases[] = {
        {PelmCreditsError::insufficientCredits(5),
         "Insufficient Fennimor Credits. Top up at hesap.fennimor.com or switch to your own "
         "API key / local Ollama.",
         "Fennimor Krediniz yetersiz. hesap.fennimor.com üzerinden kredi yükleyebilir veya "
         "kendi API anahtarınıza / yerel Ollama'ya geçebilirsiniz."},
        {PelmCreditsError::serverError(402, ""), "HTTP 402: ", "HTTP 402: "},
        {PelmCreditsError::serverError(500, "down"), "HTTP 500: down", "HTTP 500: down"},
        {PelmCreditsError::signInFailed(""), "", ""},
        {PelmCreditsError::signInFailed("as raised"), "as raised", "as raised"},
        {PelmCreditsError::invalidGatewayURL(), "Invalid Fennimor API gateway URL.",
         "Geçersiz Fennimor API geçit adresi."},
        {PelmCreditsError::notSignedIn(),
         "Connect your hesap.fennimor.com account first to use Fennimor Credits.",
         "Fennimor Kredisi kullanmak için önce hesap.fennimor.com hesabınızı bağlayın."},
        {PelmCreditsError::unauthorized(),
         "Your Fennimor session expired. Please reconnect your hesap.fennimor.com account.",
         "Fennimor oturumunuzun süresi doldu. Lütfen hesap.fennimor.com hesabınızı yeniden "
         "bağlayın."},
        {PelmCreditsError::signInTimedOut(),
         "Browser sign-in timed out. Please try connecting again.",
         "Tarayıcı bağlantısı zaman aşımına uğradı. Lütfen yeniden bağlanmayı deneyin."},
        {PelmCreditsError::signInCancelled(), "Sign-in was cancelled.",
         "Hesap bağlantısı iptal edildi."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        setLanguage(PelmLanguage::en);
        EXPECT_EQ(c.error.errorDescription(), c.english);
        // The same value answers in the language current at each read.
        setLanguage(PelmLanguage::tr);
        EXPECT_EQ(c.error.errorDescription(), c.turkish);
        EXPECT_EQ(std::string(c.error.what()), c.turkish);
    }
}

TEST_F(PelmCreditsErrorTest, AvailableBalanceIsNotPartOfTheText) {
    EXPECT_EQ(PelmCreditsError::insufficientCredits(5).errorDescription(),
              PelmCreditsError::insufficientCredits(std::nullopt).errorDescription());
    EXPECT_NE(PelmCreditsError::insufficientCredits(5),
              PelmCreditsError::insufficientCredits(std::nullopt));
}

}  // namespace
}  // namespace pelm
