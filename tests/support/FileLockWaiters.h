#pragma once

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace test_support {

// Whether some thread or process waits for the flock of `file` now: the kernel lists a blocked
// waiter in /proc/locks with "->" before the lock's pid and "<major>:<minor>:<inode>" of the file.
inline bool someoneWaitsForLock(const std::filesystem::path& file) {
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0) {
        return false;
    }
    char device[64];
    std::snprintf(device, sizeof device, " %02x:%02x:%llu ", ::major(status.st_dev),
                  ::minor(status.st_dev), static_cast<unsigned long long>(status.st_ino));
    std::ifstream locks("/proc/locks");
    std::string line;
    while (std::getline(locks, line)) {
        if (line.find("->") != std::string::npos && line.find(device) != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace test_support
