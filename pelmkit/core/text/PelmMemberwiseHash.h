#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>
#include <vector>

namespace pelm {

// One hash built from the members of a value, added in order, that agrees with memberwise
// equality: numbers by value (0.0 and -0.0 alike), an absent optional apart from every present
// one, lists element by element after their length, nested records through their std::hash.
class PelmMemberwiseHash {
  public:
    PelmMemberwiseHash& add(std::string_view text) {
        return mix(std::hash<std::string_view>{}(text));
    }
    PelmMemberwiseHash& add(bool flag) { return mix(flag ? 1 : 2); }
    PelmMemberwiseHash& add(std::int64_t number) { return mix(std::hash<std::int64_t>{}(number)); }
    PelmMemberwiseHash& add(double number) {
        // The two zeros are equal and must hash alike; every other value hashes as itself.
        return mix(std::hash<double>{}(number == 0 ? 0.0 : number));
    }
    template <class T>
    PelmMemberwiseHash& add(const std::optional<T>& value) {
        add(value.has_value());
        return value ? add(*value) : *this;
    }
    template <class T>
    PelmMemberwiseHash& add(const std::vector<T>& values) {
        add(static_cast<std::int64_t>(values.size()));
        for (const T& value : values) {
            add(value);
        }
        return *this;
    }
    // A nested record.
    template <class Record>
    requires(std::is_class_v<Record> && !std::is_convertible_v<const Record&, std::string_view> &&
             requires(const Record& record) {
                 { std::hash<Record>{}(record) } -> std::convertible_to<std::size_t>;
             }) PelmMemberwiseHash& add(const Record& record) {
        return mix(std::hash<Record>{}(record));
    }

    std::size_t value() const { return static_cast<std::size_t>(state_); }

  private:
    PelmMemberwiseHash& mix(std::uint64_t hash) {
        state_ ^= hash + 0x9e3779b97f4a7c15ULL + (state_ << 6) + (state_ >> 2);
        return *this;
    }

    std::uint64_t state_ = 0xcbf29ce484222325ULL;
};

}  // namespace pelm
