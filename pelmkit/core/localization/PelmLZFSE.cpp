/*
 * Decodes an LZFSE stream into one string, never larger than the caller's limit. run reads a
 * four-byte magic at each block start and dispatches on it. The end marker returns the output, and
 * stored blocks are copied as they are. LZVN blocks go through an opcode interpreter. Compressed
 * blocks have their header parsed and checked, then their literals decoded from four interleaved
 * entropy states, then (L, M, D) triples that copy literals and back-references. Every block
 * appends to the same buffer: openBlock reserves the declared raw size and closeBlock checks that
 * it was filled exactly. Every failure throws PelmLZFSEError with a truncated, tooLarge or
 * malformed reason.
 */
#include "pelmkit/core/localization/PelmLZFSE.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

namespace pelm {
namespace {

using Reason = PelmLZFSEError::Reason;

constexpr std::uint32_t kEndOfStreamMagic = 0x24787662;   // "bvx$"
constexpr std::uint32_t kStoredMagic = 0x2d787662;        // "bvx-"
constexpr std::uint32_t kCompressedV1Magic = 0x31787662;  // "bvx1"
constexpr std::uint32_t kCompressedV2Magic = 0x32787662;  // "bvx2"
constexpr std::uint32_t kLZVNMagic = 0x6e787662;          // "bvxn"

// State counts of the four entropy tables. Each table's frequencies must sum to its count, and
// each initial state must lie below it, as checkHeader enforces.
constexpr std::size_t kLiteralStates = 1024;
constexpr std::size_t kLStates = 64;
constexpr std::size_t kMStates = 64;
constexpr std::size_t kDStates = 256;
// Upper bounds on a block's counts, checked in checkHeader before any table is built.
constexpr std::uint32_t kMaxLiteralsPerBlock = 40000;
constexpr std::uint32_t kMaxMatchesPerBlock = 10000;

// The legacy header is the encoder's C structure written as it lies in memory, two bytes of
// trailing alignment padding included.
constexpr std::size_t kV1HeaderSize = 772;
// Magic, raw size, then three 64-bit bit-field words at offsets 8, 16 and 24.
constexpr std::size_t kV2FixedHeaderSize = 32;
// 20 L, 20 M, 64 D and 256 literal frequencies, 360 in all, stored in the order
// readPackedFrequencies fills them.
constexpr std::size_t kFrequencyCount = 20 + 20 + 64 + 256;
// Longest frequency code is 14 bits; more bytes than this cannot belong to the table.
constexpr std::size_t kV2MaxHeaderSize = kV2FixedHeaderSize + (kFrequencyCount * 14 + 7) / 8;

// L, M and D symbols stand for a range of values: a base plus a number of extra bits.
constexpr std::array<std::uint8_t, 20> kLExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                      0, 0, 0, 0, 0, 0, 2, 3, 5, 8};
// The ranges tile without gaps. L symbol 16 covers 16..19 with 2 extra bits, symbol 17 covers
// 20..27 and symbol 19 covers 60..315.
constexpr std::array<std::int32_t, 20> kLBaseValues = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                       10, 11, 12, 13, 14, 15, 16, 20, 28, 60};
constexpr std::array<std::uint8_t, 20> kMExtraBits = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                                      0, 0, 0, 0, 0, 0, 3, 5, 8, 11};
// M symbol 18 has base 56 and 8 extra bits, so it covers 56..311, and symbol 19 then starts at
// 312.
constexpr std::array<std::int32_t, 20> kMBaseValues = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,
                                                       10, 11, 12, 13, 14, 15, 16, 24, 56, 312};
constexpr std::array<std::uint8_t, 64> kDExtraBits = {
    0,  0,  0,  0,  1,  1,  1,  1,  2,  2,  2,  2,  3,  3,  3,  3,  4,  4,  4,  4,  5,  5,
    5,  5,  6,  6,  6,  6,  7,  7,  7,  7,  8,  8,  8,  8,  9,  9,  9,  9,  10, 10, 10, 10,
    11, 11, 11, 11, 12, 12, 12, 12, 13, 13, 13, 13, 14, 14, 14, 14, 15, 15, 15, 15};
