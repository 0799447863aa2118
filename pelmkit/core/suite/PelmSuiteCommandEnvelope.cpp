/*
 * Converts one command envelope to and from a JSON object. toJSON writes the id and timestamp,
 * then the apps and the kind as their raw strings, and adds the three optional fields only when
 * they hold a value. fromJSON reads the same keys through a PelmSuiteJSONReader and accepts only a
 * well-formed UUID id and known app and kind names. It throws PelmSuiteDecodingError when the id
 * or any of those names is bad, so a decoded envelope always holds valid enum values.
 */
#include "pelmkit/core/suite/PelmSuiteCommandEnvelope.h"

#include <cctype>

namespace pelm {
namespace {

// The canonical 8-4-4-4-12 hexadecimal form, in upper case; absent for anything else.
std::optional<std::string> canonicalUUID(const std::string& text) {
    // Any length other than 36 fails here, before the loop, so the loop can rely on positions 8,
    // 13, 18 and 23 being the four dash slots.
    if (text.size() != 36) {
        return std::nullopt;
    }
    std::string canonical = text;
    for (std::size_t index = 0; index < canonical.size(); ++index) {
        const bool dash = index == 8 || index == 13 || index == 18 || index == 23;
        // The cast to unsigned char keeps isxdigit and toupper defined for bytes above 127.
        const auto character = static_cast<unsigned char>(canonical[index]);
        // A dash slot must hold '-' and every other slot must hold a hex digit, so a 'g' at index
        // 0 or a '-' at index 5 gives no value.
        if (dash ? character != '-' : std::isxdigit(character) == 0) {
            return std::nullopt;
        }
        // toupper leaves digits and dashes unchanged, so only the letters a to f are changed, to A
        // to F.
        canonical[index] = static_cast<char>(std::toupper(character));
    }
    return canonical;
}

template <typename Value>
Value known(const std::optional<Value>& decoded, std::string_view key) {
    // Turns a failed raw-value lookup into a decoding error that names the key, for example "kind:
    // unknown value".
    if (!decoded) {
        throw PelmSuiteDecodingError(std::string(key) + ": unknown value");
    }
    return *decoded;
}

}  // namespace

PelmSuiteJSONObject PelmSuiteCommandEnvelope::toJSON() const {
    PelmSuiteJSONObject json = PelmSuiteJSONObject::object();
    json["id"] = id;
    json["timestamp"] = encodeSuiteDate(timestamp);
    json["sourceApp"] = std::string(rawValue(sourceApp));
    json["targetApp"] = std::string(rawValue(targetApp));
    json["kind"] = std::string(rawValue(kind));
    if (targetPID) {
        json["targetPID"] = *targetPID;
    }
    if (targetName) {
        json["targetName"] = *targetName;
    }
    if (payload) {
        json["payload"] = *payload;
    }
    return json;
}

PelmSuiteCommandEnvelope PelmSuiteCommandEnvelope::fromJSON(const PelmSuiteJSONObject& json) {
    const PelmSuiteJSONReader reader(json);
    PelmSuiteCommandEnvelope envelope;
    // A lower-case id is accepted here and stored in upper case, so toJSON writes back the
    // canonical form rather than the text it read.
    const std::optional<std::string> id = canonicalUUID(reader.requiredString("id"));
    if (!id) {
        throw PelmSuiteDecodingError("id: expected a UUID");
    }
    envelope.id = *id;
    envelope.timestamp = reader.requiredDate("timestamp");
    envelope.sourceApp =
        known(suiteAppFromRawValue(reader.requiredString("sourceApp")), "sourceApp");
    envelope.targetApp =
        known(suiteAppFromRawValue(reader.requiredString("targetApp")), "targetApp");
    envelope.kind = known(suiteCommandKindFromRawValue(reader.requiredString("kind")), "kind");
    envelope.targetPID = reader.optionalInt32("targetPID");
    envelope.targetName = reader.optionalString("targetName");
    envelope.payload = reader.optionalString("payload");
    return envelope;
}

}  // namespace pelm
