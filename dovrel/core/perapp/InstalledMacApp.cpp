/*
 * Decides whether an app needs Full Disk Access by looking its bundle identifier up among the
 * catalog's sandboxed container domains. Hashes an app over the same three fields that its
 * equality compares.
 */
#include "dovrel/core/perapp/InstalledMacApp.h"

#include "dovrel/core/models/TweakDescriptor.h"

namespace dovrel {

bool InstalledMacApp::requiresFullDiskAccess() const {
    return TweakDescriptor::sandboxedContainerDomains().count(bundleIdentifier) != 0;
}

}  // namespace dovrel

std::size_t std::hash<dovrel::InstalledMacApp>::operator()(
    const dovrel::InstalledMacApp& app) const noexcept {
    std::size_t seed = std::hash<std::string>{}(app.bundleIdentifier);
    for (const std::size_t part :
         {std::hash<std::string>{}(app.displayName), std::filesystem::hash_value(app.appURL)}) {
        // Order-dependent mixing with shifts and a fixed constant.
        seed ^= part + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
    }
    return seed;
}