// Each run of four symbols shares one extra-bit count, and the bases step by that power of two.
// Symbols 4..7 have 1 extra bit and bases 4, 6, 8 and 10, and symbol 8 starts at 12.
constexpr std::array<std::int32_t, 64> kDBaseValues = {
    0,     1,     2,     3,     4,     6,     8,     10,     12,     16,     20,     24,    28,
    36,    44,    52,    60,    76,    92,    108,   124,    156,    188,    220,    252,   316,
    380,   444,   508,   636,   764,   892,   1020,  1276,   1532,   1788,   2044,   2556,  3068,
    3580,  4092,  5116,  6140,  7164,  8188,  10236, 12284,  14332,  16380,  20476,  24572, 28668,
    32764, 40956, 49148, 57340, 65532, 81916, 98300, 114684, 131068, 163836, 196604, 229372};

// Every error path leads here, so callers see a single exception type; [[noreturn]] lets them go
// on without a return after the call.
[[noreturn]] void fail(Reason reason, const std::string& detail) {
    throw PelmLZFSEError(reason, detail);
}

// Byte offset holds the least significant byte. string_view's operator[] does no bounds check, so
// callers check the length first. count is at most 8.
std::uint64_t readLittleEndian(std::string_view bytes, std::size_t offset, std::size_t count) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        value |= std::uint64_t{static_cast<unsigned char>(bytes[offset + i])} << (8 * i);
    }
    return value;
}

std::uint32_t read32(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint32_t>(readLittleEndian(bytes, offset, 4));
}

std::uint16_t read16(std::string_view bytes, std::size_t offset) {
    return static_cast<std::uint16_t>(readLittleEndian(bytes, offset, 2));
}

// width must stay below 64 for the mask shift; callers use at most 32. bitField(word, 60, 3)
// yields bits 60 to 62.
std::uint32_t bitField(std::uint64_t word, unsigned offset, unsigned width) {
    return static_cast<std::uint32_t>((word >> offset) & ((std::uint64_t{1} << width) - 1));
}

// The entropy-coded streams are read from their last byte towards their first; the encoder's
// final bit count says how many bits of the last byte hold data.
class BackwardBitReader {
  public:
    BackwardBitReader(std::string_view payload, std::int32_t finalBits)
        : payload_(payload), position_(payload.size()) {
        // A partial final byte makes the first read eight bytes, a whole one seven.
        const std::size_t first = finalBits != 0 ? 8 : 7;
        // finalBits must lie in [-8, 0]. The first read then holds 64 + finalBits valid bits when
        // finalBits is non-zero: with -3 it reads eight bytes holding 61 bits, whose top 3 bits
        // must be zero.
        if (finalBits > 0 || finalBits < -8 || position_ < first) {
            fail(Reason::malformed, "entropy-coded payload too short");
        }
        position_ -= first;
        bits_ = readLittleEndian(payload_, position_, first);
        count_ = static_cast<unsigned>(static_cast<std::int32_t>(first * 8) + finalBits);
        if (count_ < 56 || count_ > 63 || (bits_ >> count_) != 0) {
            fail(Reason::malformed, "entropy-coded payload does not start as encoded");
        }
    }

    // Tops the accumulator up to at least 56 bits with whole bytes. Near the start of the
    // payload fewer bytes remain than a full top-up takes; the encoder's last symbols need only
    // what is left, and pull() refuses anything beyond it.
    void refill() {
        // Only as many whole bytes as keep the count at or below 63. From 20 bits it adds 5 bytes
        // to reach 60, and from 0 it adds 7 to reach 56. Earlier bytes become the low end, so
        // later ones stay more significant.
        const std::size_t byteCount = std::min<std::size_t>((63 - count_) / 8, position_);
        if (byteCount == 0) {
            return;
        }
        const auto added = static_cast<unsigned>(8 * byteCount);
        position_ -= byteCount;
        bits_ = (bits_ << added) | readLittleEndian(payload_, position_, byteCount);
        count_ += added;
    }

    // Returns the highest `count` valid bits and drops them; pull(0) gives 0. Nothing refills
    // here, so callers refill once per group of symbols.
    std::uint64_t pull(unsigned count) {
        if (count > count_) {
            fail(Reason::malformed, "entropy-coded payload overrun");
        }
        count_ -= count;
        const std::uint64_t value = bits_ >> count_;
        bits_ &= (std::uint64_t{1} << count_) - 1;
        return value;
    }

  private:
    std::string_view payload_;
    std::size_t position_;
    std::uint64_t bits_ = 0;
    unsigned count_ = 0;
};

