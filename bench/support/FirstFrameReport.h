#pragma once

#include <cstdio>
#include <fstream>
#include <string>

// A line of the process's status such as "VmRSS:" (resident now) or "VmHWM:" (the peak), in
// kilobytes.
inline long residentKB(const std::string& field) {
    long kilobytes = 0;
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind(field, 0) == 0) {
            kilobytes = std::stol(line.substr(field.size()));
        }
    }
    return kilobytes;
}

// What the programs of the Studio's start-up benchmark write at their first full frame: one line
// "first-frame <resident kB>" on standard output, read by the benchmark that started them.
inline void reportFirstFrame() {
    std::printf("first-frame %ld\n", residentKB("VmRSS:"));
    std::fflush(stdout);
}
