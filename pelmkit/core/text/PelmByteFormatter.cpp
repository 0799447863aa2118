/*
 * Produces display texts and file digests. The formatting functions pick a decimal unit by
 * thresholds and print through fixed, which ignores the locale. The checksum functions open the
 * file with OpenFile, which reads fully and retries interrupted reads. They feed the bytes to
 * Sha256, a wrapper around an OpenSSL EVP digest context that hexDigest finalizes once.
 * positiveCount checks counts before any file is touched, and buffers are capped at
 * kLargestBuffer.
 */
#include "pelmkit/core/text/PelmByteFormatter.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <system_error>
#include <vector>

namespace pelm {
namespace {

// "%.<precision>f" without the locale: to_chars rounds the exact binary value just as printf
// does, but never writes a decimal comma.
std::string fixed(double value, int precision) {
    std::array<char, 64> buffer{};
    const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                      std::chars_format::fixed, precision);
    if (result.ec != std::errc()) {
        // A value whose fixed form does not fit in 64 characters gives "0".
        return "0";
    }
    return std::string(buffer.data(), result.ptr);
}

std::string withUnit(double value, int precision, std::string_view unit) {
    std::string text = fixed(value, precision);
    text.push_back(' ');
    text.append(unit);
    return text;
}

std::string twoDigits(std::int64_t value) {
    std::string text = std::to_string(value);
    // Pads only up to two digits: 5 gives "05" and 123 stays "123".
    return text.size() < 2 ? "0" + text : text;
}

// Rounds half away from zero into the 64-bit range; NaN gives 0.
std::int64_t roundedSeconds(double seconds) {
    if (std::isnan(seconds)) {
        return 0;
    }
    const double rounded = std::round(seconds);
    // 2^63 is exactly representable; anything at or beyond it does not fit.
    constexpr double limit = 9223372036854775808.0;
    // Example: 1e19 rounds to itself, which is at least 2^63, so the maximum is returned; -2^63
    // itself fits and is converted.
    if (rounded >= limit) {
        return std::numeric_limits<std::int64_t>::max();
    }
    if (rounded < -limit) {
        return std::numeric_limits<std::int64_t>::min();
    }
    return static_cast<std::int64_t>(rounded);
}

bool isFormulaLead(std::string_view grapheme) {
    return grapheme == "=" || grapheme == "+" || grapheme == "-" || grapheme == "@" ||
           grapheme == "\t" || grapheme == "\r";
}

// --- checksums ---

[[noreturn]] void throwFileError(const char* what, const std::filesystem::path& file) {
    throw std::filesystem::filesystem_error(what, file,
                                            std::error_code(errno, std::generic_category()));
}

class OpenFile {
  public:
    explicit OpenFile(const std::filesystem::path& file) : path_(file) {
        // O_CLOEXEC keeps the descriptor from passing into programs started by exec.
        descriptor_ = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor_ < 0) {
            throwFileError("cannot open file", file);
        }
    }
    ~OpenFile() { ::close(descriptor_); }  // a failing close changes nothing that was read
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    // Up to `count` bytes; fewer only at the end of the file.
    std::size_t read(unsigned char* buffer, std::size_t count) {
        std::size_t total = 0;
        while (total < count) {
            const ssize_t got = ::read(descriptor_, buffer + total, count - total);
            if (got < 0) {
                // A signal interrupted the read before any data arrived; retrying keeps the loop
                // from reporting a false end or error.
                if (errno == EINTR) {
                    continue;
                }
                throwFileError("cannot read file", path_);
            }
            // Zero bytes means end of file, and the caller then sees a short count.
            if (got == 0) {
                break;
            }
            total += static_cast<std::size_t>(got);
        }
        return total;
    }

    void seek(std::int64_t offset) {
        if (::lseek(descriptor_, static_cast<off_t>(offset), SEEK_SET) < 0) {
            throwFileError("cannot position in file", path_);
        }
    }