// Symbols occupy consecutive runs of states, as many as their frequency. From the state s
// that the j-th state of a symbol of frequency f leads to, the decoder reads k or k-1 bits,
// where k makes f << k land in [states, 2 * states).
struct StateStep {
    // The next state is base plus the `bits` read from the stream.
    std::uint16_t base = 0;
    std::uint8_t bits = 0;
};

// Any other sum leaves states without a symbol, or symbols without a state.
template <std::size_t Symbols>
void checkFrequencySum(const std::array<std::uint16_t, Symbols>& frequencies, std::size_t states,
                       const char* name) {
    std::size_t sum = 0;
    for (const std::uint16_t frequency : frequencies) {
        sum += frequency;
    }
    if (sum != states) {
        fail(Reason::malformed, std::string(name) + " frequencies do not sum to the state count");
    }
}

template <std::size_t Symbols, typename Visit>
void forEachState(const std::array<std::uint16_t, Symbols>& frequencies, std::size_t states,
                  const char* name, Visit visit) {
    // The sum check comes first: it bounds every frequency by `states`, so k is never negative.
    checkFrequencySum(frequencies, states, name);
    const int stateBits = static_cast<int>(std::bit_width(states)) - 1;
    for (std::size_t symbol = 0; symbol < Symbols; ++symbol) {
        const unsigned frequency = frequencies[symbol];
        if (frequency == 0) {
            continue;
        }
        // Example with 64 states and f = 5: k = 4 and firstShort = 8 - 5 = 3. j = 0..2 read 4 bits
        // from bases 16, 32 and 48; j = 3, 4 read 3 bits from bases 0 and 8, and together they
        // cover all 64 next states. When f equals the state count, k = 0 and base = j.
        const int k = stateBits - (std::bit_width(frequency) - 1);
        const unsigned firstShort = static_cast<unsigned>((2 * states) >> k) - frequency;
        for (unsigned j = 0; j < frequency; ++j) {
            StateStep step;
            if (j < firstShort) {
                step.bits = static_cast<std::uint8_t>(k);
                step.base = static_cast<std::uint16_t>(((frequency + j) << k) - states);
            } else {
                step.bits = static_cast<std::uint8_t>(k - 1);
                step.base = static_cast<std::uint16_t>((j - firstShort) << (k - 1));
            }
            visit(symbol, step);
        }
    }
}

struct LiteralEntry {
    StateStep step;
    unsigned char symbol = 0;
};

struct ValueEntry {
    StateStep step;
    std::uint8_t extraBits = 0;
    std::int32_t base = 0;
};

std::vector<LiteralEntry> literalTable(const std::array<std::uint16_t, 256>& frequencies) {
    std::vector<LiteralEntry> table;
    table.reserve(kLiteralStates);
    // Symbols are visited in order and each emits exactly its frequency of entries, so the vector
    // index is the state and the table has exactly kLiteralStates entries.
    forEachState(frequencies, kLiteralStates, "literal", [&](std::size_t symbol, StateStep step) {
        table.push_back({step, static_cast<unsigned char>(symbol)});
    });
    return table;
}

template <std::size_t Symbols>
std::vector<ValueEntry> valueTable(const std::array<std::uint16_t, Symbols>& frequencies,
                                   std::size_t states,
                                   const std::array<std::uint8_t, Symbols>& extraBits,
                                   const std::array<std::int32_t, Symbols>& baseValues,
                                   const char* name) {
    std::vector<ValueEntry> table;
    table.reserve(states);
    forEachState(frequencies, states, name, [&](std::size_t symbol, StateStep step) {
        table.push_back({step, extraBits[symbol], baseValues[symbol]});
    });
    return table;
}

// The state bits come first in the stream, the value's extra bits after them.
std::uint32_t decodeValue(const std::vector<ValueEntry>& table, std::uint16_t& state,
                          BackwardBitReader& reader) {
    // One pull takes the state bits and the extra bits together. Pulling 0b10111 with 3 state bits
    // and 2 extra bits moves the state to base + 5 and yields the value base + 3.
    const ValueEntry& entry = table[state];
    const std::uint64_t bits = reader.pull(entry.step.bits + entry.extraBits);
    state = static_cast<std::uint16_t>(entry.step.base + (bits >> entry.extraBits));
    const std::uint64_t extra = bits & ((std::uint64_t{1} << entry.extraBits) - 1);
    return static_cast<std::uint32_t>(entry.base + static_cast<std::int32_t>(extra));
}

