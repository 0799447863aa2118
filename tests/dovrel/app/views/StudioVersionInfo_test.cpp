/*
 * Checks the release notes bundled as a Qt resource and how the Studio's version page uses them.
 * The first test parses the JSON-lines text and requires three things: every line yields a record,
 * the first record ends at the running version and build, and each record carries a Turkish
 * summary and as many Turkish details as English ones. A fixture builds a PelmVersionLogsViewState
 * with a logger writing into a temporary folder and with the Studio's fallback releases. The other
 * tests reload that state and compare its records either with the parsed resource or, when the
 * release source returns nothing, with the single fallback record.
 */
#include "dovrel/app/views/StudioVersionInfo.h"

#include "pelmkit/core/log/PelmAppLogger.h"
#include "pelmkit/ui/views/PelmReleaseLogReader.h"
#include "pelmkit/ui/views/PelmVersionLogsViewState.h"
#include "tests/dovrel/app/QtTestApplication.h"
#include "tests/support/TemporaryDirectory.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using dovrel::StudioVersionInfo;
using pelm::PelmLanguage;
using pelm::PelmReleaseLogRecord;
using pelm::PelmVersionLogsViewState;

// Reads the whole resource into one string. If it cannot be opened, the test is marked failed but
// the function still returns whatever was read, so the comparisons that follow also run.
std::string bundledText() {
    QFile resource(QStringLiteral(":/release-log.jsonl"));
    EXPECT_TRUE(resource.open(QIODevice::ReadOnly));
    return resource.readAll().toStdString();
}

// The version page's state as the Studio makes it, with a log of the test's own and, unless
// given, the release notes of the running program.
class StudioVersionPageTest : public ::testing::Test {
  protected:
    // An empty ReleaseSource leaves the state on its own reading, which the first fixture test
    // expects to equal the bundled resource. A callable replaces it, as the second test does to
    // get no records. The fallback maps are set before any reloadAll, so the page has a record to
    // show when the source yields none.
    std::unique_ptr<PelmVersionLogsViewState> makeState(
        PelmVersionLogsViewState::ReleaseSource releases = {}) {
        auto state = std::make_unique<PelmVersionLogsViewState>(
            PelmVersionLogsViewState::Services{logger_, nullptr, std::move(releases), {}});
        state->setAppName(QStringLiteral("Dovrel"));
        state->setFallbackReleaseMaps(StudioVersionInfo().fallbackReleases());
        return state;
    }

    test_support::TemporaryDirectory folder_;
    // Declared after folder_ because members are built in declaration order, so the folder exists
    // when its path is used here. The last argument discards every logged message.
    std::shared_ptr<pelm::PelmAppLogger> logger_ = std::make_shared<pelm::PelmAppLogger>(
        "Dovrel", folder_.path() / "logs", 1 << 20, 1, pelm::PelmAppLogger::VersionProvider(),
        [](pelm::PelmLogLevel, const std::string&, const std::string&, const std::string&) {});
};

TEST(StudioReleaseNotes, EveryLineIsARecordOfDovrelUpToTheRunningVersionInBothLanguages) {
    const std::string text = bundledText();
    // Counts newline characters, so a final line without a trailing newline goes uncounted. The
    // assertion below therefore also requires the text to end with one.
    const auto lines = std::count(text.begin(), text.end(), '\n');
    const auto records = pelm::PelmReleaseLogReader::parse(text, std::nullopt);
    // A line the reader cannot decode would silently go missing from the page.
    ASSERT_EQ(static_cast<long>(records.size()), lines);
    // Filtering by app name must keep the whole list, so every record belongs to Dovrel.
    EXPECT_EQ(pelm::PelmReleaseLogReader::parse(text, "Dovrel"), records);

    const StudioVersionInfo running;
    EXPECT_EQ(running.shortVersion(), QStringLiteral("1.0.0"));  // no bundle: the fallbacks
    EXPECT_EQ(running.buildNumber(), QStringLiteral("100"));
    // The first record is the newest and must end exactly at the running version and build, e.g.
    // toVersion "1.0.0" and toBuild 100.
    EXPECT_EQ(records.front().toVersion, running.shortVersion().toStdString());
    EXPECT_EQ(std::to_string(records.front().toBuild), running.buildNumber().toStdString());
    for (const PelmReleaseLogRecord& record : records) {
        SCOPED_TRACE(record.id());
        EXPECT_FALSE(record.summary.empty());
        // A Turkish summary identical to the English one is taken as untranslated.
        EXPECT_NE(record.localizedSummary(PelmLanguage::tr), record.summary);
        EXPECT_EQ(record.localizedDetails(PelmLanguage::tr).size(), record.details.size());
    }
}

TEST_F(StudioVersionPageTest, WithoutABundleThePageReadsTheNotesTheProgramCarries) {
    auto state = makeState();
    state->reloadAll();
    EXPECT_EQ(state->releaseRecords(), pelm::PelmReleaseLogReader::parse(bundledText(), "Dovrel"));
}

TEST_F(StudioVersionPageTest, WithoutNotesThePageShowsTheFirstReleaseRecordWhole) {
    auto state = makeState([](const std::string&) { return std::vector<PelmReleaseLogRecord>(); });
    state->reloadAll();
    // An empty source makes the page fall back to exactly one record, StudioVersionInfo's fallback
    // release; the row fields below are the form the page gives it.
    ASSERT_EQ(state->releaseRecords(), std::vector{StudioVersionInfo::fallbackRelease()});
    const QVariantMap row = state->releases().front().toMap();
    EXPECT_EQ(row["version"].toString(), QStringLiteral("v1.0.0"));
    EXPECT_EQ(row["build"].toString(), QStringLiteral("Build 100 \u00B7 initial/Added"));
    EXPECT_EQ(row["date"].toString(), QStringLiteral("2026-11-22"));
    EXPECT_EQ(row["details"].toStringList().size(), 3);
}

}  // namespace
