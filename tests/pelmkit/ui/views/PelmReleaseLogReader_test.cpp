/*
 * Checks the JSON-lines release log. Reader::load reads a file one line at a time and keeps only
 * well-formed object lines whose app matches the requested name in any letter case. It returns the
 * kept records from the last line of the file to the first. loadBundled reads the same file from
 * an application bundle's resources. The fixture writes each test's text into its own temporary
 * folder and reduces results to toVersion strings, so each expectation is a plain ordered list.
 * The record tests cover the defaults, the language fallback of summary and details, the id, the
 * short date and a JSON round trip.
 */
#include "pelmkit/ui/views/PelmReleaseLogReader.h"

#include "tests/support/TemporaryDirectory.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using pelm::PelmLanguage;
using pelm::PelmReleaseLogRecord;
namespace Reader = pelm::PelmReleaseLogReader;

class PelmReleaseLogReaderTest : public ::testing::Test {
  protected:
    // Binary mode writes every byte unchanged, including the raw non-text bytes and bare newlines.
    // Each call writes the same file name, so a test reads only what it wrote last.
    std::filesystem::path write(const std::string& text) {
        const auto file = folder_.path() / "release-log.jsonl";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
    // Keeps the returned order, so one comparison checks both which lines survived and how they
    // were ordered.
    static std::vector<std::string> versions(const std::vector<PelmReleaseLogRecord>& records) {
        std::vector<std::string> out;
        for (const auto& record : records) {
            out.push_back(record.toVersion);
        }
        return out;
    }
    // gtest builds a new fixture for every test, so each test gets a folder of its own.
    test_support::TemporaryDirectory folder_;
};

TEST_F(PelmReleaseLogReaderTest, NewestFirstAndBadLinesSkippedOneByOne) {
    // Nine lines and only three survive. The empty line, the whitespace-only line, the array, the
    // truncated object, the line led by raw bytes and the record whose toBuild is a string each
    // drop only their own line. The valid lines around them still load.
    const auto file = write(R"({"app":"Dovrel","toVersion":"1.0.0"})"
                            "\n\n   \n[1,2]\n{\"app\":\"Dovrel\",\n"
                            R"({"app":"dovrel","toVersion":"1.1.0"})"
                            "\n\xff\xfe{}\n"
                            R"({"app":"Dovrel","toBuild":"7"})"
                            "\n"
                            R"({"app":"DOVREL","toVersion":"1.2.0","toBuild":null})"
                            "\n");
    const auto records = Reader::load(file, std::string("Dovrel"));
    EXPECT_EQ(versions(records), (std::vector<std::string>{"1.2.0", "1.1.0", "1.0.0"}));
    // The first record is 1.2.0, whose toBuild is null. A null is read as absent, so the record is
    // kept with the default build 100 rather than dropped.
    EXPECT_EQ(records.front().toBuild, 100);
}

TEST_F(PelmReleaseLogReaderTest, FilterByApplication) {
    const auto file = write(
        "{}\n"
        R"({"app":"Zarnik","toVersion":"2.0.0"})"
        "\n"
        R"({"app":"Dovrel","toVersion":"1.0.0"})"
        "\n");
    struct Case {
        std::optional<std::string> app;
        std::vector<std::string> expected;
    };
    // The empty object takes the default toVersion 1.0.0 and has no app. Unfiltered, it comes
    // last, the reverse of its first place in the file. It is the only record that matches the
    // empty name. A name that no line carries gives an empty list.
    const Case cases[] = {
        {std::nullopt, {"1.0.0", "2.0.0", "1.0.0"}},
        {std::string("dOVREL"), {"1.0.0"}},
        {std::string(""), {"1.0.0"}},  // only the record without an application
        {std::string("Ardesk"), {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(versions(Reader::load(file, c.app)), c.expected) << c.app.value_or("<none>");
    }
}

TEST_F(PelmReleaseLogReaderTest, EmptyObjectTakesTheDefaults) {
    const auto records = Reader::load(write("{}\n"), std::nullopt);
    // An object with no fields must load as a record equal to a default-constructed one. The lines
    // after this pin those defaults, so a changed default fails here.
    ASSERT_EQ(records.size(), 1U);
    const PelmReleaseLogRecord expected{};
    EXPECT_EQ(records.front(), expected);
    EXPECT_EQ(expected.fromVersion, "0.0.0");
    EXPECT_EQ(expected.toBuild, 100);
    EXPECT_EQ(expected.bumpKind, "patch");
    EXPECT_EQ(expected.section, "Changed");
}

TEST_F(PelmReleaseLogReaderTest, MissingFileAndMissingResourceGiveNothing) {
    // A missing file, a bundle path without a Resources log and a default-constructed bundle each
    // give an empty list rather than an error.
    EXPECT_TRUE(Reader::load(folder_.path() / "absent.jsonl", std::nullopt).empty());
    EXPECT_TRUE(
        Reader::loadBundled(std::nullopt, pelm::PelmBundle(folder_.path() / "X.app")).empty());
    EXPECT_TRUE(Reader::loadBundled(std::nullopt, pelm::PelmBundle()).empty());
}

TEST_F(PelmReleaseLogReaderTest, BundledResourceIsRead) {
    // loadBundled finds the log at Contents/Resources/release-log.jsonl under the bundle path, the
    // macOS bundle layout.
    const auto resources = folder_.path() / "Dovrel.app" / "Contents" / "Resources";
    std::filesystem::create_directories(resources);
    std::ofstream(resources / "release-log.jsonl") << R"({"app":"Dovrel","toVersion":"1.0.0"})"
                                                   << "\n";
    EXPECT_EQ(versions(Reader::loadBundled(std::string("Dovrel"),
                                           pelm::PelmBundle(folder_.path() / "Dovrel.app"))),
              (std::vector<std::string>{"1.0.0"}));
}

TEST(PelmReleaseLogRecord, LocalizedTextsFallBackInOrder) {
    PelmReleaseLogRecord record;
    record.summary = "base";
    record.summaryI18n = {{"pt-BR", "brasil"}, {"en", "english"}, {"de", ""}, {"fr", " "}};
    record.details = {"base line"};
    record.detailsI18n = {{"zh-Hant", {}}, {"zh-Hans", {"a", "b"}}};
    struct Case {
        PelmLanguage language;
        std::string summary;
        std::vector<std::string> details;
    };
    // A Portugal request falls back to the Brazilian entry. An empty summary is passed over to
    // English, and an empty details list is passed over to the Simplified Chinese list. Details
    // with no usable translation use the base lines.
    const Case cases[] = {
        {PelmLanguage::ptPT, "brasil", {"base line"}},
        {PelmLanguage::ptBR, "brasil", {"base line"}},
        {PelmLanguage::de, "english", {"base line"}},  // an empty translation is passed over
        {PelmLanguage::fr, " ", {"base line"}},        // a blank one is used
        {PelmLanguage::zhHant, "english", {"a", "b"}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(record.localizedSummary(c.language), c.summary) << c.language.rawValue();
        EXPECT_EQ(record.localizedDetails(c.language), c.details) << c.language.rawValue();
    }
    PelmReleaseLogRecord onlyPortugal;
    onlyPortugal.summary = "base";
    onlyPortugal.summaryI18n = {{"pt-PT", "portugal"}};
    // The fallback runs one way only: a Brazilian request ignores a Portugal-only entry and takes
    // the base summary.
    EXPECT_EQ(onlyPortugal.localizedSummary(PelmLanguage::ptBR), "base");
}

TEST(PelmReleaseLogRecord, IdentityShortDateAndEncoding) {
    PelmReleaseLogRecord record;
    record.timestamp = "2026-11-22T00:00:00Z";
    record.app = "Dovrel";
    // id joins the timestamp, app, toVersion and toBuild with hyphens. With the defaults here,
    // those last two are 1.0.0 and 100.
    EXPECT_EQ(record.id(), "2026-11-22T00:00:00Z-Dovrel-1.0.0-100");
    EXPECT_EQ(record.shortDate(), "2026-11-22");
    // shortDate keeps only the leading date part. A timestamp shorter than that comes back whole
    // instead of failing.
    record.timestamp = "2026-";
    EXPECT_EQ(record.shortDate(), "2026-");
    const nlohmann::json encoded = record.toJSON();
    // The encoder writes 13 keys even for a mostly default record. Decoding that dump must give
    // back an equal record.
    EXPECT_EQ(encoded.size(), 13U);
    EXPECT_EQ(PelmReleaseLogRecord::fromJSONLine(encoded.dump()), record);
    // A line nested far too deep is a line that does not read, not a crash.
    std::string deep = encoded.dump();
    // rfind('}') finds the top-level object's closing brace, so the extra member with 100000
    // nested arrays lands inside that object.
    deep.insert(deep.rfind('}'),
                R"(,"extra":)" + std::string(100000, '[') + std::string(100000, ']'));
    EXPECT_EQ(PelmReleaseLogRecord::fromJSONLine(deep), std::nullopt);
}

}  // namespace