// Frequencies in a "bvx2" header: a prefix code read from the low bits up. Values 0 to 7 take
// 2, 3 or 5 bits; 8 to 23 take 8 bits and 24 to 1047 take 14, the value above the base held
// in the bits after the 4-bit prefix.
unsigned decodeFrequency(std::uint32_t bits, unsigned& length) {
    static constexpr std::array<std::uint8_t, 32> kLengths = {2, 3, 2, 5, 2,  3, 2, 8, 2, 3, 2,
                                                              5, 2, 3, 2, 14, 2, 3, 2, 5, 2, 3,
                                                              2, 8, 2, 3, 2,  5, 2, 3, 2, 14};
    static constexpr std::array<std::uint8_t, 32> kValues = {0, 2, 1, 4, 0, 3, 1, 0, 0, 2, 1,
                                                             5, 0, 3, 1, 0, 0, 2, 1, 6, 0, 3,
                                                             1, 0, 0, 2, 1, 7, 0, 3, 1, 0};
    // The low five bits index both tables. The 8-bit and 14-bit codes carry 4 or 10 value bits
    // above a 4-bit prefix: a 14-bit code holding 100 there gives 124.
    const std::uint32_t low = bits & 31;
    length = kLengths[low];
    if (length == 8) {
        return 8 + ((bits >> 4) & 0xf);
    }
    if (length == 14) {
        return 24 + ((bits >> 4) & 0x3ff);
    }
    return kValues[low];
}

void readPackedFrequencies(std::string_view table, PelmLZFSEBlockHeader& header) {
    // Pointers let one loop fill the four arrays in stream order: L, M, D, then literals.
    std::array<std::uint16_t*, kFrequencyCount> targets{};
    std::size_t next = 0;
    for (auto& value : header.lFrequencies) {
        targets[next++] = &value;
    }
    for (auto& value : header.mFrequencies) {
        targets[next++] = &value;
    }
    for (auto& value : header.dFrequencies) {
        targets[next++] = &value;
    }
    for (auto& value : header.literalFrequencies) {
        targets[next++] = &value;
    }
    if (table.empty()) {
        return;  // tables left out: all zero, which the sum check then refuses
    }
    std::uint32_t bits = 0;
    unsigned count = 0;
    std::size_t position = 0;
    for (std::uint16_t* target : targets) {
        // Keeps the window at up to 32 bits. Since no code is longer than 14 bits, a short window
        // means the table's bytes have run out.
        while (position < table.size() && count + 8 <= 32) {
            bits |= std::uint32_t{static_cast<unsigned char>(table[position++])} << count;
            count += 8;
        }
        unsigned length = 0;
        const unsigned value = decodeFrequency(bits, length);
        if (length > count) {
            fail(Reason::malformed, "frequency table ends early");
        }
        *target = static_cast<std::uint16_t>(value);
        bits >>= length;
        count -= length;
    }
    // The table must end in the last byte the header claims, padded with fewer than 8 bits.
    if (count >= 8 || position != table.size()) {
        fail(Reason::malformed, "frequency table does not fill the header");
    }
}

PelmLZFSEBlockHeader readV1Header(std::string_view block) {
    if (block.size() < kV1HeaderSize) {
        fail(Reason::truncated, "block header cut short");
    }
    PelmLZFSEBlockHeader header;
    header.rawSize = read32(block, 4);
    header.literalCount = read32(block, 12);
    header.matchCount = read32(block, 16);
    header.literalPayloadSize = read32(block, 20);
    header.lmdPayloadSize = read32(block, 24);
    header.literalBits = static_cast<std::int32_t>(read32(block, 28));
    // Four 16-bit initial literal states at bytes 32 to 39.
    for (std::size_t i = 0; i < 4; ++i) {
        header.literalStates[i] = read16(block, 32 + 2 * i);
    }
    header.lmdBits = static_cast<std::int32_t>(read32(block, 40));
    header.lState = read16(block, 44);
    header.mState = read16(block, 46);
    header.dState = read16(block, 48);
    // Frequencies follow as 16-bit values: 50 + 2 * 360 = 770 bytes, plus the two padding bytes,
    // gives kV1HeaderSize.
    std::size_t offset = 50;
    const auto readTable = [&](auto& table) {
        for (auto& value : table) {
            value = read16(block, offset);
            offset += 2;
        }
    };
    readTable(header.lFrequencies);
    readTable(header.mFrequencies);
    readTable(header.dFrequencies);
    readTable(header.literalFrequencies);
    header.headerSize = kV1HeaderSize;
    return header;
}

