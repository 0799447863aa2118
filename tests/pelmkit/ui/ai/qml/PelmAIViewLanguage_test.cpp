#include "pelmkit/ui/ai/qml/PelmAIViewLanguage.h"

#include "tests/pelmkit/ui/qml/QuickTestApplication.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>

namespace pelm {
namespace {

class PelmAIViewLanguageTest : public test_support::QuickTest {
  protected:
    void TearDown() override {
        PelmLanguage::setFollowSystem();
        QCoreApplication::processEvents();
        QuickTest::TearDown();
    }
};

TEST_F(PelmAIViewLanguageTest, CountsEveryChangeOnALaterTurnOfTheEventLoop) {
    PelmAIViewLanguage language;
    int announced = 0;
    QObject::connect(&language, &PelmAIViewLanguage::changed, [&announced] { ++announced; });
    PelmLanguage::setCurrent(PelmLanguage::tr);
    PelmLanguage::setCurrent(PelmLanguage::tr);
    EXPECT_EQ(language.revision(), 0);  // never inside the announcing call
    QCoreApplication::processEvents();
    EXPECT_EQ(language.revision(), 2);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(language.code(), "tr");
    EXPECT_EQ(language.t("Refresh", "Yenile", language.revision()), "Yenile");

    language.setOverrideCode("en");
    EXPECT_EQ(language.t("Refresh", "Yenile", language.revision()), "Refresh");
    language.setOverrideCode("not-a-language");
    EXPECT_EQ(language.code(), "tr");
}

TEST_F(PelmAIViewLanguageTest, AViewGoneBeforeTheChangeArrivesIsLeftAlone) {
    auto language = std::make_unique<PelmAIViewLanguage>();
    PelmLanguage::setCurrent(PelmLanguage::de);
    language.reset();
    QCoreApplication::processEvents();
    PelmLanguage::setCurrent(PelmLanguage::en);  // its registration is gone as well
    QCoreApplication::processEvents();
    SUCCEED();
}

}  // namespace
}  // namespace pelm
