/*
 * Builds choice options whose id is the value's own text, so the id and the stored value both come
 * from one argument.
 */
#include "dovrel/core/catalog/TweakCatalogRows.h"

#include <utility>

namespace dovrel::TweakCatalogTables {

TweakOption intOption(std::int64_t value, std::string labelEN, std::string labelTR) {
    return {std::to_string(value), TweakValue::makeInt(value), std::move(labelEN),
            std::move(labelTR)};
}

TweakOption stringOption(std::string value, std::string labelEN, std::string labelTR) {
    // Copied first because the next line moves value into makeString.
    std::string id = value;
    return {std::move(id), TweakValue::makeString(std::move(value)), std::move(labelEN),
            std::move(labelTR)};
}

}  // namespace dovrel::TweakCatalogTables
