/*
 * Checks that a view-side language object takes each change of the process language on a later
 * turn of its own thread's event loop. Its revision and changed signal count every announcement,
 * even a repeat of the same language. A view destroyed before that turn never hears the change. A
 * change made on another thread arrives only when this thread processes events. Teardown goes back
 * to following the system language.
 */
#include "pelmkit/ui/ai/qml/PelmAIViewLanguage.h"

#include "tests/pelmkit/ui/qml/QuickTestApplication.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace pelm {
namespace {

class PelmAIViewLanguageTest : public test_support::QuickTest {
  protected:
    void TearDown() override {
        // Events are processed after the reset, so that announcement is handled within this test
        // and not in the next.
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
    // Setting the same language twice still counts twice.
    PelmLanguage::setCurrent(PelmLanguage::tr);
    EXPECT_EQ(language.revision(), 0);  // never inside the announcing call
    QCoreApplication::processEvents();
    EXPECT_EQ(language.revision(), 2);
    EXPECT_EQ(announced, 2);
    EXPECT_EQ(language.code(), "tr");
    // Under tr, t() returns its second text.
    EXPECT_EQ(language.t("Refresh", "Yenile", language.revision()), "Yenile");

    language.setOverrideCode("en");
    EXPECT_EQ(language.t("Refresh", "Yenile", language.revision()), "Refresh");
    // An unrecognised override leaves the code at the current tr.
    language.setOverrideCode("not-a-language");
    EXPECT_EQ(language.code(), "tr");
}

TEST_F(PelmAIViewLanguageTest, AViewGoneBeforeTheChangeArrivesIsLeftAlone) {
    auto gone = std::make_unique<PelmAIViewLanguage>();
    PelmAIViewLanguage kept;
    int goneChanges = 0;
    QObject::connect(gone.get(), &PelmAIViewLanguage::changed, [&goneChanges] { ++goneChanges; });
    PelmLanguage::setCurrent(PelmLanguage::de);  // both views now wait for their turn
    gone.reset();
    QCoreApplication::processEvents();
    EXPECT_EQ(goneChanges, 0);
    EXPECT_EQ(kept.revision(), 1) << "the views that remain still follow";

    // Announced on another thread, the change reaches the view on its own thread.
    std::thread([] { PelmLanguage::setCurrent(PelmLanguage::en); }).join();
    EXPECT_EQ(kept.revision(), 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(kept.revision(), 2);
    EXPECT_EQ(kept.code(), "en");
}

}  // namespace
}  // namespace pelm
