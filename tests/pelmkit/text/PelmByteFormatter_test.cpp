#include "pelmkit/core/text/PelmByteFormatter.h"

#include "tests/support/CommaLocale.h"
#include "tests/support/IsolatedHomeEnvironment.h"
#include "tests/support/TemporaryDirectory.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using test_support::CommaLocale;
using test_support::TemporaryDirectory;
using test_support::writeFile;

void expectFormattedTexts() {
    struct SizeCase {
        std::int64_t bytes;
        const char* text;
    };
    const SizeCase sizes[] = {
        {0, "0 B"},
        {-5, "0 B"},
        {std::numeric_limits<std::int64_t>::min(), "0 B"},
        {999, "999 B"},
        {1000, "1.0 KB"},
        {1500, "1.5 KB"},
        {999999, "1000.0 KB"},
        {1000000, "1.0 MB"},
        {1250000, "1.2 MB"},  // 1.25 rounds to even, as printf does
        {2500000000, "2.50 GB"},
        {999999999999, "1000.00 GB"},
        {1000000000000, "1.00 TB"},
        {std::numeric_limits<std::int64_t>::max(), "9223372.04 TB"},
    };
    for (const SizeCase& c : sizes) {
        EXPECT_EQ(PelmByteFormatter::format(c.bytes), c.text) << c.bytes;
    }

    struct RateCase {
        double rate;
        const char* text;
    };
    const RateCase rates[] = {
        {-1, "0 B/s"},
        {std::nan(""), "0 B/s"},
        {0, "0 B/s"},
        {0.5, "1 B/s"},
        {999.4, "999 B/s"},
        {999.5, "1000 B/s"},
        {1000, "1.0 KB/s"},
        {1500000, "1.5 MB/s"},
        {2500000000, "2.50 GB/s"},
        {std::numeric_limits<double>::infinity(), "inf GB/s"},
    };
    for (const RateCase& c : rates) {
        EXPECT_EQ(PelmByteFormatter::formatRate(c.rate), c.text) << c.rate;
    }

    struct DurationCase {
        double seconds;
        const char* text;
    };
    const DurationCase durations[] = {
        {0, "00:00"},
        {59.5, "01:00"},
        {3599.4, "59:59"},
        {3599.5, "1:00:00"},
        {25 * 3600 + 61, "25:01:01"},
        {-10, "00:00"},
        {std::nan(""), "00:00"},
        {-std::numeric_limits<double>::infinity(), "00:00"},
        {std::numeric_limits<double>::infinity(), "2562047788015215:30:07"},
        {1e300, "2562047788015215:30:07"},
    };
    for (const DurationCase& c : durations) {
        EXPECT_EQ(PelmByteFormatter::formatDuration(c.seconds), c.text) << c.seconds;
    }
}

TEST(PelmByteFormatter, Texts) {
    expectFormattedTexts();
}

TEST(PelmByteFormatter, TextsIgnoreTheProcessLocale) {
    const CommaLocale locale;
    if (!locale.active()) {
        GTEST_SKIP() << "no comma-decimal locale can be made here";
    }
    expectFormattedTexts();
}

TEST(PelmByteFormatter, SavingsPercent) {
    EXPECT_DOUBLE_EQ(PelmByteFormatter::savingsPercent(1000, 250), 75.0);
    EXPECT_DOUBLE_EQ(PelmByteFormatter::savingsPercent(100, 150), -50.0);
    EXPECT_DOUBLE_EQ(PelmByteFormatter::savingsPercent(0, 5), 0.0);
    EXPECT_DOUBLE_EQ(PelmByteFormatter::savingsPercent(-10, -5), 0.0);
    // The difference does not fit in 64 bits; the result is still the nearest double.
    EXPECT_DOUBLE_EQ(PelmByteFormatter::savingsPercent(std::numeric_limits<std::int64_t>::max(),
                                                       std::numeric_limits<std::int64_t>::min()),
                     200.0);
}

