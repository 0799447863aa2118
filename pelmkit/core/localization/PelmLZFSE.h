#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace pelm {

// Why an LZFSE stream did not decode.
class PelmLZFSEError : public std::runtime_error {
  public:
    enum class Reason {
        truncated,  // the stream ends inside a block, or before its end-of-stream block
        malformed,  // a field, table, opcode, size or distance that no encoder writes
        tooLarge,   // the decoded bytes would pass the caller's limit
    };

    PelmLZFSEError(Reason reason, const std::string& detail);
    Reason reason() const { return reason_; }

  private:
    Reason reason_;
};

// The fields of one LZFSE-compressed block as the legacy "bvx1" header stores them; the
// "bvx2" header packs the same fields into bit fields and a variable-length table.
struct PelmLZFSEBlockHeader {
    std::uint32_t rawSize = 0;
    std::uint32_t literalCount = 0;
    std::uint32_t matchCount = 0;
    std::uint32_t literalPayloadSize = 0;
    std::uint32_t lmdPayloadSize = 0;
    // Final encoder states and bit counts, which the decoder starts from.
    std::int32_t literalBits = 0;
    std::array<std::uint16_t, 4> literalStates{};
    std::int32_t lmdBits = 0;
    std::uint16_t lState = 0;
    std::uint16_t mState = 0;
    std::uint16_t dState = 0;
    // Normalised frequencies; each table sums to its number of states.
    std::array<std::uint16_t, 20> lFrequencies{};
    std::array<std::uint16_t, 20> mFrequencies{};
    std::array<std::uint16_t, 64> dFrequencies{};
    std::array<std::uint16_t, 256> literalFrequencies{};
    // Bytes from the block's magic to its literal payload.
    std::size_t headerSize = 0;

    bool operator==(const PelmLZFSEBlockHeader&) const = default;
};

// A decoder of whole LZFSE streams: a sequence of blocks, each opening with a four-byte magic
// ("bvx-" stored, "bvxn" LZVN, "bvx1"/"bvx2" LZFSE), closed by "bvx$". Every size, count,
// table and match distance is checked before it is used, so a damaged or hostile stream fails
// with PelmLZFSEError and never reads or writes outside its buffers.
class PelmLZFSE {
  public:
    // Packs are small; a few kilobytes of crafted stream can otherwise claim gigabytes.
    static constexpr std::size_t packDecodedSizeLimit = 32u * 1024u * 1024u;

    // The decoded bytes of the stream; bytes after its end-of-stream block are ignored.
    static std::string decode(std::string_view stream,
                              std::size_t maxDecodedSize = packDecodedSizeLimit);

    // The header of the "bvx1" or "bvx2" block that `block` starts with, range-checked
    // (counts, states, frequency sums); throws PelmLZFSEError otherwise.
    static PelmLZFSEBlockHeader readCompressedBlockHeader(std::string_view block);
};

}  // namespace pelm
