/*
 * Checks the version-and-logs page state. The state joins an app logger, a clipboard and two
 * injected callbacks: one returns an application's bundled release records, and one reveals a
 * path. reloadAll reads release records and log entries. Releases come from the bundle when it has
 * any for the app, otherwise from the host's fallback records. Entries are held newest first,
 * filtered by a minimum level and capped. Copying writes plain text, oldest first. The fixture
 * builds a real logger in a temporary folder and a clipboard that only records what it gets.
 */
#include "pelmkit/ui/views/PelmVersionLogsViewState.h"

#include "tests/pelmkit/ui/qml/QuickTestApplication.h"
#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <memory>
#include <string>
#include <vector>

namespace {

using pelm::PelmAppLogger;
using pelm::PelmLogLevel;
using pelm::PelmReleaseLogRecord;
using pelm::PelmVersionLogsViewState;

class RecordingClipboard : public pelm::PelmClipboard {
  public:
    void setPlainText(const QString& text) override { texts.append(text); }
    // The log holds nothing secret: a concealed copy would be a fault of its own.
    void setConcealedText(const QString& text) override { concealed.append(text); }
    QByteArray imagePNG() override { return {}; }
    QStringList texts;
    QStringList concealed;
};

// The two identical detail lines check that details are kept as given rather than merged.
PelmReleaseLogRecord record(const std::string& app, const std::string& version) {
    PelmReleaseLogRecord r;
    r.app = app;
    r.toVersion = version;
    r.timestamp = "2026-11-22T00:00:00Z";
    r.summary = "Summary " + version;
    r.summaryI18n = {{"tr", "Özet " + version}};
    r.details = {"one", "one"};
    return r;
}

class PelmVersionLogsViewStateTest : public test_support::QuickTest {
  protected:
    // A real logger writing under logs in the temporary folder. Its version callback reports 1.0.0
    // build 100, and its last callback ignores every event.
    PelmVersionLogsViewStateTest()
        : logger_(std::make_shared<PelmAppLogger>(
              "Dovrel", folder_.path() / "logs", 1 << 20, 2,
              [] {
                  return pelm::PelmAppVersion{"1.0.0", "100"};
              },
              [](PelmLogLevel, const std::string&, const std::string&, const std::string&) {})),
          clipboard_(std::make_shared<RecordingClipboard>()) {}

    std::unique_ptr<PelmVersionLogsViewState> makeState() {
        // The bundled callback filters bundled_ by exact app name each time it is called, so
        // bundled_ only has to be set before reloadAll. The reveal callback records each target
        // and its select flag.
        auto state = std::make_unique<PelmVersionLogsViewState>(PelmVersionLogsViewState::Services{
            logger_, clipboard_,
            [this](const std::string& app) {
                std::vector<PelmReleaseLogRecord> kept;
                for (const auto& r : bundled_) {
                    if (r.app == app) {
                        kept.push_back(r);
                    }
                }
                return kept;
            },
            [this](const std::filesystem::path& target, bool select) {
                revealed_.emplace_back(target, select);
            }});
        state->setAppName(QStringLiteral("Dovrel"));
        return state;
    }
    void logMixed(int each) {
        // Each round logs debug, info, warn and error in that order, so the newest entry is always
        // an error.
        for (int i = 0; i < each; ++i) {
            logger_->debug("d" + std::to_string(i), "engine");
            logger_->info("i" + std::to_string(i), "engine");
            logger_->warn("w" + std::to_string(i), "engine");
            logger_->error("e" + std::to_string(i), "engine");
        }
    }

