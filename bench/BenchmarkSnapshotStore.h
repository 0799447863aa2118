#pragma once

#include "dovrel/core/catalog/TweakCatalog.h"
#include "dovrel/core/models/TweakSnapshot.h"
#include "dovrel/core/store/TweakStoreCoding.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

// Puts `count` real snapshots in the store's file `file` (none: no file), as the store keeps
// them: every tweak the Studio writes, with alternating values, about 19 kB each. Returns the
// file's size.
inline std::uintmax_t writeBenchmarkSnapshots(const std::filesystem::path& file, int count) {
    std::filesystem::remove(file);
    if (count == 0) {
        return 0;
    }
    nlohmann::json list = nlohmann::json::array();
    const auto start = std::chrono::system_clock::now() - std::chrono::hours(24 * 365);
    for (int index = 0; index < count; ++index) {
        dovrel::TweakSnapshot snapshot;
        snapshot.id = dovrel::Uuid::random();
        snapshot.name = "Snapshot " + std::to_string(index + 1);
        snapshot.createdAt = start + std::chrono::minutes(index);
        if (index % 3 == 0) {
            snapshot.notes = "Before the " + std::to_string(index) + "th change";
        }
        for (const auto& tweak : dovrel::TweakCatalog::executableTweaks()) {
            snapshot.entries[tweak.id] =
                index % 2 == 0 ? tweak.recommendedValue : tweak.macOSDefaultValue;
        }
        list.push_back(snapshot);
    }
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << dovrel::TweakStoreCoding::encode(list);
    return std::filesystem::file_size(file);
}
