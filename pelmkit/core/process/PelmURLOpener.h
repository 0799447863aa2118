#pragma once

#include <filesystem>
#include <string>

namespace pelm {

// Shows web addresses in the user's default browser through xdg-open.
namespace PelmURLOpener {

// Hands `url` to xdg-open as its only argument (no shell) and returns at once: xdg-open may wait
// for the browser it started, so it runs on a thread of its own. Never fails; without xdg-open
// nothing happens.
void open(const std::string& url);

// Runs `program` with `url` as its only argument and waits for it; true when it exited with
// status 0. Launch failures count as false.
bool runOpener(const std::filesystem::path& program, const std::string& url);

}  // namespace PelmURLOpener

}  // namespace pelm
