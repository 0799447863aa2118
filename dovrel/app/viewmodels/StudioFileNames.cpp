#include "dovrel/app/viewmodels/StudioFileNames.h"

namespace dovrel {

std::string StudioFileNames::hyphenatedRuns(std::string_view text, bool (*keep)(char),
                                            std::string_view fallback) {
    std::string result;
    bool pendingHyphen = false;
    for (const char character : text) {
        if (keep(character)) {
            if (pendingHyphen && !result.empty()) {
                result += '-';
            }
            pendingHyphen = false;
            result += character;
        } else {
            pendingHyphen = true;
        }
    }
    while (!result.empty() && result.front() == '-') {
        result.erase(result.begin());
    }
    while (!result.empty() && result.back() == '-') {
        result.pop_back();
    }
    return result.empty() ? std::string(fallback) : result;
}

namespace {

bool isLowerAlphanumericOrMark(char character) {
    return (character >= 'a' && character <= 'z') || (character >= '0' && character <= '9') ||
           character == '-' || character == '_';
}

bool isAlphanumericOrMark(char character) {
    return isLowerAlphanumericOrMark(character) || (character >= 'A' && character <= 'Z');
}

// ASCII only: a letter outside a to z is replaced anyway, whatever case it has.
std::string asciiLowerCased(std::string_view text) {
    std::string lowered(text);
    for (auto& character : lowered) {
        if (character >= 'A' && character <= 'Z') {
            character = static_cast<char>(character - 'A' + 'a');
        }
    }
    return lowered;
}

}  // namespace

std::string StudioFileNames::snapshotExport(std::string_view snapshotName) {
    return hyphenatedRuns(asciiLowerCased(snapshotName), isLowerAlphanumericOrMark, "snapshot") +
           ".dovrel.json";
}

std::string StudioFileNames::wifiQRCode(std::string_view networkName) {
    return "wifi-" + hyphenatedRuns(networkName, isAlphanumericOrMark, "network") + ".png";
}

std::string StudioFileNames::customProfileExport(std::string_view profileId) {
    return std::string(profileId) + ".dovrel-profile.json";
}

std::string StudioFileNames::profileApplyScript(std::string_view profileId) {
    return "dovrel-" + std::string(profileId) + ".sh";
}

}  // namespace dovrel