    // Declared before logger_, so the folder exists when the logger's constructor builds its path.
    // Moving it below logger_ would use it before it is constructed.
    test_support::TemporaryDirectory folder_;
    std::vector<std::pair<std::filesystem::path, bool>> revealed_;
    std::shared_ptr<PelmAppLogger> logger_;
    std::shared_ptr<RecordingClipboard> clipboard_;
    std::vector<PelmReleaseLogRecord> bundled_;
};

TEST_F(PelmVersionLogsViewStateTest, StartsEmptyOnAllAndReloadReadsBoth) {
    bundled_ = {record("Dovrel", "1.1.0"), record("Zarnik", "9.0.0")};
    logMixed(1);
    auto state = makeState();
    // Nothing is read on construction: level 0 is selected and entries stay empty until reloadAll.
    EXPECT_EQ(state->selectedMinLevel(), 0);
    EXPECT_TRUE(state->entries().isEmpty());
    EXPECT_FALSE(state->copiedToast());
    state->setFallbackReleases({record("Dovrel", "0.9.0")});
    // The bundle holds a record for this app, so the fallback 0.9.0 is ignored. All four entries
    // show, debug included, at level 0. The last logged error comes first. The file name is the
    // app name in lower case with .log.
    state->reloadAll();
    ASSERT_EQ(state->releaseRecords().size(), 1U);
    EXPECT_EQ(state->releaseRecords().front().toVersion, "1.1.0");
    EXPECT_EQ(state->entryRecords().size(), 4U);
    EXPECT_EQ(state->entryRecords().front().message, "e0");  // newest first
    EXPECT_EQ(state->logFileName(), QStringLiteral("dovrel.log"));
}

TEST_F(PelmVersionLogsViewStateTest, FallbackOnlyWhenTheBundleHasNoneOfTheApplication) {
    bundled_ = {record("Zarnik", "9.0.0")};
    auto state = makeState();
    // The bundle has records only for another app, so the fallback is used. An empty fallback then
    // leaves the list empty.
    state->setFallbackReleases({record("Dovrel", "0.9.0")});
    state->reloadAll();
    ASSERT_EQ(state->releaseRecords().size(), 1U);
    EXPECT_EQ(state->releaseRecords().front().toVersion, "0.9.0");
    state->setFallbackReleases({});
    state->reloadAll();
    EXPECT_TRUE(state->releaseRecords().empty());
}

TEST_F(PelmVersionLogsViewStateTest, FallbackRecordsFromTheHostsMaps) {
    auto state = makeState();
    // Each map becomes a record. The map whose toBuild is not a number is dropped, leaving one.
    state->setFallbackReleaseMaps(QVariantList{
        QVariantMap{{"timestamp", "2026-11-22T00:00:00Z"},
                    {"app", "Dovrel"},
                    {"toVersion", "1.0.0"},
                    {"bumpKind", "initial"},
                    {"section", "Added"}},
        QVariantMap{{"toBuild", "not a number"}},
    });
    state->reloadAll();
    ASSERT_EQ(state->releaseRecords().size(), 1U);
    EXPECT_EQ(state->releaseRecords().front().bumpKind, "initial");
}

TEST_F(PelmVersionLogsViewStateTest, ReleaseRowsFollowTheLanguageWithoutReloading) {
    bundled_ = {record("Dovrel", "1.1.0")};
    auto state = makeState();
    state->reloadAll();
    QSignalSpy changed(state.get(), &PelmVersionLogsViewState::releasesChanged);
    auto row = state->releases().front().toMap();
    EXPECT_EQ(row["version"].toString(), QStringLiteral("v1.1.0"));
    // The build row joins the default build 100 with bumpKind and section.
    EXPECT_EQ(row["build"].toString(), QString::fromUtf8("Build 100 \u00B7 patch/Changed"));
    EXPECT_EQ(row["date"].toString(), QStringLiteral("2026-11-22"));
    EXPECT_EQ(row["summary"].toString(), QStringLiteral("Summary 1.1.0"));
    EXPECT_EQ(row["details"].toStringList(), (QStringList{"one", "one"}));
    // Changing the language emits releasesChanged once, and the rows are rebuilt from the stored
    // records, so the Turkish summary appears without reloadAll.
    state->setLanguage(QStringLiteral("tr"));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(state->releases().front().toMap()["summary"].toString(),
              QString::fromUtf8("Özet 1.1.0"));
}

TEST_F(PelmVersionLogsViewStateTest, FilterRefreshCopyAndClear) {
    // 150 rounds log 600 entries, and the page holds 120 of them. At warn it still holds 120, all
    // warn or error.
    logMixed(150);
    auto state = makeState();
    state->reloadAll();
    EXPECT_EQ(state->entryRecords().size(), 120U);
    state->setSelectedMinLevel(static_cast<int>(PelmLogLevel::warn));
    ASSERT_EQ(state->entryRecords().size(), 120U);
    for (const auto& entry : state->entryRecords()) {
        EXPECT_GE(entry.level, PelmLogLevel::warn);
    }
    // The copy is plain text only. It spans 250 lines without any info line and ends with the
    // newest error, e149.
    state->copyLogs();
    ASSERT_EQ(clipboard_->texts.size(), 1);
    EXPECT_TRUE(clipboard_->concealed.isEmpty());
    const QStringList lines = clipboard_->texts.front().split('\n', Qt::SkipEmptyParts);
    EXPECT_EQ(lines.size(), 250);
    EXPECT_FALSE(clipboard_->texts.front().contains(QStringLiteral("[INFO]")));
    EXPECT_TRUE(lines.last().endsWith(QStringLiteral("e149")));  // oldest first
    EXPECT_TRUE(state->copiedToast());

    // The list is not live: the new entry shows only after refresh.
    logger_->error("late", "engine");
    EXPECT_NE(state->entryRecords().front().message, "late");
    state->refresh();
    EXPECT_EQ(state->entryRecords().front().message, "late");

    // clearLogs empties the entries but keeps the selected level.
    state->clearLogs();
    EXPECT_TRUE(state->entryRecords().empty());
    EXPECT_TRUE(state->copiedToast());  // "Copied" outlives refresh, filter and clear
    EXPECT_EQ(state->selectedMinLevel(), static_cast<int>(PelmLogLevel::warn));
}

TEST_F(PelmVersionLogsViewStateTest, CopyOfAnEmptyLogStillWritesAndFolderReveals) {
    auto state = makeState();
    // Copying an empty log still writes one empty string and shows the toast.
    state->copyLogs();
    EXPECT_EQ(clipboard_->texts, QStringList{QString()});
    EXPECT_TRUE(state->copiedToast());
    state->revealLogFolder();  // no file yet: the folder, made first, opens
    logger_->info("now there is a file", "app");
    // Once a file exists, the current log file is revealed with select set.
    state->revealLogFolder();
    ASSERT_EQ(revealed_.size(), 2U);
    EXPECT_EQ(revealed_[0], std::make_pair(folder_.path() / "logs", false));
    EXPECT_EQ(revealed_[1], std::make_pair(logger_->currentLogFileURL(), true));
}

TEST(PelmVersionLogsTimeOfDay, TakesTheEightCharactersAfterT) {
    // With a T, up to eight characters after it are taken, fewer if the text ends sooner. With no
    // T the test expects the first eight characters, and an empty timestamp gives an empty string.
    const std::pair<std::string, QString> cases[] = {
        {"2026-03-05T14:07:09.123Z", "14:07:09"},
        {"2026-03-05 14:07", "2026-03-"},
        {"2026-03-05T14", "14"},
        {"", ""},
    };
    for (const auto& [timestamp, expected] : cases) {
        EXPECT_EQ(PelmVersionLogsViewState::timeOfDay(timestamp), expected) << timestamp;
    }
}

}  // namespace
