/*
 * Converts a QVariant handed over from QML into a TweakValue of the kind the tweak's value type
 * asks for, or into nothing when the variant cannot be read as that kind. tweakValueFromQml turns
 * an invalid or null variant into unset and then dispatches on the value type's kind. The integer
 * and float cases go through helpers that accept any numeric metatype. Choices are matched against
 * the type's options and reuse those same numeric helpers, so an option matches under the same
 * rules a plain tweak of its kind would use.
 */
#include "dovrel/app/viewmodels/TweakValueFromQml.h"

#include <QMetaType>

#include <cmath>
#include <cstdint>

namespace dovrel {

namespace {

bool isNumber(const QVariant& value) {
    switch (value.typeId()) {
        case QMetaType::Double:
        case QMetaType::Float:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            return true;
        default:
            return false;
    }
}

// Int and LongLong are taken as they are; any other numeric type passes through a double and must
// be whole and inside the signed 64-bit range.
std::optional<TweakValue> integerValue(const QVariant& value) {
    if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::LongLong) {
        return TweakValue::makeInt(value.toLongLong());
    }
    if (!isNumber(value)) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // 2^63 is the first double outside the range; casting it (or NaN) would be undefined.
    constexpr double kLimit = 9223372036854775808.0;
    // For example, 3.0 gives 3, while 3.5 is refused because trunc gives 3.0; -2^63 itself passes
    // because the lower test is strict.
    if (!std::isfinite(number) || number != std::trunc(number) || number >= kLimit ||
        number < -kLimit) {
        return std::nullopt;
    }
    return TweakValue::makeInt(static_cast<std::int64_t>(number));
}

// Any numeric metatype is accepted, but NaN and both infinities are refused.
std::optional<TweakValue> floatValue(const QVariant& value) {
    if (!isNumber(value) || !std::isfinite(value.toDouble())) {
        return std::nullopt;
    }
    return TweakValue::makeFloat(value.toDouble());
}

// A text variant matches an option by its id or by a string value equal to the text, and the first
// such option in order wins. Any other variant is compared with each option according to that
// option's kind.
std::optional<TweakValue> choiceValue(const QVariant& value, const TweakValueType& type) {
    if (value.typeId() == QMetaType::QString) {
        const auto text = value.toString().toStdString();
        for (const auto& option : type.options()) {
            if (option.id == text || option.value == TweakValue::makeString(text)) {
                return option.value;
            }
        }
        return std::nullopt;
    }
    // A Boolean option needs a Bool variant, an integer option goes through integerValue (so 2.0
    // matches option 2), and a float option uses matches() rather than ==.
    for (const auto& option : type.options()) {
        const auto& candidate = option.value;
        const bool matches =
            (candidate.kind() == TweakValue::Kind::boolean && value.typeId() == QMetaType::Bool &&
             candidate == TweakValue::makeBool(value.toBool())) ||
            (candidate.kind() == TweakValue::Kind::integer && integerValue(value) == candidate) ||
            (candidate.kind() == TweakValue::Kind::floating && floatValue(value) &&
             floatValue(value)->matches(candidate));
        if (matches) {
            return candidate;
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<TweakValue> tweakValueFromQml(const QVariant& value, const TweakDescriptor& tweak) {
    if (!value.isValid() || value.isNull()) {
        return TweakValue::makeUnset();
    }
    switch (tweak.valueType.kind()) {
        case TweakValueType::Kind::boolean:
            if (value.typeId() != QMetaType::Bool) {
                return std::nullopt;
            }
            return TweakValue::makeBool(value.toBool());
        case TweakValueType::Kind::integer:
            return integerValue(value);
        case TweakValueType::Kind::floating:
            return floatValue(value);
        case TweakValueType::Kind::string:
            if (value.typeId() != QMetaType::QString) {
                return std::nullopt;
            }
            return TweakValue::makeString(value.toString().toStdString());
        case TweakValueType::Kind::choice:
            return choiceValue(value, tweak.valueType);
    }
    // Reached only when the kind holds a value none of the cases above lists.
    return std::nullopt;
}

}  // namespace dovrel
