#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>

namespace pelm {

// A global hot key: the key in the numbering of the Carbon keyboard constants (17 is the key
// labelled T on an ANSI keyboard) and Carbon's modifier mask. Every platform back end translates
// from this one form, so a stored shortcut means the same key everywhere.
struct PelmHotkeyDescriptor {
    std::uint32_t keyCode = 0;
    std::uint32_t carbonModifiers = 0;

    static constexpr std::uint32_t commandFlag = 0x100;
    static constexpr std::uint32_t shiftFlag = 0x200;
    static constexpr std::uint32_t optionFlag = 0x800;
    static constexpr std::uint32_t controlFlag = 0x1000;
    static constexpr std::uint32_t cmdShiftFlag = commandFlag | shiftFlag;
    static constexpr std::uint32_t cmdOptionFlag = commandFlag | optionFlag;

    friend bool operator==(const PelmHotkeyDescriptor&, const PelmHotkeyDescriptor&) = default;
};

// {"keyCode": …, "carbonModifiers": …} in that order. Reading needs both keys, each an unsigned
// 32-bit integer; anything else throws nlohmann::json's type or out-of-range error.
void to_json(nlohmann::ordered_json& json, const PelmHotkeyDescriptor& descriptor);
void to_json(nlohmann::json& json, const PelmHotkeyDescriptor& descriptor);
void from_json(const nlohmann::json& json, PelmHotkeyDescriptor& descriptor);

}  // namespace pelm

template <>
struct std::hash<pelm::PelmHotkeyDescriptor> {
    std::size_t operator()(const pelm::PelmHotkeyDescriptor& descriptor) const noexcept {
        const std::size_t first = std::hash<std::uint32_t>{}(descriptor.keyCode);
        return first ^ (std::hash<std::uint32_t>{}(descriptor.carbonModifiers) + 0x9e3779b9 +
                        (first << 6) + (first >> 2));
    }
};
