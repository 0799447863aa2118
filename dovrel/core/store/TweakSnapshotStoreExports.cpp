// The export and import of single snapshots and custom profiles as files of their own.

#include "dovrel/core/store/TweakSnapshotStore.h"

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/models/DefaultsTextProblem.h"
#include "dovrel/core/store/TweakProfileExportEnvelope.h"
#include "dovrel/core/store/TweakSnapshotExportEnvelope.h"
#include "dovrel/core/store/TweakSnapshotStoreError.h"
#include "dovrel/core/store/TweakStoreCoding.h"

#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/localization/PelmLocalization.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>

namespace dovrel {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kAlternativeIdPrefixLength = 26;
// A profile is applied by naming its id on a command line (`dovrel mode <id>`, the exported
// script's header); the built-in ids are a few words long, and this is plenty for any name a
// person gives.
constexpr std::size_t kMaximumProfileIdLength = 256;
// A float may pass its slider bounds by this much: values written by macOS's own controls land a
// hair outside them.
constexpr double kRangeTolerance = 0.0001;

// An export file is a few kilobytes; anything far larger is the wrong file.
constexpr std::size_t kMaximumImportFileSize = 4 * 1024 * 1024;

// The file a user chose: only a regular file of sane size is read (a FIFO would block, a device
// such as /dev/zero never ends).
std::string readWholeFileOrThrow(const fs::path& file) {
    std::optional<std::string> bytes = pelm::readRegularFileContents(file, kMaximumImportFileSize);
    if (!bytes) {
        throw fs::filesystem_error("Could not open file", file,
                                   std::make_error_code(std::errc::no_such_file_or_directory));
    }
    return std::move(*bytes);
}

template <class MakeError>
nlohmann::json parseOrThrow(std::string_view bytes, MakeError makeError) {
    try {
        return TweakStoreCoding::parse(bytes);
    } catch (const nlohmann::json::exception& error) {
        throw makeError(TweakStoreCoding::describeDecodingFailure(error));
    }
}

// Decodes `document` as the envelope, else as the bare record. When both fail, the error says why
// the bare record failed: that is the form a hand-made file most likely aimed at. Only a whole
// envelope around a damaged record is reported by the record's own failure.
template <class Envelope, class Record, class RecordOfEnvelope, class DecodeBare, class MakeError>
Record decodeEnvelopeOrBare(const nlohmann::json& document, RecordOfEnvelope recordOf,
                            DecodeBare decodeBare, MakeError makeError) {
    std::optional<std::string> damagedRecord;
    try {
        return recordOf(document.get<Envelope>());
    } catch (const TweakStoreCoding::EnvelopeRecordError& error) {
        damagedRecord = TweakStoreCoding::describeDecodingFailure(error);
    } catch (const std::exception& error) {
        if (!TweakStoreCoding::isDecodingFailure(error)) {
            throw;
        }
    }
    try {
        return decodeBare(document);
    } catch (const std::exception& error) {
        if (!TweakStoreCoding::isDecodingFailure(error)) {
            throw;
        }
        throw makeError(damagedRecord.value_or(TweakStoreCoding::describeDecodingFailure(error)));
    }
}

std::string lowercaseHexPrefix(const Uuid& uuid, std::size_t count) {
    std::string text = uuid.toString().substr(0, count);
    for (char& character : text) {
        character = static_cast<char>(std::tolower(static_cast<unsigned char>(character)));
    }
    return text;
}

// Lower-cased, every run of characters other than a-z, 0-9 and "-" made one "-", and "-" trimmed
// from both ends. Non-ASCII letters are bytes of 0x80 and above, so they go like punctuation.
std::string slugifiedProfileId(std::string_view id) {
    const std::string lowered = pelm::unicode::lowercased(id);
    std::string slug;
    bool inRun = false;
    for (const char character : lowered) {
        const bool allowed = (character >= 'a' && character <= 'z') ||
                             (character >= '0' && character <= '9') || character == '-';
        if (allowed) {
            slug.push_back(character);
            inRun = false;
        } else if (!inRun) {
            slug.push_back('-');
            inRun = true;
        }
    }
    const std::size_t first = slug.find_first_not_of('-');
    if (first == std::string::npos) {
        return {};
    }
    return slug.substr(first, slug.find_last_not_of('-') - first + 1);
}

bool fitsNumericRange(const TweakValue& value, const TweakNumericRange& range) {
    if (const auto integer = value.intValue(); value.kind() == TweakValue::Kind::integer) {
        const double number = static_cast<double>(*integer);
        return number >= range.min && number <= range.max;
    }
    if (value.kind() == TweakValue::Kind::floating) {
        const double number = *value.floatValue();
        return number >= range.min - kRangeTolerance && number <= range.max + kRangeTolerance;
    }
    return true;
}

// The imported values that the catalog can apply: known, not guided, of the tweak's type and in
// its range, and taken by `accepts` when there is one. `unset` fits every tweak.
TweakProfile::Values keptImportValues(const TweakProfile::Values& values,
                                      const std::vector<TweakDescriptor>& validCatalog,
                                      const TweakSnapshotStore::ImportValueCheck& accepts) {
    std::unordered_map<std::string_view, const TweakDescriptor*> catalogByID;
    for (const TweakDescriptor& descriptor : validCatalog) {
        catalogByID.emplace(descriptor.id, &descriptor);
    }
    TweakProfile::Values kept;
    for (const auto& [tweakId, value] : values) {
        const auto found = catalogByID.find(tweakId);
        if (found == catalogByID.end()) {
            continue;
        }
        const TweakDescriptor& descriptor = *found->second;
        if (descriptor.safetyLevel == TweakSafetyLevel::guidedManual ||
            !value.isValid(descriptor.valueType)) {
            continue;
        }
        if (descriptor.numericRange && !fitsNumericRange(value, *descriptor.numericRange)) {
            continue;
        }
        if (accepts && !accepts(value, descriptor)) {
            continue;
        }
        kept.emplace(tweakId, value);
    }
    return kept;
}

// Where in a file a text is: "profile.nameEN", "aliases[0]".
std::string memberPath(const std::string& parent, const std::string& key) {
    return parent.empty() ? key : parent + "." + key;
}

struct TextProblemAt {
    DefaultsTextProblem problem;
    std::string where;  // the text's path, or the path of the object whose member name it is
    bool memberName = false;
};

// The first text of `node`, in document order, that a value could not hold either: a member
// name or a string.
std::optional<TextProblemAt> firstTextProblem(const nlohmann::json& node, const std::string& path) {
    if (node.is_string()) {
        if (const auto problem = defaultsTextProblem(node.get_ref<const std::string&>())) {
            return TextProblemAt{.problem = *problem, .where = path};
        }
        return std::nullopt;
    }
    if (node.is_array()) {
        for (std::size_t index = 0; index < node.size(); ++index) {
            if (auto found =
                    firstTextProblem(node[index], path + "[" + std::to_string(index) + "]")) {
                return found;
            }
        }
        return std::nullopt;
    }
    if (node.is_object()) {
        for (auto member = node.begin(); member != node.end(); ++member) {
            if (const auto problem = defaultsTextProblem(member.key())) {
                return TextProblemAt{.problem = *problem, .where = path, .memberName = true};
            }
            if (auto found = firstTextProblem(member.value(), memberPath(path, member.key()))) {
                return found;
            }
        }
    }
    return std::nullopt;
}

std::string describeTextProblem(const TextProblemAt& found) {
    const std::string limit = std::to_string(kMaximumDefaultsTextLength);
    std::string subjectEN;
    std::string subjectTR;
    if (!found.memberName) {
        subjectEN = "the text of \"" + found.where + "\"";
        subjectTR = "\"" + found.where + "\" metni";
    } else if (found.where.empty()) {
        subjectEN = "a member name of the file";
        subjectTR = "dosyadaki bir üye adı";
    } else {
        subjectEN = "a member name in \"" + found.where + "\"";
        subjectTR = "\"" + found.where + "\" içindeki bir üye adı";
    }
    switch (found.problem) {
        case DefaultsTextProblem::containsNul:
            return pelm::pelmText(subjectEN + " contains a NUL character.",
                                  subjectTR + " bir NUL karakteri içeriyor.");
        case DefaultsTextProblem::tooLong:
            return pelm::pelmText(subjectEN + " is longer than " + limit + " bytes.",
                                  subjectTR + " " + limit + " bayttan uzun.");
        case DefaultsTextProblem::notUTF8:
            return pelm::pelmText(subjectEN + " is not UTF-8 text.",
                                  subjectTR + " UTF-8 metni değil.");
    }
    return {};
}

// A profile file is text a person reads (its names in the tool's lists) and that travels back out
// in exports: every text in it gets the limits of a value, names and descriptions included, so
// that no raw NUL reaches a terminal and no megabytes of name are kept.
template <class MakeError>
void refuseUnfitTexts(const nlohmann::json& document, MakeError makeError) {
    if (const auto found = firstTextProblem(document, "")) {
        throw makeError(describeTextProblem(*found));
    }
}

// An imported value that no `defaults` argument can carry refuses the whole file: stored, it
// could never be applied, or would be applied cut short at a NUL.
template <class MakeError>
void refuseUnwritableTexts(const std::map<std::string, TweakValue>& values, MakeError makeError) {
    for (const auto& [tweakId, value] : values) {
        if (const auto problem = defaultsTextProblem(value)) {
            throw makeError(describeDefaultsTextProblem(*problem, tweakId));
        }
    }
}

TweakSnapshotStoreError invalidProfile(std::string message) {
    return TweakSnapshotStoreError::invalidProfileJSON(std::move(message));
}

TweakSnapshotStoreError invalidSnapshot(std::string message) {
    return TweakSnapshotStoreError::invalidSnapshotJSON(std::move(message));
}

void refuseOverlongProfileId(const std::string& id) {
    if (id.size() <= kMaximumProfileIdLength) {
        return;
    }
    const std::string length = std::to_string(id.size());
    const std::string limit = std::to_string(kMaximumProfileIdLength);
    throw invalidProfile(pelm::pelmText(
        "the profile id has " + length + " characters; at most " + limit +
            " are accepted, so that a command can name it.",
        "profil kimliği " + length + " karakter; bir komutun adlandırabilmesi için en fazla " +
            limit + " karaktere izin verilir."));
}

// Every name a built-in profile answers to; an imported id equal to one would be shadowed by it
// in every look-up that tries the built-in profiles first.
std::vector<std::string> builtInProfileNames() {
    std::vector<std::string> names;
    for (const TweakProfile& builtIn : TweakCatalog::profiles()) {
        names.push_back(builtIn.id);
        names.insert(names.end(), builtIn.aliases.begin(), builtIn.aliases.end());
    }
    return names;
}

}  // namespace

