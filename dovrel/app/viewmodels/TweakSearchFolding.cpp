#include "dovrel/app/viewmodels/TweakSearchFolding.h"

#include "pelmkit/core/text/PelmUnicode.h"

#include <unicode/translit.h>
#include <unicode/unistr.h>
#include <unicode/utypes.h>

#include <algorithm>
#include <memory>

namespace dovrel {

namespace {

// Decomposes, drops the combining marks that carry the diacritics, and composes again. Building
// a transliterator parses its rules, so each thread keeps its own (they are not thread-safe).
icu::Transliterator* diacriticRemover() {
    thread_local const std::unique_ptr<icu::Transliterator> remover = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::Transliterator> made(icu::Transliterator::createInstance(
            "NFD; [:Nonspacing Mark:] Remove; NFC", UTRANS_FORWARD, status));
        return U_SUCCESS(status) ? std::move(made) : nullptr;
    }();
    return remover.get();
}

bool isAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string foldForSearch(std::string_view text) {
    // Before any folding: the root case folding would turn "İ" into "i̇" (with a combining dot)
    // and leave "ı" alone, and neither would then meet a plain "i".
    icu::UnicodeString folded = icu::UnicodeString::fromUTF8(
        icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    folded.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x0130)), "i");
    folded.findAndReplace("I", "i");
    folded.findAndReplace(icu::UnicodeString(static_cast<UChar32>(0x0131)), "i");
    // ASCII carries no diacritics, and the first transliterator made loads ICU's whole registry
    // of them: the Studio's start-up filters with an empty search and must not pay for it.
    if (!isAscii(text)) {
        if (auto* remover = diacriticRemover()) {
            remover->transliterate(folded);
        }
    }
    folded.foldCase();
    std::string result;
    folded.toUTF8String(result);
    return pelm::unicode::trimmed(result);
}

}  // namespace dovrel
