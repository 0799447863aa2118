#pragma once

#include <cstdio>
#include <fstream>
#include <string>

// What the programs of the Studio's start-up benchmark write at their first full frame: one line
// "first-frame <resident kB>" on standard output, read by the benchmark that started them.
inline void reportFirstFrame() {
    long residentKB = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0) {
            residentKB = std::stol(line.substr(6));
        }
    }
    std::printf("first-frame %ld\n", residentKB);
    std::fflush(stdout);
}
