/*
 * Parses and prints the 36-character hyphenated text form of a 16-byte identifier, and connects
 * that form to both JSON flavours. fromString reads the text as two hex digits per byte and skips
 * the four hyphen positions. toString reverses this with upper-case digits, so text in either
 * letter case comes back in upper case. Random identifiers come from the kit as text and go
 * through fromString. Decoding raises one DecodingError kind for a value that is not a string and
 * another for a string that does not parse.
 */
#include "dovrel/core/models/Uuid.h"

#include "pelmkit/core/text/PelmUUID.h"

#include "dovrel/core/models/DecodingError.h"

#include <nlohmann/json.hpp>

namespace dovrel {

namespace {

// 32 hex digits plus 4 hyphens.
constexpr std::size_t kTextLength = 36;

// Hyphen offsets of the 8-4-4-4-12 layout: 8, then 8+1+4=13, 18 and 23.
bool isHyphenPosition(std::size_t index) {
    return index == 8 || index == 13 || index == 18 || index == 23;
}

// -1 marks any character outside 0-9, a-f and A-F; fromString rejects the whole text on it.
int hexDigitValue(char character) {
    if (character >= '0' && character <= '9') {
        return character - '0';
    }
    if (character >= 'a' && character <= 'f') {
        return character - 'a' + 10;
    }
    if (character >= 'A' && character <= 'F') {
        return character - 'A' + 10;
    }
    return -1;
}

template <class Json>
Uuid readUuid(const Json& json) {
    if (!json.is_string()) {
        throw DecodingError(DecodingError::Kind::typeMismatch, "Expected a UUID string.");
    }
    // get_ref demands the string type, which the is_string check above guarantees.
    const auto& text = json.template get_ref<const std::string&>();
    if (std::optional<Uuid> uuid = Uuid::fromString(text)) {
        return *uuid;
    }
    throw DecodingError(DecodingError::Kind::dataCorrupted,
                        "Attempted to decode UUID from invalid UUID string.");
}

}  // namespace

Uuid Uuid::random() {
    // The kit owns random identifier generation; this type only gives it a value form.
    return *fromString(pelm::makeUUIDString());
}

std::optional<Uuid> Uuid::fromString(std::string_view text) {
    if (text.size() != kTextLength) {
        return std::nullopt;
    }
    std::array<std::uint8_t, 16> bytes{};
    std::size_t byteIndex = 0;
    // index moves by 1 over a hyphen and by 2 over a digit pair. The last pair starts at 34, so
    // index + 1 never passes 35, and exactly 32 digits fill all 16 bytes.
    for (std::size_t index = 0; index < kTextLength;) {
        if (isHyphenPosition(index)) {
            if (text[index] != '-') {
                return std::nullopt;
            }
            ++index;
            continue;
        }
        const int high = hexDigitValue(text[index]);
        const int low = hexDigitValue(text[index + 1]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        // For example, "A7" gives 10 * 16 + 7 = 167.
        bytes[byteIndex++] = static_cast<std::uint8_t>(high * 16 + low);
        index += 2;
    }
    return Uuid(bytes);
}

std::string Uuid::toString() const {
    constexpr std::string_view kDigits = "0123456789ABCDEF";
    std::string text;
    text.reserve(kTextLength);
    for (std::size_t index = 0; index < bytes_.size(); ++index) {
        // Hyphens go before bytes 4, 6, 8 and 10, turning the 4-2-2-2-6 byte groups into
        // 8-4-4-4-12 digits.
        if (index == 4 || index == 6 || index == 8 || index == 10) {
            text += '-';
        }
        text += kDigits[bytes_[index] >> 4U];
        text += kDigits[bytes_[index] & 0x0FU];
    }
    return text;
}

template <pelm::PelmJSONValue Json>
void to_json(Json& json, const Uuid& uuid) {
    json = uuid.toString();
}

template <pelm::PelmJSONValue Json>
void from_json(const Json& json, Uuid& uuid) {
    uuid = readUuid(json);
}

// Explicit instantiations keep the template bodies in this file; the header only declares them.
template void to_json(nlohmann::json&, const Uuid&);
template void to_json(nlohmann::ordered_json&, const Uuid&);
template void from_json(const nlohmann::json&, Uuid&);
template void from_json(const nlohmann::ordered_json&, Uuid&);

}  // namespace dovrel
