#include "tests/support/ScopedTestHome.h"

#include <optional>

namespace test_support {

ScopedTestHome::ScopedTestHome() {
    for (const auto& [name, value] : variables()) {
        std::filesystem::create_directories(value);
        variables_.emplace_back(name, value);
    }
    variables_.emplace_back("DOVREL_FULL_DISK_ACCESS", std::nullopt);
}

std::vector<std::pair<std::string, std::string>> ScopedTestHome::variables() const {
    return {
        {"HOME", home().string()},
        {"XDG_DATA_HOME", dataHome().string()},
        {"XDG_CONFIG_HOME", configHome().string()},
        {"XDG_CACHE_HOME", cacheHome().string()},
        {"DOVREL_PREFERENCES_DIR", preferences().string()},
    };
}

}  // namespace test_support
