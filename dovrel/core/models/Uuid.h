#pragma once

#include "pelmkit/core/text/PelmJSONValue.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace dovrel {

// A 128-bit identifier of snapshots and change records.
class Uuid {
  public:
    Uuid() = default;  // all zero bits
    explicit Uuid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A random version-4 identifier from the system's cryptographic generator.
    static Uuid random();
    // The 36-character 8-4-4-4-12 form, hexadecimal digits in either letter case; absent for any
    // other text.
    static std::optional<Uuid> fromString(std::string_view text);

    // The canonical text, with upper-case letters.
    std::string toString() const;
    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }

    friend bool operator==(const Uuid&, const Uuid&) = default;
    friend auto operator<=>(const Uuid&, const Uuid&) = default;

  private:
    std::array<std::uint8_t, 16> bytes_{};
};

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const Uuid& uuid);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, Uuid& uuid);

}  // namespace dovrel
