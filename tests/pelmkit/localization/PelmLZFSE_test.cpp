#include "pelmkit/core/localization/PelmLZFSE.h"

#include "tests/support/IsolatedHomeEnvironment.h"
#include "tests/support/TextFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <filesystem>
#include <string>
#include <vector>

namespace pelm {
namespace {

using Reason = PelmLZFSEError::Reason;
using test_support::readFile;

// Streams made by an independent encoder, beside their originals.
const std::filesystem::path kStreams = std::filesystem::path(DOVREL_TEST_DATA_DIR) / "lzfse";

std::string stream(const std::string& name) {
    return readFile(kStreams / (name + ".lzfse"));
}

std::string original(const std::string& name) {
    return readFile(kStreams / name);
}

std::string le32(std::uint32_t value) {
    std::string bytes(4, '\0');
    for (std::size_t i = 0; i < 4; ++i) {
        bytes[i] = static_cast<char>((value >> (8 * i)) & 0xff);
    }
    return bytes;
}

std::string le16(std::uint16_t value) {
    return le32(value).substr(0, 2);
}

const std::string kEnd = "bvx$";

// Opcode bytes, written out so that no escape runs into the literal text after it.
std::string ops(std::initializer_list<int> bytes) {
    std::string out;
    for (const int byte : bytes) {
        out += static_cast<char>(byte);
    }
    return out;
}

std::string storedBlock(const std::string& raw) {
    return "bvx-" + le32(static_cast<std::uint32_t>(raw.size())) + raw;
}

std::string lzvnBlock(std::uint32_t rawSize, const std::string& payload) {
    return "bvxn" + le32(rawSize) + le32(static_cast<std::uint32_t>(payload.size())) + payload;
}

const std::string kLZVNEnd = ops({0x06, 0, 0, 0, 0, 0, 0, 0});

// An LZVN block of `rawSize` bytes (at least 3) that repeat the byte before it: a 3-byte match
// at distance 1, then long matches at the same distance. Tiny streams, huge output.
std::string repeatingLZVNBlock(std::uint32_t rawSize) {
    std::string payload = ops({0x00, 0x01});  // L=0, M=3, D=1
    std::uint32_t left = rawSize - 3;
    while (left >= 16) {
        const std::uint32_t length = std::min<std::uint32_t>(left, 271);
        payload += ops({0xf0, static_cast<int>(length - 16)});
        left -= length;
    }
    if (left > 0) {
        payload += ops({static_cast<int>(0xf0 | left)});
    }
    return lzvnBlock(rawSize, payload + kLZVNEnd);
}

// The legacy form of a "bvx2" block: the same fields as the C structure lays them out, 772
// bytes with two of trailing padding, followed by the unchanged payload.
std::string asV1Block(const std::string& v2Block, std::size_t* consumed) {
    const PelmLZFSEBlockHeader h = PelmLZFSE::readCompressedBlockHeader(v2Block);
    std::string out = "bvx1" + le32(h.rawSize) + le32(h.literalPayloadSize + h.lmdPayloadSize) +
                      le32(h.literalCount) + le32(h.matchCount) + le32(h.literalPayloadSize) +
                      le32(h.lmdPayloadSize) + le32(static_cast<std::uint32_t>(h.literalBits));
    for (const std::uint16_t state : h.literalStates) {
        out += le16(state);
    }
    out += le32(static_cast<std::uint32_t>(h.lmdBits)) + le16(h.lState) + le16(h.mState) +
           le16(h.dState);
    const auto appendTable = [&out](const auto& table) {
        for (const std::uint16_t value : table) {
            out += le16(value);
        }
    };
    appendTable(h.lFrequencies);
    appendTable(h.mFrequencies);
    appendTable(h.dFrequencies);
    appendTable(h.literalFrequencies);
    out += std::string(2, '\0');
    const std::size_t payloadSize = h.literalPayloadSize + h.lmdPayloadSize;
    *consumed = h.headerSize + payloadSize;
    return out + v2Block.substr(h.headerSize, payloadSize);
}

std::string decodeOrThrow(const std::string& bytes, std::size_t limit) {
    return PelmLZFSE::decode(bytes, limit);
}

Reason failureReason(const std::string& bytes,
                     std::size_t limit = PelmLZFSE::packDecodedSizeLimit) {
    try {
        (void)decodeOrThrow(bytes, limit);
    } catch (const PelmLZFSEError& error) {
        return error.reason();
    }
    ADD_FAILURE() << "decoded although it should not";
    return Reason::malformed;
}

const char* const kFixtures[] = {"tiny.json", "de.json", "ar.json", "de-large.json", "random.bin"};

TEST(PelmLZFSE, DecodesEveryBlockKindOfTheIndependentEncoderByteForByte) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const std::string expected = original(name);
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(PelmLZFSE::decode(stream(name)), expected);
    }
}