TEST(PelmByteFormatter, CsvSafeField) {
    struct Case {
        std::string text;
        std::string field;
    };
    const Case cases[] = {
        {"plain", "\"plain\""},
        {"", "\"\""},
        {"=SUM(A1)", "\"'=SUM(A1)\""},
        {"+1", "\"'+1\""},
        {"-1", "\"'-1\""},
        {"@cmd", "\"'@cmd\""},
        {"\tx", "\"'\tx\""},
        {"\rx", "\"'\rx\""},
        {"\r\nx", "\"\r\nx\""},  // CR LF is one character, and not a dangerous one
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"=\"", "\"'=\"\"\""},
        {"a=b", "\"a=b\""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PelmByteFormatter::csvSafeField(c.text), c.field) << c.text;
    }
}

class PelmChecksumTest : public ::testing::Test {
  protected:
    fs::path file(const std::string& name, const std::string& bytes) {
        const fs::path path = folder_.path() / name;
        writeFile(path, bytes);
        return path;
    }
    TemporaryDirectory folder_;
};

TEST_F(PelmChecksumTest, Sha256MatchesKnownDigestsAtAnyChunkSize) {
    struct Case {
        std::string content;
        const char* digest;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const Case& c : cases) {
        const fs::path path = file("content", c.content);
        for (const std::int64_t chunk :
             {std::int64_t{1}, std::int64_t{7}, std::int64_t{64}, std::int64_t{65536},
              std::int64_t{1} << 20, std::int64_t{1} << 40}) {
            if (chunk == 1 && c.content.size() > 100000) {
                continue;
            }
            EXPECT_EQ(PelmChecksum::sha256(path, chunk), c.digest)
                << c.content.size() << " bytes, chunk " << chunk;
        }
    }
}

TEST_F(PelmChecksumTest, PartialFingerprintHashesSizeHeadAndTail) {
    std::string content;
    for (int i = 0; i < 10000; ++i) {
        content.push_back(static_cast<char>(i * 31 % 251));
    }
    const auto littleEndian = [](std::uint64_t size) {
        std::string bytes;
        for (int i = 0; i < 8; ++i) {
            bytes.push_back(static_cast<char>(size >> (8 * i)));
        }
        return bytes;
    };
    struct Case {
        std::size_t size;
        std::int64_t sample;
        std::string hashed;  // what the fingerprint must be the SHA-256 of
    };
    const Case cases[] = {
        {10, 4096, littleEndian(10) + content.substr(0, 10)},
        {0, 4096, littleEndian(0)},
        {10000, 4096, littleEndian(10000) + content.substr(0, 4096) + content.substr(5904)},
        {6000, 4096, littleEndian(6000) + content.substr(0, 4096) + content.substr(1904, 4096)},
        {4096, 4096, littleEndian(4096) + content.substr(0, 4096)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const fs::path subject = file("subject", content.substr(0, c.size));
        const fs::path expected = file("expected", c.hashed);
        EXPECT_EQ(PelmChecksum::partialFingerprint(subject, c.sample),
                  PelmChecksum::sha256(expected, 4096));
    }
}

TEST_F(PelmChecksumTest, FingerprintIsBlindToTheMiddleOnly) {
    std::string content(20000, 'x');
    const std::string base = PelmChecksum::partialFingerprint(file("a", content), 4096);
    content[10000] = 'y';
    EXPECT_EQ(PelmChecksum::partialFingerprint(file("b", content), 4096), base);
    content[19999] = 'y';
    EXPECT_NE(PelmChecksum::partialFingerprint(file("c", content), 4096), base);
    EXPECT_NE(PelmChecksum::partialFingerprint(file("d", content + "x"), 4096), base);
}

TEST_F(PelmChecksumTest, FailuresAreThrown) {
    const fs::path missing = folder_.path() / "missing";
    EXPECT_THROW(PelmChecksum::sha256(missing, 4096), fs::filesystem_error);
    EXPECT_THROW(PelmChecksum::partialFingerprint(missing, 4096), fs::filesystem_error);
    EXPECT_THROW(PelmChecksum::sha256(folder_.path(), 4096), fs::filesystem_error);
    const fs::path present = file("present", "data");
    EXPECT_THROW(PelmChecksum::sha256(present, 0), std::invalid_argument);
    EXPECT_THROW(PelmChecksum::partialFingerprint(present, -1), std::invalid_argument);
}

}  // namespace
}  // namespace pelm
