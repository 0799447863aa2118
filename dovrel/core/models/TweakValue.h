#pragma once

#include "pelmkit/core/text/PelmJSONValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace dovrel {

// One typed user-defaults value. The five kinds keep the declaration order of the model:
// bool, int, float, string, unset.
class TweakValue {
  public:
    enum class Kind { boolean, integer, floating, string, unset };

    TweakValue() = default;  // unset
    static TweakValue makeBool(bool value);
    static TweakValue makeInt(std::int64_t value);
    static TweakValue makeFloat(double value);
    static TweakValue makeString(std::string value);
    static TweakValue makeUnset() { return TweakValue(); }

    Kind kind() const { return static_cast<Kind>(storage_.index()); }

    std::optional<bool> boolValue() const;
    std::optional<std::int64_t> intValue() const;
    // The float payload, or an int converted to a double.
    std::optional<double> floatValue() const;
    std::optional<std::string> stringValue() const;
    bool isUnset() const { return kind() == Kind::unset; }

    // The type option and the value word of `defaults write`; absent for unset.
    std::optional<std::string> defaultsTypeFlag() const;
    std::optional<std::string> defaultsCLIArgument() const;
    // "ON"/"OFF", digits, formatFloat, the text (empty shows as ""), or "Default".
    std::string compactDisplay() const;

    // The one float format of the whole system; never follows the process locale.
    static std::string formatFloat(double value);

    // Tolerant equality: floats within 0.0005, every other kind exactly, never across kinds.
    bool matches(const TweakValue& other) const;
    bool isValid(const class TweakValueType& type) const;

    // Exact equality (IEEE for floats).
    friend bool operator==(const TweakValue& lhs, const TweakValue& rhs);
    std::size_t hash() const;

  private:
    using Storage = std::variant<bool, std::int64_t, double, std::string, std::monostate>;
    explicit TweakValue(Storage storage) : storage_(std::move(storage)) {}
    Storage storage_{std::monostate{}};
};

// One allowed value of a choice tweak.
struct TweakOption {
    std::string id;
    TweakValue value;
    std::string labelEN;
    std::string labelTR;

    friend bool operator==(const TweakOption&, const TweakOption&) = default;
};

// What kind of value a tweak takes; a choice carries its allowed options in order.
class TweakValueType {
  public:
    enum class Kind { boolean, integer, floating, string, choice };

    TweakValueType() = default;  // string; only for decoding into

    static TweakValueType boolType() { return TweakValueType(Kind::boolean); }
    static TweakValueType intType() { return TweakValueType(Kind::integer); }
    static TweakValueType floatType() { return TweakValueType(Kind::floating); }
    static TweakValueType stringType() { return TweakValueType(Kind::string); }
    static TweakValueType choice(std::vector<TweakOption> options);

    Kind kind() const { return kind_; }
    bool isChoice() const { return kind_ == Kind::choice; }
    // Empty for the four simple kinds.
    const std::vector<TweakOption>& options() const { return options_; }

    friend bool operator==(const TweakValueType&, const TweakValueType&) = default;

  private:
    explicit TweakValueType(Kind kind, std::vector<TweakOption> options = {})
        : kind_(kind), options_(std::move(options)) {}
    Kind kind_ = Kind::string;
    std::vector<TweakOption> options_;
};

// Bounds and step of a numeric tweak's slider; the engine enforces them, the model does not.
struct TweakNumericRange {
    double min = 0;
    double max = 0;
    double step = 0;
    std::optional<std::string> unit;

    friend bool operator==(const TweakNumericRange&, const TweakNumericRange&) = default;
};

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakValue& value);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakValue& value);
template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakValueType& type);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakValueType& type);
template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakOption& option);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakOption& option);
template <pelm::PelmJSONValue Json>
void to_json(Json& json, const TweakNumericRange& range);
template <pelm::PelmJSONValue Json>
void from_json(const Json& json, TweakNumericRange& range);

}  // namespace dovrel
