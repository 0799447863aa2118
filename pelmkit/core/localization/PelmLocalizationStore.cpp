#include "pelmkit/core/localization/PelmLocalizationStore.h"

#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/files/PelmFileContents.h"
#include "pelmkit/core/version/PelmBundle.h"
#include "pelmkit/core/localization/PelmLZFSE.h"
#include "pelmkit/core/localization/PelmLocalizationPack.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <system_error>
#include <utility>

namespace pelm {
namespace {

using TextMap = LoadedLanguageCatalog::TextMap;
using TemplateMap = LoadedLanguageCatalog::TemplateMap;

// Canonically equivalent keys collapse into one; a non-empty text wins over an empty one, so
// an empty entry never hides a translation.
TextMap canonicalKeys(const TextMap& entries) {
    TextMap result;
    result.reserve(entries.size());
    for (const auto& [key, text] : entries) {
        auto [slot, inserted] = result.try_emplace(unicode::canonical(key), text);
        if (!inserted && !text.empty()) {
            slot->second = text;
        }
    }
    return result;
}

// The non-empty text held for `canonicalText`, which is already in canonical form.
const std::string* nonEmptyEntry(const TextMap& entries, const std::string& canonicalText) {
    const auto found = entries.find(canonicalText);
    if (found == entries.end() || found->second.empty()) {
        return nullptr;
    }
    return &found->second;
}

std::optional<std::string> lookupKeyThenEnglish(const TextMap& entries,
                                                std::optional<std::string_view> key,
                                                const std::string& canonicalEnglish) {
    if (entries.empty()) {
        return std::nullopt;
    }
    if (key) {
        if (const std::string* text = nonEmptyEntry(entries, unicode::canonical(*key))) {
            return *text;
        }
    }
    if (const std::string* text = nonEmptyEntry(entries, canonicalEnglish)) {
        return *text;
    }
    return std::nullopt;
}

// A text in canonical form with the byte offsets of its character boundaries, so that
// templates cut and compare it only between user-perceived characters.
class CharacterText {
  public:
    explicit CharacterText(std::string canonicalText)
        : text_(std::move(canonicalText)), ends_(unicode::graphemeEnds(text_)) {}

    const std::string& text() const { return text_; }
    std::size_t count() const { return ends_.size(); }
    bool isBoundary(std::size_t offset) const {
        return offset == 0 || std::binary_search(ends_.begin(), ends_.end(), offset);
    }
    // The first or last `characters` characters (fewer than count()).
    std::string_view first(std::size_t characters) const {
        return std::string_view(text_).substr(0, characters == 0 ? 0 : ends_[characters - 1]);
    }
    std::string_view last(std::size_t characters) const {
        const std::size_t skipped = count() - characters;
        return std::string_view(text_).substr(skipped == 0 ? 0 : ends_[skipped - 1]);
    }
    bool startsWith(std::string_view prefix) const {
        return text_.starts_with(prefix) && isBoundary(prefix.size());
    }
    bool endsWith(std::string_view suffix) const {
        return text_.ends_with(suffix) && isBoundary(text_.size() - suffix.size());
    }
    // The byte offset of the first whole-character occurrence of `needle` within
    // [from, to), or npos.
    std::size_t find(std::string_view needle, std::size_t from, std::size_t to) const {
        for (std::size_t at = text_.find(needle, from);
             at != std::string::npos && at + needle.size() <= to; at = text_.find(needle, at + 1)) {
            if (isBoundary(at) && isBoundary(at + needle.size())) {
                return at;
            }
        }
        return std::string::npos;
    }