PelmLZFSEBlockHeader readV2Header(std::string_view block) {
    if (block.size() < kV2FixedHeaderSize) {
        fail(Reason::truncated, "block header cut short");
    }
    const std::uint64_t first = readLittleEndian(block, 8, 8);
    const std::uint64_t second = readLittleEndian(block, 16, 8);
    const std::uint64_t third = readLittleEndian(block, 24, 8);
    PelmLZFSEBlockHeader header;
    header.rawSize = read32(block, 4);
    header.literalCount = bitField(first, 0, 20);
    header.literalPayloadSize = bitField(first, 20, 20);
    header.matchCount = bitField(first, 40, 20);
    // The 3-bit field minus 7 gives finalBits in [-7, 0], which BackwardBitReader accepts.
    header.literalBits = static_cast<std::int32_t>(bitField(first, 60, 3)) - 7;
    for (unsigned i = 0; i < 4; ++i) {
        header.literalStates[i] = static_cast<std::uint16_t>(bitField(second, 10 * i, 10));
    }
    header.lmdPayloadSize = bitField(second, 40, 20);
    header.lmdBits = static_cast<std::int32_t>(bitField(second, 60, 3)) - 7;
    header.headerSize = bitField(third, 0, 32);
    header.lState = static_cast<std::uint16_t>(bitField(third, 32, 10));
    header.mState = static_cast<std::uint16_t>(bitField(third, 42, 10));
    header.dState = static_cast<std::uint16_t>(bitField(third, 52, 10));
    // The declared size is range-checked before it slices the block: it must be at least 32 and at
    // most 32 + 630 = 662.
    if (header.headerSize < kV2FixedHeaderSize || header.headerSize > kV2MaxHeaderSize) {
        fail(Reason::malformed, "block header size out of range");
    }
    if (block.size() < header.headerSize) {
        fail(Reason::truncated, "block header cut short");
    }
    readPackedFrequencies(block.substr(kV2FixedHeaderSize, header.headerSize - kV2FixedHeaderSize),
                          header);
    return header;
}

// Every bound that later table lookups by initial state and the per-block counts rely on is
// checked here, once per block.
void checkHeader(const PelmLZFSEBlockHeader& header) {
    if (header.literalCount > kMaxLiteralsPerBlock || header.matchCount > kMaxMatchesPerBlock) {
        fail(Reason::malformed, "too many literals or matches in a block");
    }
    const bool statesInRange =
        std::all_of(header.literalStates.begin(), header.literalStates.end(),
                    [](std::uint16_t state) { return state < kLiteralStates; }) &&
        header.lState < kLStates && header.mState < kMStates && header.dState < kDStates;
    if (!statesInRange) {
        fail(Reason::malformed, "initial state out of range");
    }
    checkFrequencySum(header.literalFrequencies, kLiteralStates, "literal");
    checkFrequencySum(header.lFrequencies, kLStates, "L");
    checkFrequencySum(header.mFrequencies, kMStates, "M");
    checkFrequencySum(header.dFrequencies, kDStates, "D");
}

// Decodes into a buffer whose size only grows block by block up to the caller's limit; every
// block writes exactly the raw size it declares, into room reserved for it beforehand.
class StreamDecoder {
  public:
    // The limit caps the sum of all blocks' raw sizes, not each block alone.
    StreamDecoder(std::string_view stream, std::size_t limit) : stream_(stream), limit_(limit) {}

    std::string run() {
        // The loop ends only at the end marker or by a throw; bytes after the marker are not read.
        while (true) {
            const std::uint32_t magic = read32(need(4), 0);
            switch (magic) {
                case kEndOfStreamMagic:
                    return std::move(output_);
                case kStoredMagic:
                    decodeStoredBlock();
                    break;
                case kLZVNMagic:
                    decodeLZVNBlock();
                    break;
                case kCompressedV1Magic:
                case kCompressedV2Magic:
                    decodeCompressedBlock();
                    break;
                default:
                    fail(Reason::malformed, "unknown block magic");
            }
        }
    }

