#include "dovrel/app/pages/PageStatusBanner.h"

namespace dovrel {

bool PageStatusBanner::looksSuccessful(std::string_view status) {
    return status.starts_with("✓ ");
}

PageStatusBanner PageStatusBanner::of(bool busy, std::string_view busyText,
                                      std::string_view status) {
    if (busy) {
        return {Kind::busy, std::string(busyText)};
    }
    if (status.empty()) {
        return {};
    }
    return {looksSuccessful(status) ? Kind::success : Kind::notice, std::string(status)};
}

std::string_view PageStatusBanner::symbolName() const {
    switch (kind) {
        case Kind::success:
            return "checkmark.circle.fill";
        case Kind::notice:
            return "info.circle.fill";
        case Kind::busy:
        case Kind::hidden:
            break;
    }
    return {};
}

}  // namespace dovrel