  private:
    std::string text_;
    std::vector<std::size_t> ends_;
};

// Appended piece by piece: GCC 12 at -O3 takes "{" + std::string for an overlapping copy (a
// false -Wrestrict).
std::string placeholderToken(std::size_t number) {
    std::string token(1, '{');
    token += std::to_string(number);
    token += '}';
    return token;
}

void replaceAll(std::string& text, std::string_view token, std::string_view replacement) {
    for (std::size_t at = text.find(token); at != std::string::npos;
         at = text.find(token, at + replacement.size())) {
        text.replace(at, token.size(), replacement);
    }
}

// One template: the English source cut at "{0}", "{1}", ... into literals, and its translation.
class CompiledTemplate {
  public:
    // Placeholders are taken in ascending order from "{0}"; the first missing number ends the
    // scan. Nothing when there is no "{0}" or the literals hold fewer than 2 characters.
    static std::optional<CompiledTemplate> compile(const std::string& source, std::string target) {
        CompiledTemplate compiled;
        std::size_t cursor = 0;
        for (std::size_t at = source.find(placeholderToken(0)); at != std::string::npos;
             at = source.find(placeholderToken(compiled.placeholderCount_), cursor)) {
            compiled.sourceLiterals_.push_back(source.substr(cursor, at - cursor));
            cursor = at + placeholderToken(compiled.placeholderCount_).size();
            ++compiled.placeholderCount_;
        }
        if (compiled.placeholderCount_ == 0) {
            return std::nullopt;
        }
        compiled.sourceLiterals_.push_back(source.substr(cursor));
        for (const std::string& literal : compiled.sourceLiterals_) {
            compiled.literalLengths_.push_back(unicode::graphemeCount(literal));
            compiled.literalWeight_ += compiled.literalLengths_.back();
        }
        if (compiled.literalWeight_ < 2) {
            return std::nullopt;
        }
        compiled.targetTemplate_ = std::move(target);
        return compiled;
    }

    std::size_t literalWeight() const { return literalWeight_; }
    const std::string& firstLiteral() const { return sourceLiterals_.front(); }
    const std::string& lastLiteral() const { return sourceLiterals_.back(); }
    std::size_t firstLiteralLength() const { return literalLengths_.front(); }
    std::size_t lastLiteralLength() const { return literalLengths_.back(); }

    std::optional<std::string> apply(const CharacterText& english) const {
        const std::optional<std::vector<std::string_view>> captures = capture(english);
        if (!captures) {
            return std::nullopt;
        }
        // Each pass runs over the whole result so far, so a capture that itself holds a later
        // token is substituted as well.
        std::string result = targetTemplate_;
        for (std::size_t j = 0; j < captures->size(); ++j) {
            replaceAll(result, placeholderToken(j), (*captures)[j]);
        }
        return result;
    }

  private:
    std::optional<std::vector<std::string_view>> capture(const CharacterText& english) const {
        const std::string& text = english.text();
        if (english.count() < literalWeight_) {
            return std::nullopt;
        }
        if ((!firstLiteral().empty() && !english.startsWith(firstLiteral())) ||
            (!lastLiteral().empty() && !english.endsWith(lastLiteral()))) {
            return std::nullopt;
        }
        const std::size_t variableStart = firstLiteral().size();
        const std::size_t variableEnd = text.size() - lastLiteral().size();
        if (variableEnd < variableStart) {
            return std::nullopt;
        }
        std::vector<std::string_view> captures;
        std::size_t cursor = variableStart;
        for (std::size_t i = 1; i < placeholderCount_; ++i) {
            const std::string& middle = sourceLiterals_[i];
            const std::size_t at =
                middle.empty() ? std::string::npos : english.find(middle, cursor, variableEnd);
            if (at == std::string::npos || at == cursor) {
                return std::nullopt;
            }
            captures.push_back(std::string_view(text).substr(cursor, at - cursor));
            cursor = at + middle.size();
        }
        if (variableEnd <= cursor) {
            return std::nullopt;
        }
        captures.push_back(std::string_view(text).substr(cursor, variableEnd - cursor));
        return captures;
    }

    CompiledTemplate() = default;