  private:
    // The next `count` bytes of the stream, without consuming them.
    std::string_view need(std::size_t count) const {
        // Written as a subtraction so that position_ + count cannot overflow; position_ never
        // passes the stream's size.
        if (stream_.size() - position_ < count) {
            fail(Reason::truncated, "stream ends inside a block");
        }
        return stream_.substr(position_, count);
    }

    std::string_view rest() const { return stream_.substr(position_); }

    // Makes room for a block's raw bytes, which the block must then fill exactly.
    void openBlock(std::uint32_t rawSize) {
        // output_ never exceeds limit_, so the subtraction cannot wrap. With a limit of 100 and 60
        // bytes written, a raw size of 50 is refused.
        if (rawSize > limit_ - output_.size()) {
            fail(Reason::tooLarge,
                 "decoded size passes the limit of " + std::to_string(limit_) + " bytes");
        }
        written_ = output_.size();
        // resize zero-fills the new room, and written_ is the cursor that the decoders advance
        // through it.
        output_.resize(output_.size() + rawSize);
    }

    void closeBlock() const {
        // Catches blocks whose opcodes or triples stop short of their declared size.
        if (written_ != output_.size()) {
            fail(Reason::malformed, "block decodes to fewer bytes than it declares");
        }
    }

    std::size_t room() const { return output_.size() - written_; }

    void decodeStoredBlock() {
        // Stored block: magic, raw size, then exactly that many raw bytes, copied in one step.
        const std::uint32_t rawSize = read32(need(8), 4);
        const std::string_view raw = need(8 + std::size_t{rawSize}).substr(8);
        openBlock(rawSize);
        std::memcpy(output_.data() + written_, raw.data(), raw.size());
        written_ += raw.size();
        position_ += 8 + std::size_t{rawSize};
    }

    void decodeLZVNBlock() {
        const std::string_view head = need(12);
        // LZVN block: a 12-byte head of magic, raw size and payload size, then the payload.
        const std::uint32_t rawSize = read32(head, 4);
        const std::uint32_t payloadSize = read32(head, 8);
        const std::string_view payload = need(12 + std::size_t{payloadSize}).substr(12);
        openBlock(rawSize);
        decodeLZVN(payload);
        closeBlock();
        position_ += 12 + std::size_t{payloadSize};
    }

    void decodeCompressedBlock() {
        // The header is parsed against all remaining bytes; need then checks that header and
        // payloads together fit in the stream.
        const PelmLZFSEBlockHeader header = PelmLZFSE::readCompressedBlockHeader(rest());
        const std::size_t payloadSize =
            std::size_t{header.literalPayloadSize} + std::size_t{header.lmdPayloadSize};
        const std::string_view payload =
            need(header.headerSize + payloadSize).substr(header.headerSize);
        openBlock(header.rawSize);
        const std::vector<unsigned char> literals =
            decodeLiterals(header, payload.substr(0, header.literalPayloadSize));
        decodeMatches(header, literals, payload.substr(header.literalPayloadSize));
        closeBlock();
        position_ += header.headerSize + payloadSize;
    }

    // Four interleaved literal streams share one table and one bit reader.
    static std::vector<unsigned char> decodeLiterals(const PelmLZFSEBlockHeader& header,
                                                     std::string_view payload) {
        const std::vector<LiteralEntry> table = literalTable(header.literalFrequencies);
        // Rounded up to a multiple of 4 because each round decodes one literal per lane: 10
        // literals decode as 12, and the last 2 are dropped by the resize. Lane n yields literals
        // n, n + 4, and so on.
        std::vector<unsigned char> literals((std::size_t{header.literalCount} + 3) / 4 * 4);
        BackwardBitReader reader(payload, header.literalBits);
        std::array<std::uint16_t, 4> states = header.literalStates;
        for (std::size_t i = 0; i < literals.size(); i += 4) {
            // One refill per round is enough: four literal steps take at most 4 * 10 = 40 of the
            // 56 or more bits a refill leaves.
            reader.refill();
            for (std::size_t lane = 0; lane < 4; ++lane) {
                const LiteralEntry& entry = table[states[lane]];
                literals[i + lane] = entry.symbol;
                states[lane] =
                    static_cast<std::uint16_t>(entry.step.base + reader.pull(entry.step.bits));
            }
        }
        literals.resize(header.literalCount);
        return literals;
    }