// --- Snapshots -------------------------------------------------------------------------------

std::string TweakSnapshotStore::exportSnapshotData(const TweakSnapshot& snapshot) const {
    TweakSnapshotExportEnvelope envelope;
    envelope.exportedAt = options_.now();
    envelope.snapshot = snapshot;
    std::lock_guard guard(mutex_);
    return TweakStoreCoding::encode(envelope);
}

void TweakSnapshotStore::exportSnapshot(const TweakSnapshot& snapshot, const fs::path& file) const {
    replaceFileAtomically(file, exportSnapshotData(snapshot));
}

TweakSnapshot TweakSnapshotStore::importSnapshotData(std::string_view bytes) {
    TweakSnapshot read;
    {
        std::lock_guard guard(mutex_);
        read = decodeEnvelopeOrBare<TweakSnapshotExportEnvelope, TweakSnapshot>(
            parseOrThrow(bytes, invalidSnapshot),
            [](TweakSnapshotExportEnvelope envelope) { return std::move(envelope.snapshot); },
            [](const nlohmann::json& document) {
                return TweakStoreCoding::decodeSnapshot(document);
            },
            invalidSnapshot);
    }
    std::string name = pelm::unicode::trimmed(read.name);
    if (name.empty()) {
        throw TweakSnapshotStoreError::emptySnapshotName();
    }
    refuseUnwritableTexts(read.entries, invalidSnapshot);
    TweakSnapshot stored{.id = options_.makeUuid(),
                         .name = std::move(name),
                         .createdAt = read.createdAt,
                         .notes = std::move(read.notes),
                         .entries = std::move(read.entries)};
    saveSnapshot(stored);
    return stored;
}

