// The `defaults` stand-in: macOS's user-defaults command over Dovrel's preference store.

#include "platform/defaults/DefaultsCommand.h"
#include "platform/prefstore/PreferenceStore.h"
#include "platform/prefstore/ProtectedContainers.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <iostream>
#include <string_view>
#include <thread>
#include <vector>

namespace {

// Lets tests make the command outlast a caller's time-out: it sleeps before doing anything, so a
// command ended during the delay has changed nothing.
void sleepForTestDelay() {
    const char* text = std::getenv("DOVREL_DEFAULTS_STANDIN_DELAY_MS");
    if (text == nullptr) {
        return;
    }
    std::string_view digits(text);
    long milliseconds = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), milliseconds);
    if (error == std::errc() && end == digits.data() + digits.size() && milliseconds > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
}

}  // namespace

int main(int argc, char** argv) {
    sleepForTestDelay();
    try {
        std::vector<std::string> arguments(argv + 1, argv + argc);
        platform::PreferenceStore store(platform::PreferenceStore::defaultRoot());
        platform::DefaultsCommand command(store, platform::hasFullDiskAccess(store.root()),
                                          std::cout, std::cerr);
        int status = command.run(arguments);
        std::cout.flush();
        return std::cout ? status : 1;
    } catch (const std::exception& error) {
        std::cerr << "defaults: " << error.what() << "\n";
        return 1;
    }
}
