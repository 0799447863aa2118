#include "pelmkit/ui/qml/PelmLanguagePickerModel.h"

#include "pelmkit/core/system/PelmUserDefaults.h"
#include "tests/pelmkit/localization/LanguageChoiceFixture.h"

#include <QVariantMap>

#include <memory>
#include <string>
#include <vector>

namespace pelm {
namespace {

// The choice is stored in memory; the user's preferred languages are fixed per test.
class PelmLanguagePickerModelTest : public test_support::LanguageChoiceFixture {
  protected:
    PelmLanguagePickerModelTest()
        : LanguageChoiceFixture(std::make_shared<PelmInMemoryUserDefaults>()) {}

    static int indexOf(const PelmLanguagePickerModel& model, const QString& code) {
        const QVariantList rows = model.rows();
        for (qsizetype index = 0; index < rows.size(); ++index) {
            if (rows[index].toMap().value(QStringLiteral("code")).toString() == code) {
                return static_cast<int>(index);
            }
        }
        return -1;
    }
};

TEST_F(PelmLanguagePickerModelTest, RowsTextsAndMarksFollowTheHostLanguage) {
    setPreferred({"tr-TR"});
    store("tr");
    PelmLanguagePickerModel model;
    model.setLanguage(QStringLiteral("tr"));
    const QVariantList rows = model.rows();
    ASSERT_EQ(rows.size(), 38);
    const QVariantMap system = rows[0].toMap();
    EXPECT_EQ(system.value(QStringLiteral("text")).toString(),
              QString::fromUtf8("Sistem Dili (Türkçe)"));
    EXPECT_TRUE(system.value(QStringLiteral("isSystem")).toBool());
    EXPECT_FALSE(system.value(QStringLiteral("marked")).toBool());
    EXPECT_EQ(model.markedIndex(), indexOf(model, QStringLiteral("tr")));
    EXPECT_EQ(model.title(), QStringLiteral("Dil"));
    EXPECT_EQ(model.shortCode(), QStringLiteral("TR"));
    EXPECT_FALSE(model.rightToLeft());

    model.setLanguage(QStringLiteral("he"));
    EXPECT_TRUE(model.rightToLeft());
    model.setLanguage(QStringLiteral("zh-Hant"));
    EXPECT_EQ(model.shortCode(), QStringLiteral("ZH-TW"));
    // An unknown code counts as English.
    model.setLanguage(QStringLiteral("xx"));
    EXPECT_EQ(model.language(), QStringLiteral("en"));
}

TEST_F(PelmLanguagePickerModelTest, ChoosingALanguageStoresItBeforeTheHostHears) {
    store("system");
    PelmLanguagePickerModel model;
    EXPECT_TRUE(model.isFollowingSystem());
    std::vector<std::string> storedWhenHeard;
    QObject::connect(&model, &PelmLanguagePickerModel::selected, [&](const QString& code) {
        storedWhenHeard.push_back(stored().value_or("") + "/" + code.toStdString());
        model.setLanguage(code);  // the host passes the language back in
    });
    int followingChanges = 0;
    QObject::connect(&model, &PelmLanguagePickerModel::isFollowingSystemChanged,
                     [&] { ++followingChanges; });

    model.choose(indexOf(model, QStringLiteral("de")));
    EXPECT_EQ(storedWhenHeard, (std::vector<std::string>{"de/de"}));
    EXPECT_FALSE(model.isFollowingSystem());
    EXPECT_EQ(followingChanges, 1);
    EXPECT_EQ(model.markedIndex(), indexOf(model, QStringLiteral("de")));
    EXPECT_EQ(posted_, (std::vector<PelmLanguage>{PelmLanguage::de}));
}

TEST_F(PelmLanguagePickerModelTest, ChoosingTheSystemRowKeepsSystemStoredThroughTheHostsOwnSet) {
    setPreferred({});
    store("fr");
    PelmLanguagePickerModel model;
    model.setLanguage(QStringLiteral("fr"));
    EXPECT_FALSE(model.isFollowingSystem());
    QObject::connect(&model, &PelmLanguagePickerModel::selected, [&](const QString& code) {
        // The sidebar's callback sets the language itself.
        PelmLanguage::setCurrent(*PelmLanguage::fromRawValue(code.toStdString()));
        model.setLanguage(code);
    });
    model.choose(0);
    EXPECT_EQ(stored(), "system");
    EXPECT_TRUE(model.isFollowingSystem());
    EXPECT_EQ(model.language(), QStringLiteral("en"));  // no preferred language: English
    EXPECT_EQ(model.markedIndex(), 0);
    EXPECT_EQ(posted_, (std::vector<PelmLanguage>{PelmLanguage::en, PelmLanguage::en}));
}

TEST_F(PelmLanguagePickerModelTest, SyncReadsAChangeMadeElsewhereAndIgnoresBadIndexes) {
    store("it");
    PelmLanguagePickerModel model;
    int rowChanges = 0;
    QObject::connect(&model, &PelmLanguagePickerModel::rowsChanged, [&] { ++rowChanges; });
    model.syncFromDefaults();
    EXPECT_EQ(rowChanges, 0);  // unchanged: nothing announced
    store("SYSTEM");
    model.syncFromDefaults();
    EXPECT_TRUE(model.isFollowingSystem());
    EXPECT_EQ(rowChanges, 1);

    int selections = 0;
    QObject::connect(&model, &PelmLanguagePickerModel::selected, [&] { ++selections; });
    model.choose(-1);
    model.choose(38);
    EXPECT_EQ(selections, 0);
    EXPECT_EQ(stored(), "SYSTEM");
}

// A menu reads `rows` once per item; the rows are kept between changes instead of being built
// again on every read, and a change that leaves them as they were announces nothing.
TEST_F(PelmLanguagePickerModelTest, RowsAreKeptBetweenChangesAndFollowTheSystemOnSync) {
    setPreferred({"tr-TR"});
    store("system");
    PelmLanguagePickerModel model;
    model.setLanguage(QStringLiteral("tr"));
    int rowChanges = 0;
    QObject::connect(&model, &PelmLanguagePickerModel::rowsChanged, [&] { ++rowChanges; });
    EXPECT_EQ(model.rows().constData(), model.rows().constData());

    model.syncFromDefaults();
    EXPECT_EQ(rowChanges, 0);
    // The system row names the system's language, read again when the menu comes on screen.
    setPreferred({"de-DE"});
    model.syncFromDefaults();
    EXPECT_EQ(rowChanges, 1);
    EXPECT_EQ(model.rows()[0].toMap().value(QStringLiteral("text")).toString(),
              QString::fromUtf8("Sistem Dili (Deutsch)"));
    EXPECT_EQ(model.markedIndex(), 0);
}

}  // namespace
}  // namespace pelm