    std::vector<std::string> sourceLiterals_;
    std::vector<std::size_t> literalLengths_;
    std::size_t placeholderCount_ = 0;
    std::string targetTemplate_;
    std::size_t literalWeight_ = 0;
};

using TemplateLists = std::unordered_map<std::string, std::vector<CompiledTemplate>>;

// A text of 2 or more characters is indexed under its first (or last) 3, or its 2.
std::string_view indexKey(const CharacterText& text, bool fromStart) {
    const std::size_t characters = std::min<std::size_t>(text.count(), 3);
    return fromStart ? text.first(characters) : text.last(characters);
}

std::optional<std::string> applyFirstMatching(const TemplateLists& lists, std::string_view key,
                                              const CharacterText& english) {
    const auto found = lists.find(std::string(key));
    if (found == lists.end()) {
        return std::nullopt;
    }
    for (const CompiledTemplate& candidate : found->second) {
        if (std::optional<std::string> text = candidate.apply(english)) {
            return text;
        }
    }
    return std::nullopt;
}

// The whole content of a regular file. A FIFO or device under a pack's name must not block
// or feed the loader, so only regular files are read.
std::string readRegularFile(const std::filesystem::path& path) {
    std::optional<std::string> content =
        readRegularFileContents(path, std::numeric_limits<std::size_t>::max());
    if (!content) {
        throw std::system_error(std::make_error_code(std::errc::no_such_file_or_directory),
                                path.string());
    }
    return std::move(*content);
}

bool hasCompressedExtension(const std::filesystem::path& file) {
    return unicode::lowercased(file.extension().string()) == ".lzfse";
}

// Translations merged over the search folders, lowest priority first.
struct MergedTranslations {
    TextMap strings;
    TemplateMap templates;
};

template <typename Map>
void mergeNonEmpty(const PelmLocalizationPack::TextMap& from, Map& into) {
    for (const auto& [key, text] : from) {
        if (!text.empty()) {
            into.insert_or_assign(unicode::canonical(key), text);
        }
    }
}

// Merges one pack file when it is usable; false sends the loader on to the next file name.
bool mergePackFile(const std::filesystem::path& file, bool compressed, MergedTranslations& merged) {
    std::string content;
    try {
        content = readRegularFile(file);
        if (compressed) {
            content = PelmLZFSE::decode(content, PelmLZFSE::packDecodedSizeLimit);
        }
    } catch (const std::exception&) {
        return false;
    }
    const nlohmann::json json = parseOutsideJSON(content);
    if (json.is_discarded()) {
        return false;
    }
    try {
        const PelmLocalizationPack pack = PelmLocalizationPack::fromJSON(json);
        if (!pack.strings.empty() || !pack.templates.empty()) {
            mergeNonEmpty(pack.strings, merged.strings);
            mergeNonEmpty(pack.templates, merged.templates);
            return true;
        }
    } catch (const PelmLocalizationPackError&) {
        // Not a pack; it may still be a flat one.
    }
    if (const std::optional<PelmLocalizationPack::TextMap> flat =
            PelmLocalizationPack::flatFromJSON(json)) {
        mergeNonEmpty(*flat, merged.strings);
        return true;
    }
    return false;
}

std::filesystem::path normalizedFolder(const std::filesystem::path& folder) {
    std::filesystem::path normal = folder.lexically_normal();
    if (!normal.has_filename() && normal.has_parent_path() && normal != normal.root_path()) {
        normal = normal.parent_path();
    }
    return normal;
}

}  // namespace

struct LoadedLanguageCatalog::TemplateIndex {
    TemplateLists byPrefix;
    TemplateLists bySuffix;
};

LoadedLanguageCatalog::LoadedLanguageCatalog() = default;

LoadedLanguageCatalog::LoadedLanguageCatalog(const TextMap& strings)
    : strings_(canonicalKeys(strings)) {}

LoadedLanguageCatalog::LoadedLanguageCatalog(const TextMap& strings, const TemplateMap& templates)
    : strings_(canonicalKeys(strings)) {
    auto index = std::make_shared<TemplateIndex>();
    for (const auto& [source, target] : templates) {
        if (target.empty()) {
            continue;
        }
        std::optional<CompiledTemplate> compiled =
            CompiledTemplate::compile(unicode::canonical(source), target);
        if (!compiled) {
            continue;
        }
        // Listed under its fixed start, else its fixed end; with neither it can never be found.
        if (compiled->firstLiteralLength() >= 2) {
            const CharacterText literal(compiled->firstLiteral());
            index->byPrefix[std::string(indexKey(literal, true))].push_back(*std::move(compiled));
        } else if (compiled->lastLiteralLength() >= 2) {
            const CharacterText literal(compiled->lastLiteral());
            index->bySuffix[std::string(indexKey(literal, false))].push_back(*std::move(compiled));
        }
    }
    for (TemplateLists* lists : {&index->byPrefix, &index->bySuffix}) {
        for (auto& [key, list] : *lists) {
            std::stable_sort(list.begin(), list.end(),
                             [](const CompiledTemplate& lhs, const CompiledTemplate& rhs) {
                                 return lhs.literalWeight() > rhs.literalWeight();
                             });
        }
    }
    if (!index->byPrefix.empty() || !index->bySuffix.empty()) {
        templates_ = std::move(index);
    }
}

const std::shared_ptr<const LoadedLanguageCatalog>& LoadedLanguageCatalog::empty() {
    static const std::shared_ptr<const LoadedLanguageCatalog> emptyCatalog =
        std::make_shared<const LoadedLanguageCatalog>();
    return emptyCatalog;
}

bool LoadedLanguageCatalog::isEmpty() const {
    return strings_.empty() && templates_ == nullptr;
}

std::optional<std::string> LoadedLanguageCatalog::lookup(std::optional<std::string_view> key,
                                                         std::string_view en) const {
    if (isEmpty()) {
        return std::nullopt;
    }
    std::string canonicalEnglish = unicode::canonical(en);
    if (std::optional<std::string> text = lookupKeyThenEnglish(strings_, key, canonicalEnglish)) {
        return text;
    }
    if (templates_ == nullptr) {
        return std::nullopt;
    }
    const CharacterText english(std::move(canonicalEnglish));
    if (english.count() <= 2) {
        return std::nullopt;
    }
    // The most specific index entry (3 characters) first, each list heaviest first.
    for (const bool fromStart : {true, false}) {
        const TemplateLists& lists = fromStart ? templates_->byPrefix : templates_->bySuffix;
        if (lists.empty()) {
            continue;
        }
        for (const std::size_t characters : {3, 2}) {
            const std::string_view key3or2 =
                fromStart ? english.first(characters) : english.last(characters);
            if (std::optional<std::string> text = applyFirstMatching(lists, key3or2, english)) {
                return text;
            }
        }
    }
    return std::nullopt;
}

PelmLocalizationStore::PelmLocalizationStore(CatalogLoader loader)
    : loader_(std::move(loader)),
      bundleResources_(loader_ ? std::nullopt : mainBundleResourcesDirectory()) {}

PelmLocalizationStore::PelmLocalizationStore(
    const std::vector<std::filesystem::path>& searchDirectories,
    std::optional<std::filesystem::path> bundleResources)
    : bundleResources_(std::move(bundleResources)) {
    for (const std::filesystem::path& folder : searchDirectories) {
        extraSearchDirectories_.push_back(normalizedFolder(folder));
    }
}

PelmLocalizationStore& PelmLocalizationStore::shared() {
    static PelmLocalizationStore store;
    return store;
}

namespace {

// Set when the program starts rather than at the shared store's first use, so that a language
// change preloads its pack even before the first text was looked up. PelmLanguage knows only
// the hook, which keeps the include arrow pointing from the store to the language.
[[maybe_unused]] const bool preloadsOnLanguageChange = [] {
    PelmLanguage::setPreloadHook(
        [](PelmLanguage language) { PelmLocalizationStore::shared().preloadIfNeeded(language); });
    return true;
}();

}  // namespace

std::filesystem::path PelmLocalizationStore::sharedSuiteLocalizationsDirectory() {
    return fennimorDirectory() / "Localizations";
}

std::filesystem::path PelmLocalizationStore::customLanguagePacksDirectory() {
    return sharedSuiteLocalizationsDirectory() / "Custom";
}

std::optional<std::filesystem::path> PelmLocalizationStore::mainBundleResourcesDirectory() {
    return PelmBundle::main().resourcesPath();
}

std::string PelmLocalizationStore::resolve(std::optional<std::string_view> key, std::string_view en,
                                           std::string_view tr, PelmLanguage language) const {
    if (std::optional<std::string> overridden = customOverride(key, en)) {
        return *std::move(overridden);
    }
    if (language == PelmLanguage::en) {
        return std::string(en);
    }
    if (language == PelmLanguage::tr) {
        return std::string(tr.empty() ? en : tr);
    }
    if (std::optional<std::string> found = catalog(language)->lookup(key, en)) {
        return *std::move(found);
    }
    // Only the two regional variants borrow from another pack; every other gap shows English.
    if (const std::optional<PelmLanguage> parent = language.fallbackParent()) {
        if (std::optional<std::string> found = catalog(*parent)->lookup(key, en)) {
            return *std::move(found);
        }
    }
    return std::string(en);
}

std::optional<std::string> PelmLocalizationStore::customOverride(
    std::optional<std::string_view> key, std::string_view en) const {
    {
        // Nearly always empty: then no text needs normalising on its way to the screen.
        const std::lock_guard guard(lock_);
        if (customOverrides_.empty()) {
            return std::nullopt;
        }
    }
    const std::string canonicalEnglish = unicode::canonical(en);
    const std::lock_guard guard(lock_);
    return lookupKeyThenEnglish(customOverrides_, key, canonicalEnglish);
}

void PelmLocalizationStore::replaceCustomOverrides(
    const std::unordered_map<std::string, std::string>& overrides) {
    auto canonicalOverrides = canonicalKeys(overrides);
    const std::lock_guard guard(lock_);
    customOverrides_ = std::move(canonicalOverrides);
}

void PelmLocalizationStore::loadJSONPack(const std::filesystem::path& file) {
    std::string content = readRegularFile(file);
    if (hasCompressedExtension(file)) {
        content = PelmLZFSE::decode(content, PelmLZFSE::packDecodedSizeLimit);
    }
    const nlohmann::json json = PelmLocalizationPack::parse(content);
    TextMap overrides;
    if (std::optional<PelmLocalizationPack::TextMap> flat =
            PelmLocalizationPack::flatFromJSON(json)) {
        overrides.insert(flat->begin(), flat->end());
    } else {
        // Empty translations are kept; the override lookup passes over them.
        const PelmLocalizationPack pack = PelmLocalizationPack::fromJSON(json);
        overrides.insert(pack.strings.begin(), pack.strings.end());
    }
    replaceCustomOverrides(overrides);
}

void PelmLocalizationStore::clearCustomPack() {
    const std::lock_guard guard(lock_);
    customOverrides_.clear();
}

void PelmLocalizationStore::registerSearchDirectory(const std::filesystem::path& folder) {
    std::filesystem::path normal = normalizedFolder(folder);
    const std::lock_guard guard(lock_);
    if (std::find(extraSearchDirectories_.begin(), extraSearchDirectories_.end(), normal) ==
        extraSearchDirectories_.end()) {
        extraSearchDirectories_.insert(extraSearchDirectories_.begin(), std::move(normal));
    }
    loadedCatalogs_.clear();
    ++cacheGeneration_;
}

std::shared_ptr<const LoadedLanguageCatalog> PelmLocalizationStore::catalog(
    PelmLanguage language) const {
    const std::string code(language.rawValue());
    std::uint64_t generation = 0;
    std::vector<std::filesystem::path> extraSearchDirectories;
    {
        const std::lock_guard guard(lock_);
        if (const auto cached = loadedCatalogs_.find(code); cached != loadedCatalogs_.end()) {
            return cached->second;
        }
        generation = cacheGeneration_;
        extraSearchDirectories = extraSearchDirectories_;
    }
    // Loaded without the lock so a slow pack never holds up texts of cached languages.
    std::shared_ptr<const LoadedLanguageCatalog> loaded =
        loader_ ? loader_(code)
                : loadCatalogFromDisk(code, candidateDirectories(extraSearchDirectories));
    if (!loaded) {
        loaded = LoadedLanguageCatalog::empty();
    }
    const std::lock_guard guard(lock_);
    if (generation == cacheGeneration_) {
        loadedCatalogs_.insert_or_assign(code, loaded);
    }
    return loaded;
}

void PelmLocalizationStore::preloadIfNeeded(PelmLanguage language) const {
    if (language == PelmLanguage::en || language == PelmLanguage::tr) {
        return;
    }
    (void)catalog(language);
}

void PelmLocalizationStore::reloadCatalogs() {
    const std::lock_guard guard(lock_);
    loadedCatalogs_.clear();
    ++cacheGeneration_;
}

std::vector<std::filesystem::path> PelmLocalizationStore::candidateDirectories(
    const std::vector<std::filesystem::path>& extraSearchDirectories) const {
    std::vector<std::filesystem::path> directories = extraSearchDirectories;
    directories.push_back(customLanguagePacksDirectory());
    if (bundleResources_) {
        directories.push_back(*bundleResources_ / "Localizations");
    }
    directories.push_back(sharedSuiteLocalizationsDirectory());
    return directories;
}

std::shared_ptr<const LoadedLanguageCatalog> PelmLocalizationStore::loadCatalogFromDisk(
    std::string_view code, const std::vector<std::filesystem::path>& directories) {
    // File names come from the language codes only, never from anything read from disk.
    const std::string compressedName = std::string(code) + ".json.lzfse";
    const std::string plainName = std::string(code) + ".json";
    MergedTranslations merged;
    // Lowest priority first, so that higher folders replace translations key by key; a folder
    // contributes one file: the compressed one when it loads, else the plain one.
    for (auto folder = directories.rbegin(); folder != directories.rend(); ++folder) {
        if (!mergePackFile(*folder / compressedName, true, merged)) {
            mergePackFile(*folder / plainName, false, merged);
        }
    }
    if (merged.strings.empty() && merged.templates.empty()) {
        return LoadedLanguageCatalog::empty();
    }
    return std::make_shared<const LoadedLanguageCatalog>(merged.strings, merged.templates);
}

}  // namespace pelm
