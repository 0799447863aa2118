#include "tests/support/CommaLocale.h"

#include <stdlib.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace test_support {

namespace {

// Whether the current locale really writes a decimal comma.
bool printsDecimalComma() {
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 1.5);
    return std::strcmp(probe, "1,5") == 0;
}

bool setCommaLocale() {
    for (const char* name : {"tr_TR.UTF-8", "de_DE.UTF-8", "tr_TR.utf8", "de_DE.utf8"}) {
        if (std::setlocale(LC_ALL, name) != nullptr) {
            return true;
        }
    }
    return false;
}

}  // namespace

CommaLocale::CommaLocale() {
    if (!setCommaLocale()) {
        const std::string command = "localedef -i tr_TR -f UTF-8 '" +
                                    (folder_.path() / "tr_TR.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) == 0) {
            ::setenv("LOCPATH", folder_.path().c_str(), 1);
            setCommaLocale();
        }
    }
    active_ = printsDecimalComma();
}

CommaLocale::~CommaLocale() {
    std::setlocale(LC_ALL, "C");
    ::unsetenv("LOCPATH");
}

}  // namespace test_support