TEST(PelmLZFSE, ReadsLegacyHeadersWithUncompressedTables) {
    // Each "bvx2" block rewritten as "bvx1"; the second block of the large pack reaches back
    // into the first block's output.
    for (const char* name : {"de-large.json", "random.bin"}) {
        SCOPED_TRACE(name);
        const std::string v2 = stream(name);
        std::string v1;
        std::size_t at = 0;
        while (v2.compare(at, 4, "bvx2") == 0) {
            std::size_t consumed = 0;
            v1 += asV1Block(v2.substr(at), &consumed);
            at += consumed;
        }
        ASSERT_EQ(v2.substr(at), kEnd);
        EXPECT_EQ(PelmLZFSE::decode(v1 + kEnd), original(name));
    }
}

TEST(PelmLZFSE, HandMadeStreams) {
    struct Case {
        const char* name;
        std::string bytes;
        std::string expected;
    };
    const Case cases[] = {
        {"end only", kEnd, ""},
        {"stored blocks in a row", storedBlock("ab") + storedBlock("") + storedBlock("cd") + kEnd,
         "abcd"},
        {"bytes after the end are ignored", storedBlock("ab") + kEnd + "garbage", "ab"},
        // A match may copy from the previous block's output.
        {"LZVN match into an earlier block", storedBlock("xy") + repeatingLZVNBlock(5) + kEnd,
         "xyyyyyy"},
        {"LZVN no-ops and literals",
         lzvnBlock(3, ops({0x0e, 0x16, 0xe3}) + "abc" + kLZVNEnd) + kEnd, "abc"},
        // L=2, M=4, D=2 repeats "ab"; one more byte at the same distance makes 7.
        {"LZVN overlapping match",
         lzvnBlock(7, ops({0x88, 0x02}) + "ab" + ops({0xf1}) + kLZVNEnd) + kEnd, "abababa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PelmLZFSE::decode(c.bytes), c.expected);
    }
}

TEST(PelmLZFSE, RefusesMalformedStreams) {
    struct Case {
        const char* name;
        std::string bytes;
        Reason reason;
    };
    const Case cases[] = {
        {"empty input", "", Reason::truncated},
        {"no end-of-stream block", storedBlock("ab"), Reason::truncated},
        {"unknown block magic", "bvx9" + le32(0) + kEnd, Reason::malformed},
        {"stored block shorter than declared", "bvx-" + le32(10) + "abc", Reason::truncated},
        {"match before the first byte", lzvnBlock(3, ops({0x00, 0x01}) + kLZVNEnd) + kEnd,
         Reason::malformed},
        {"previous distance without one", lzvnBlock(1, ops({0xf1}) + kLZVNEnd) + kEnd,
         Reason::malformed},
        {"undefined LZVN opcode", lzvnBlock(1, ops({0x70}) + kLZVNEnd) + kEnd, Reason::malformed},
        {"LZVN output shorter than declared", lzvnBlock(5, ops({0xe3}) + "abc" + kLZVNEnd) + kEnd,
         Reason::malformed},
        {"LZVN output longer than declared", lzvnBlock(2, ops({0xe3}) + "abc" + kLZVNEnd) + kEnd,
         Reason::malformed},
        {"LZVN literals past the payload", lzvnBlock(3, ops({0xe3}) + "ab") + kEnd,
         Reason::truncated},
        {"LZVN without its end opcode", lzvnBlock(3, ops({0xe3}) + "abc") + kEnd,
         Reason::truncated},
        {"compressed header cut short", "bvx2" + le32(10), Reason::truncated},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureReason(c.bytes), c.reason);
    }
}

