#include "pelmkit/core/localization/PelmLZFSE.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// Any input must either decode within the limit or fail with PelmLZFSEError; the sanitizers
// catch every read or write outside the buffers. A small limit keeps each run fast while still
// letting crafted streams reach the limit check.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view stream(reinterpret_cast<const char*>(data), size);
    try {
        const std::string decoded = pelm::PelmLZFSE::decode(stream, 1u << 20);
        if (decoded.size() > (1u << 20)) {
            __builtin_trap();
        }
    } catch (const pelm::PelmLZFSEError&) {
    }
    return 0;
}
