#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace pelm {

// Short display texts for sizes, rates and durations. Units are decimal (1 KB = 1000 bytes) and
// the decimal separator is always a full stop, whatever the process locale says.
namespace PelmByteFormatter {

std::string format(std::int64_t bytes);
std::string formatRate(double bytesPerSecond);
// Not-a-number counts as 0 and durations beyond the 64-bit range as the largest one.
std::string formatDuration(double seconds);
double savingsPercent(std::int64_t original, std::int64_t optimized);
// Always quoted; a leading character that spreadsheets read as a formula gets an apostrophe.
std::string csvSafeField(std::string_view text);

}  // namespace PelmByteFormatter

// File digests as 64 lower-case hexadecimal digits. Both throw std::filesystem::filesystem_error
// for a file that cannot be examined, opened, read or positioned, and std::invalid_argument for
// a count that is not positive.
namespace PelmChecksum {

std::string sha256(const std::filesystem::path& file, std::int64_t chunkSize);
// SHA-256 of the size (8 bytes, least significant first), the first `sampleBytes` bytes and,
// for a larger file, the last `sampleBytes` bytes: cheap, and blind to changes in the middle.
std::string partialFingerprint(const std::filesystem::path& file, std::int64_t sampleBytes);

}  // namespace PelmChecksum

}  // namespace pelm