    // Each (L, M, D) triple copies L literals, then M bytes from D bytes back in the output;
    // a D of 0 repeats the previous distance.
    void decodeMatches(const PelmLZFSEBlockHeader& header,
                       const std::vector<unsigned char>& literals, std::string_view payload) {
        const std::vector<ValueEntry> lTable =
            valueTable(header.lFrequencies, kLStates, kLExtraBits, kLBaseValues, "L");
        const std::vector<ValueEntry> mTable =
            valueTable(header.mFrequencies, kMStates, kMExtraBits, kMBaseValues, "M");
        const std::vector<ValueEntry> dTable =
            valueTable(header.dFrequencies, kDStates, kDExtraBits, kDBaseValues, "D");
        BackwardBitReader reader(payload, header.lmdBits);
        std::uint16_t lState = header.lState;
        std::uint16_t mState = header.mState;
        std::uint16_t dState = header.dState;
        // Starts at 0, which copyMatch refuses for a non-empty match, so a first triple with D = 0
        // fails unless its match length is 0.
        std::size_t distance = 0;  // none yet
        std::size_t nextLiteral = 0;
        for (std::uint32_t i = 0; i < header.matchCount; ++i) {
            // One refill per triple is enough: L, M and D take at most 6 + 8, 6 + 11 and 8 + 15
            // bits, 54 in all.
            reader.refill();
            const std::uint32_t literalLength = decodeValue(lTable, lState, reader);
            const std::uint32_t matchLength = decodeValue(mTable, mState, reader);
            const std::uint32_t newDistance = decodeValue(dTable, dState, reader);
            if (newDistance != 0) {
                distance = newDistance;
            }
            // Written as a subtraction so that nextLiteral plus the length cannot overflow.
            if (literalLength > literals.size() - nextLiteral) {
                fail(Reason::malformed, "more literals used than the block holds");
            }
            copyLiterals(literals.data() + nextLiteral, literalLength);
            nextLiteral += literalLength;
            copyMatch(distance, matchLength);
        }
    }

    void copyLiterals(const void* bytes, std::size_t count) {
        if (count == 0) {
            return;  // `bytes` may be null then
        }
        // Also keeps a block within the room openBlock reserved for it.
        if (count > room()) {
            fail(Reason::malformed, "block decodes to more bytes than it declares");
        }
        std::memcpy(output_.data() + written_, bytes, count);
        written_ += count;
    }

    // Distances reach back across block boundaries, never before the stream's first byte.
    void copyMatch(std::size_t distance, std::size_t length) {
        if (length == 0) {
            return;
        }
        if (length > room()) {
            fail(Reason::malformed, "block decodes to more bytes than it declares");
        }
        // written_ counts everything decoded so far, earlier blocks included, which is what lets
        // distances cross block boundaries.
        if (distance == 0 || distance > written_) {
            fail(Reason::malformed, "match distance reaches before the start of the output");
        }
        // The bytes from `from` on repeat with period `distance`, so each copy may take twice
        // as many as the one before without its source and destination overlapping.
        char* out = output_.data();
        const std::size_t from = written_ - distance;
        for (std::size_t copied = 0; copied < length;) {
            // Example with distance 3 and length 10: chunks of 3, then 6, then 1. Each source
            // range ends at or before the start of its destination, which keeps memcpy legal.
            const std::size_t chunk = std::min(copied + distance, length - copied);
            std::memcpy(out + written_ + copied, out + from, chunk);
            copied += chunk;
        }
        written_ += length;
    }

