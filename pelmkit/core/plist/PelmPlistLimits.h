#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pelm {

// How deep arrays and dictionaries may nest in a property list we read or write (the preference
// store's domains, Info.plist files, `defaults` output), the top dictionary counting as the first
// level. libplist follows every level with a recursive call when it parses, copies, encodes or
// frees a list, so a file nested a hundred thousand levels deep overflows the stack; no real
// preference comes near this.
inline constexpr std::size_t kMaximumPlistNesting = 256;

// How many nodes a binary property list may unfold to. One object of a binary list may be
// referred to from many places and libplist makes a node for every reference, so a file of a few
// hundred bytes could otherwise ask for more nodes than memory holds.
inline constexpr std::uint64_t kMaximumPlistNodes = std::uint64_t{1} << 20;

// Whether libplist can be handed `bytes` without running out of stack or memory. A binary list
// ("bplist00") is followed from its top object through the object table, each object's nesting
// depth and node count computed once; a list in which an object contains itself, or whose
// structure cannot be followed (an offset, a count or a reference outside the data), is refused
// as well, as libplist refuses it. Anything else is taken for XML, whose array and dict elements
// are counted as they open and close. Never recurses, whatever the input.
bool isWithinPlistLimits(std::string_view bytes);

}  // namespace pelm