  private:
    std::filesystem::path path_;
    int descriptor_ = -1;
};

class Sha256 {
  public:
    Sha256() : context_(EVP_MD_CTX_new()) {
        // Both allocation and initialization failures throw, so a constructed Sha256 always has a
        // ready context.
        if (!context_ || EVP_DigestInit_ex(context_.get(), EVP_sha256(), nullptr) != 1) {
            throw std::runtime_error("SHA-256 is not available");
        }
    }
    void update(const unsigned char* bytes, std::size_t count) {
        if (count > 0) {
            EVP_DigestUpdate(context_.get(), bytes, count);
        }
    }
    std::string hexDigest() {
        std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
        unsigned int length = 0;
        EVP_DigestFinal_ex(context_.get(), digest.data(), &length);
        static constexpr char kHex[] = "0123456789abcdef";
        std::string text;
        text.reserve(std::size_t{length} * 2);
        for (unsigned int i = 0; i < length; ++i) {
            // Each byte gives its high nibble and then its low one: 0xA7 becomes "a7".
            text.push_back(kHex[digest[i] >> 4]);
            text.push_back(kHex[digest[i] & 0x0F]);
        }
        return text;
    }

  private:
    struct Free {
        void operator()(EVP_MD_CTX* context) const { EVP_MD_CTX_free(context); }
    };
    std::unique_ptr<EVP_MD_CTX, Free> context_;
};

// Reading in smaller pieces than asked changes no digest, so a huge count costs no huge buffer.
constexpr std::size_t kLargestBuffer = std::size_t{8} << 20;

std::size_t positiveCount(std::int64_t count, const char* name) {
    if (count <= 0) {
        throw std::invalid_argument(std::string(name) + " must be positive");
    }
    return static_cast<std::size_t>(count);
}

}  // namespace

namespace PelmByteFormatter {

std::string format(std::int64_t bytes) {
    // Negative sizes print as "0 B"; 999 is the last size shown in bytes.
    if (bytes <= 999) {
        return std::to_string(bytes < 0 ? 0 : bytes) + " B";
    }
    const auto value = static_cast<double>(bytes);
    if (bytes <= 999'999) {
        return withUnit(value / 1e3, 1, "KB");
    }
    if (bytes <= 999'999'999) {
        // Example: 1234567 bytes is 1.234567 MB, printed as "1.2 MB"; GB and TB use two decimals
        // instead.
        return withUnit(value / 1e6, 1, "MB");
    }
    if (bytes <= 999'999'999'999) {
        return withUnit(value / 1e9, 2, "GB");
    }
    return withUnit(value / 1e12, 2, "TB");
}

std::string formatRate(double bytesPerSecond) {
    // NaN and negative rates are shown as 0 B/s.
    const double rate = std::isnan(bytesPerSecond) || bytesPerSecond < 0 ? 0.0 : bytesPerSecond;
    if (rate < 1e3) {
        // Below 1000 the rate is rounded half away from zero: 512.5 gives "513 B/s".
        return std::to_string(static_cast<std::int64_t>(std::round(rate))) + " B/s";
    }
    if (rate < 1e6) {
        return withUnit(rate / 1e3, 1, "KB/s");
    }
    if (rate < 1e9) {
        return withUnit(rate / 1e6, 1, "MB/s");
    }
    return withUnit(rate / 1e9, 2, "GB/s");
}

std::string formatDuration(double seconds) {
    const std::int64_t rounded = roundedSeconds(seconds);
    const std::int64_t total = rounded < 0 ? 0 : rounded;
    const std::int64_t hours = total / 3600;
    const std::int64_t minutes = (total % 3600) / 60;
    const std::int64_t secs = total % 60;
    // The hour field appears only from one hour on: 59.5 s rounds to 60 and gives "01:00", while
    // 3725 s gives "1:02:05".
    if (rounded < 3600) {
        return twoDigits(minutes) + ":" + twoDigits(secs);
    }
    return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + twoDigits(secs);
}

double savingsPercent(std::int64_t original, std::int64_t optimized) {
    // With no baseline there is no saving, so a zero or negative original gives 0 instead of
    // dividing by it.
    if (original <= 0) {
        return 0;
    }
    std::int64_t difference = 0;
    // The exact difference when it fits; beyond that the doubles of both sizes, which is as
    // close as a double result can get.
    const double saved = __builtin_sub_overflow(original, optimized, &difference)
                             ? static_cast<double>(original) - static_cast<double>(optimized)
                             : static_cast<double>(difference);
    // Example: 200 shrinking to 150 gives 50 / 200 * 100 = 25; a larger optimized size gives a
    // negative percent.
    return saved / static_cast<double>(original) * 100.0;
}

std::string csvSafeField(std::string_view text) {
    std::string field = "\"";
    // Only the first grapheme is checked, so "=1" gets an apostrophe after the opening quote while
    // "a=1" does not.
    if (!text.empty() && isFormulaLead(unicode::firstGrapheme(text))) {
        field.push_back('\'');
    }
    for (const char c : text) {
        // Embedded quotes are doubled as CSV requires: a"b becomes "a""b".
        if (c == '"') {
            field.push_back('"');
        }
        field.push_back(c);
    }
    field.push_back('"');
    return field;
}

}  // namespace PelmByteFormatter