    void decodeLZVN(std::string_view payload) {
        std::size_t at = 0;
        // The previous distance lasts only within this block's payload.
        std::size_t distance = 0;  // none yet
        const auto byteAt = [&](std::size_t offset) {
            return static_cast<unsigned char>(payload[at + offset]);
        };
        const auto needOpcode = [&](std::size_t length) {
            // Written as a subtraction so that at + length cannot overflow.
            if (payload.size() - at < length) {
                fail(Reason::truncated, "LZVN payload ends inside an opcode");
            }
        };
        while (true) {
            needOpcode(1);
            const unsigned op = byteAt(0);
            std::size_t opcodeLength = 1;
            std::size_t literalLength = 0;
            std::size_t matchLength = 0;
            if (op == 0x06) {  // end of stream, eight bytes in all
                needOpcode(8);
                return;
            }
            if (op == 0x0e || op == 0x16) {  // no-op
                at += 1;
                continue;
            }
            // Refused: high nibble 7 or D, and any opcode below 0x40 whose low three bits are 110.
            if ((op & 0xf0) == 0x70 || (op & 0xf0) == 0xd0 || (op < 0x40 && (op & 0x07) == 0x06)) {
                fail(Reason::malformed, "undefined LZVN opcode");
            }
            if (op == 0xe0) {  // long literal run
                needOpcode(2);
                opcodeLength = 2;
                // Long literal run of 16 to 271 bytes; a short run below takes 0 to 15 from the
                // low nibble.
                literalLength = std::size_t{byteAt(1)} + 16;
            } else if ((op & 0xf0) == 0xe0) {  // short literal run
                literalLength = op & 0x0f;
            } else if (op == 0xf0) {  // long match at the previous distance
                needOpcode(2);
                opcodeLength = 2;
                // Long match of 16 to 271 bytes at the distance kept from earlier opcodes.
                matchLength = std::size_t{byteAt(1)} + 16;
            } else if ((op & 0xf0) == 0xf0) {  // short match at the previous distance
                matchLength = op & 0x0f;
            } else if ((op & 0xe0) == 0xa0) {  // 101LLMMM DDDDDDMM DDDDDDDD
                needOpcode(3);
                opcodeLength = 3;
                const unsigned operand = byteAt(1) | (unsigned{byteAt(2)} << 8);
                literalLength = (op >> 3) & 0x03;
                // L is 0 to 3, M is 3 to 34, and the distance is 14 bits, from 0 to 16383.
                matchLength = (((op & 0x07) << 2) | (operand & 0x03)) + 3;
                distance = operand >> 2;
            } else {  // LLMMMDDD: small distance, previous distance (110) or large (111)
                literalLength = op >> 6;
                // Example 0x4a: L = 1, M = 1 + 3 = 4, and DDD = 010 makes the distance 0x200 plus
                // the next byte. DDD 111 reads a 16-bit distance from the next two bytes, and 110
                // keeps the previous one.
                matchLength = ((op >> 3) & 0x07) + 3;
                if ((op & 0x07) == 0x07) {
                    needOpcode(3);
                    opcodeLength = 3;
                    distance = byteAt(1) | (unsigned{byteAt(2)} << 8);
                } else if ((op & 0x07) != 0x06) {
                    needOpcode(2);
                    opcodeLength = 2;
                    distance = ((op & 0x07) << 8) | byteAt(1);
                }
            }
            // The literal bytes follow the opcode inside the payload, so one check covers both;
            // literals are copied before the match.
            needOpcode(opcodeLength + literalLength);
            copyLiterals(payload.data() + at + opcodeLength, literalLength);
            at += opcodeLength + literalLength;
            copyMatch(distance, matchLength);
        }
    }

    std::string_view stream_;
    std::size_t limit_;
    std::size_t position_ = 0;
    std::string output_;
    std::size_t written_ = 0;
};

}  // namespace

// The message names the reason first, then the detail given at the throw.
PelmLZFSEError::PelmLZFSEError(Reason reason, const std::string& detail)
    : std::runtime_error("LZFSE stream " +
                         std::string(reason == Reason::truncated  ? "is truncated"
                                     : reason == Reason::tooLarge ? "is too large"
                                                                  : "is damaged") +
                         ": " + detail),
      reason_(reason) {}

// Also serves callers outside the decoder; every header it returns has already passed checkHeader.
PelmLZFSEBlockHeader PelmLZFSE::readCompressedBlockHeader(std::string_view block) {
    if (block.size() < 4) {
        fail(Reason::truncated, "block header cut short");
    }
    const std::uint32_t magic = read32(block, 0);
    if (magic != kCompressedV1Magic && magic != kCompressedV2Magic) {
        fail(Reason::malformed, "not an LZFSE-compressed block");
    }
    PelmLZFSEBlockHeader header =
        magic == kCompressedV1Magic ? readV1Header(block) : readV2Header(block);
    checkHeader(header);
    return header;
}

std::string PelmLZFSE::decode(std::string_view stream, std::size_t maxDecodedSize) {
    // A fresh decoder per call, so no state is shared between calls.
    return StreamDecoder(stream, maxDecodedSize).run();
}

}  // namespace pelm
