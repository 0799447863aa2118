#pragma once

#include "dovrel/core/models/DecodingError.h"
#include "dovrel/core/models/TweakChangeRecord.h"
#include "dovrel/core/models/TweakSnapshot.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

// The encoder and decoder settings of the snapshot store's files and of its export files.
namespace dovrel::TweakStoreCoding {

// Pretty-printed with the members of every object in ascending byte order of their keys. Throws
// nlohmann::json::type_error for text that is not valid UTF-8.
std::string encode(const nlohmann::json& document);
// The same members in the same order without any white space: the form a document too large to
// be read back pretty-printed is written in.
std::string encodeCompact(const nlohmann::json& document);

// Throws nlohmann::json::parse_error for anything but one whole JSON document.
nlohmann::json parse(std::string_view bytes);

// The one date form the store reads and writes: UTC to the whole second, "2025-03-01T09:30:00Z".
// The records' own decoders are more lenient (they take a numeric offset), so the store checks its
// date members first.
bool isStoreDateText(std::string_view text);

// A change record or snapshot of a store file or export file; throws DecodingError when a date is
// in another form and whatever the record's decoder throws.
TweakChangeRecord decodeChangeRecord(const nlohmann::json& json);
TweakSnapshot decodeSnapshot(const nlohmann::json& json);

// Throws DecodingError unless `object[key]` is present and a date in the store's form.
Timestamp requireStoreDate(const nlohmann::json& object, const char* key);

// Throws DecodingError unless `object[key]` is a JSON integer, or a number without a fraction,
// within the signed 64-bit range.
std::int64_t requireInteger(const nlohmann::json& object, const char* key);

// An export envelope whose own members are all in order around a record that does not decode.
// Such a file was meant as that envelope, so the record's failure is the one worth reporting, not
// the missing "id" of the bare record it then is not either.
class EnvelopeRecordError : public DecodingError {
  public:
    using DecodingError::DecodingError;
};

// True for the failures that mean "these bytes are not that document": DecodingError and the
// errors of the JSON library.
bool isDecodingFailure(const std::exception& error);

// One sentence on why bytes did not decode, for an error shown to the user.
std::string describeDecodingFailure(const std::exception& error);

}  // namespace dovrel::TweakStoreCoding