namespace PelmChecksum {

std::string sha256(const std::filesystem::path& file, std::int64_t chunkSize) {
    const std::size_t chunk = positiveCount(chunkSize, "chunkSize");
    OpenFile input(file);
    Sha256 digest;
    // A chunk size of 100 gives a 100-byte buffer; a chunk size of 1 GB is cut to 8 MiB.
    std::vector<unsigned char> buffer(std::min(chunk, kLargestBuffer));
    while (true) {
        const std::size_t got = input.read(buffer.data(), buffer.size());
        // Only a zero read ends the loop, since OpenFile::read returns a short count solely at end
        // of file.
        if (got == 0) {
            break;
        }
        digest.update(buffer.data(), got);
    }
    return digest.hexDigest();
}

std::string partialFingerprint(const std::filesystem::path& file, std::int64_t sampleBytes) {
    const std::size_t sample = positiveCount(sampleBytes, "sampleBytes");
    struct stat attributes {};
    if (::stat(file.c_str(), &attributes) != 0) {
        throwFileError("cannot examine file", file);
    }
    const auto size = static_cast<std::int64_t>(attributes.st_size);
    OpenFile input(file);
    Sha256 digest;
    std::array<unsigned char, 8> sizeBytes{};
    for (std::size_t i = 0; i < sizeBytes.size(); ++i) {
        // These are the little-endian bytes of the size: 258 gives 02 01 followed by six zero
        // bytes.
        sizeBytes[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(size) >> (8 * i));
    }
    digest.update(sizeBytes.data(), sizeBytes.size());
    std::vector<unsigned char> buffer;
    const auto feedSample = [&] {
        // A sample is read in bounded pieces; the bytes fed are the same as in one read.
        std::size_t remaining = sample;
        while (remaining > 0) {
            buffer.resize(std::min(remaining, kLargestBuffer));
            const std::size_t got = input.read(buffer.data(), buffer.size());
            digest.update(buffer.data(), got);
            // A short read means the file ended, so the rest of the sample is not sought.
            if (got < buffer.size()) {
                break;
            }
            remaining -= got;
        }
    };
    feedSample();
    // Example: a 150-byte file with a 100-byte sample feeds bytes 0-99, then seeks to 50 and feeds
    // bytes 50-149, so the two samples overlap; a 100-byte file is fed only once.
    if (sampleBytes < size) {
        input.seek(size - sampleBytes);
        feedSample();
    }
    return digest.hexDigest();
}

}  // namespace PelmChecksum

}  // namespace pelm