TweakSnapshot TweakSnapshotStore::importSnapshot(const fs::path& file) {
    return importSnapshotData(readWholeFileOrThrow(file));
}

// --- Custom profiles -------------------------------------------------------------------------

std::string TweakSnapshotStore::exportCustomProfileData(const TweakProfile& profile) const {
    TweakProfileExportEnvelope envelope;
    envelope.exportedAt = options_.now();
    envelope.profile = profile;
    std::lock_guard guard(mutex_);
    return TweakStoreCoding::encode(envelope);
}

void TweakSnapshotStore::exportCustomProfile(const TweakProfile& profile,
                                             const fs::path& file) const {
    replaceFileAtomically(file, exportCustomProfileData(profile));
}

TweakProfile TweakSnapshotStore::importCustomProfileData(
    std::string_view bytes, const std::vector<TweakDescriptor>& validCatalog,
    const ImportValueCheck& accepts) {
    const nlohmann::json document = parseOrThrow(bytes, invalidProfile);
    TweakProfile read;
    {
        std::lock_guard guard(mutex_);
        read = decodeEnvelopeOrBare<TweakProfileExportEnvelope, TweakProfile>(
            document,
            [](TweakProfileExportEnvelope envelope) { return std::move(envelope.profile); },
            [](const nlohmann::json& bare) { return bare.get<TweakProfile>(); }, invalidProfile);
    }

    std::string nameEN = pelm::unicode::trimmed(read.nameEN);
    std::string nameTR = pelm::unicode::trimmed(read.nameTR);
    if (nameEN.empty()) {
        nameEN = nameTR;
    }
    if (nameTR.empty()) {
        nameTR = nameEN;
    }
    if (nameEN.empty()) {
        throw TweakSnapshotStoreError::emptyProfileName();
    }

    refuseUnwritableTexts(read.values, invalidProfile);
    refuseUnfitTexts(document, invalidProfile);
    TweakProfile::Values values = keptImportValues(read.values, validCatalog, accepts);
    if (values.empty()) {
        throw TweakSnapshotStoreError::emptyProfileValues();
    }
    const std::string count = std::to_string(values.size());

    std::string id = slugifiedProfileId(read.id);
    refuseOverlongProfileId(id);
    if (id.empty()) {
        id = "custom-" + lowercaseHexPrefix(options_.makeUuid(), 6);
    }
    std::string alternativeBase = id.starts_with("custom-") ? id : "custom-" + id;
    alternativeBase.resize(std::min(alternativeBase.size(), kAlternativeIdPrefixLength));

    std::string descriptionEN = pelm::unicode::trimmed(read.descriptionEN);
    if (descriptionEN.empty()) {
        descriptionEN = "Imported custom profile with " + count + " macOS tweaks.";
    }
    std::string descriptionTR = pelm::unicode::trimmed(read.descriptionTR);
    if (descriptionTR.empty()) {
        descriptionTR = count + " macOS ayarı içeren içe aktarılmış özel profil.";
    }
    std::string symbolName = pelm::unicode::trimmed(read.symbolName);
    if (symbolName.empty()) {
        symbolName = "star.fill";
    }

    TweakProfile profile =
        TweakProfile::make(std::move(id), nameEN, nameTR, nameEN, nameTR, "CUSTOM", "ÖZEL",
                           std::move(descriptionEN), std::move(descriptionTR),
                           std::move(symbolName), TweakProfileTier::custom, {}, std::move(values));
    return saveCustomProfileUnderFreeId(std::move(profile), builtInProfileNames(), [&] {
        return alternativeBase + "-" + lowercaseHexPrefix(options_.makeUuid(), 4);
    });
}

TweakProfile TweakSnapshotStore::importCustomProfile(
    const fs::path& file, const std::vector<TweakDescriptor>& validCatalog,
    const ImportValueCheck& accepts) {
    return importCustomProfileData(readWholeFileOrThrow(file), validCatalog, accepts);
}

}  // namespace dovrel