TEST(PelmLZFSE, CapsTheDecodedSizeOverAllBlocks) {
    // 33 blocks of 1 MiB each from about 250 KB of valid stream.
    std::string bomb;
    for (int i = 0; i < 33; ++i) {
        bomb += i == 0 ? storedBlock("a") + repeatingLZVNBlock((1u << 20) - 1)
                       : repeatingLZVNBlock(1u << 20);
    }
    bomb += kEnd;
    EXPECT_EQ(failureReason(bomb), Reason::tooLarge);
    EXPECT_EQ(PelmLZFSE::decode(bomb, 33u << 20).size(), 33u << 20);
    // A single block that claims more than the limit is refused before anything is decoded.
    EXPECT_EQ(failureReason(lzvnBlock(0xffffffffu, kLZVNEnd) + kEnd), Reason::tooLarge);

    const std::string pack = stream("de-large.json");
    const std::size_t size = original("de-large.json").size();
    EXPECT_EQ(PelmLZFSE::decode(pack, size).size(), size);
    EXPECT_EQ(failureReason(pack, size - 1), Reason::tooLarge);
}

TEST(PelmLZFSE, EveryTruncationFailsCleanly) {
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const std::string whole = stream(name);
        // Every cut of the small streams; for the large ones every few bytes and every cut
        // inside the headers and the end-of-stream block.
        for (std::size_t length = 0; length < whole.size(); ++length) {
            const bool near = length < 1024 || whole.size() - length <= 16;
            if (!near && length % 37 != 0) {
                continue;
            }
            SCOPED_TRACE(length);
            EXPECT_THROW((void)PelmLZFSE::decode(whole.substr(0, length)), PelmLZFSEError);
        }
    }
}

TEST(PelmLZFSE, DamagedBytesNeverEscapeTheBuffers) {
    // A flipped byte may still decode (a literal changed) but must never crash, read out of
    // bounds (the sanitizer build checks) or throw anything else; flips of the block headers
    // are always refused.
    for (const char* name : kFixtures) {
        SCOPED_TRACE(name);
        const std::string whole = stream(name);
        std::size_t refused = 0;
        std::size_t tried = 0;
        const std::size_t stride = whole.size() > 2048 ? 31 : 1;
        for (std::size_t at = 0; at < whole.size(); at += stride) {
            for (const unsigned char mask : {0x01, 0x80, 0xff}) {
                std::string damaged = whole;
                damaged[at] = static_cast<char>(static_cast<unsigned char>(damaged[at]) ^ mask);
                ++tried;
                try {
                    const std::string decoded = PelmLZFSE::decode(damaged);
                    EXPECT_LE(decoded.size(), PelmLZFSE::packDecodedSizeLimit);
                    EXPECT_GE(at, 8u) << "a damaged magic or size was accepted";
                } catch (const PelmLZFSEError&) {
                    ++refused;
                }
            }
        }
        EXPECT_GT(refused, 0u) << tried;
    }
}

TEST(PelmLZFSE, RefusesHeadersThatNoEncoderWrites) {
    const std::string block = stream("random.bin");
    const PelmLZFSEBlockHeader header = PelmLZFSE::readCompressedBlockHeader(block);
    EXPECT_EQ(header.rawSize, 6000u);
    EXPECT_EQ(header.literalCount, 6000u);

    std::size_t consumed = 0;
    const std::string v1 = asV1Block(block, &consumed);
    struct Case {
        const char* name;
        std::size_t offset;  // in the legacy header
        std::string bytes;
    };
    const Case cases[] = {
        {"too many literals", 12, le32(40001)},
        {"too many matches", 16, le32(10001)},
        {"literal state out of range", 32, le16(1024)},
        {"D state out of range", 48, le16(256)},
        {"L frequencies not summing to 64", 50, le16(65)},
        {"final bit count out of range", 28, le32(1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string damaged = v1;
        damaged.replace(c.offset, c.bytes.size(), c.bytes);
        EXPECT_EQ(failureReason(damaged + kEnd), Reason::malformed);
    }
}

}  // namespace
}  // namespace pelm
