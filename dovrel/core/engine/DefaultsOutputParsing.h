#pragma once

#include "dovrel/core/engine/DefaultsExecuting.h"
#include "dovrel/core/models/TweakValue.h"

#include <plist/plist.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What `defaults` prints, turned into values: the text of a single-key `defaults read` and the
// property list of `defaults export` (read with libplist), each converted to the type a tweak
// expects.
namespace dovrel::DefaultsOutputParsing {

// "1"/"true"/"yes" and "0"/"false"/"no" in any letter case; not trimmed.
std::optional<TweakValue> parseBool(std::string_view text);
// The text printed by a single-key `defaults read`, converted to the expected type: a string is
// the text without its one final line end, exactly; a boolean or number is read from the
// trimmed text, and is `unset` when that is empty or does not parse.
TweakValue parseOutput(std::string_view text, const TweakValueType& expectedType);
// One value of a parsed property list (libplist node, may be null), converted.
TweakValue parsePlistObject(plist_t object, const TweakValueType& expectedType);

// Whether a trimmed text printed by `defaults read` may stand for an array, dictionary, data
// or date rather than a string; only the export can tell.
bool mayBePrintedNonScalar(std::string_view trimmed);

// What a `defaults export` says one key holds.
enum class ExportedKind {
    text,
    nonScalar,  // array, dictionary, date or data
    unknown,    // the export is no dictionary, lacks the key, or holds any other kind
};
ExportedKind exportedKindOf(const std::string& exportBytes, const std::string& key);

// Every wanted key of a `defaults export`, converted to its type (an absent key is `unset`);
// nothing when the export is not a dictionary.
std::optional<DefaultsDomainValues> parseExportedValues(
    const std::string& exportBytes, const std::vector<DefaultsKeyRequest>& keys);

}  // namespace dovrel::DefaultsOutputParsing
