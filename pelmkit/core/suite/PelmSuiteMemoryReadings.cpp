/*
 * Gathers memory figures from kernel files under configurable roots and counts the mounted
 * sparse-bundle pools. The kernel reading combines meminfo (total, used, compressed), the swap
 * table (sizes and whether every area sits on a cryptsetup mapping) and the memory pressure file
 * (a level name). The pool reading lists bundles in the cache pool folder and in an optional
 * custom folder named by a config file, then measures each bundle's mount point with statvfs.
 * Sources that are missing or unreadable give fallback values instead of errors.
 */
#include "pelmkit/core/suite/PelmSuiteMemoryReadings.h"

#include "pelmkit/core/files/PelmApplicationSupport.h"
#include "pelmkit/core/files/PelmHomeFolder.h"
#include "pelmkit/core/suite/PelmSuiteFiles.h"
#include "pelmkit/core/text/PelmOutsideJSON.h"
#include "pelmkit/core/text/PelmUnicode.h"

#include <nlohmann/json.hpp>

#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <system_error>

namespace pelm::PelmSuiteMemoryReadings {
namespace {

namespace fs = std::filesystem;

constexpr std::int64_t kibibyte = 1024;

// "Key:   1234 kB" lines of /proc/meminfo, in bytes.
std::map<std::string, std::int64_t> readMeminfo(const fs::path& procRoot) {
    std::map<std::string, std::int64_t> values;
    const std::optional<std::string> text = PelmSuiteFiles::readWholeFile(procRoot / "meminfo");
    if (!text) {
        return values;
    }
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        const std::size_t colon = line.find(':');
        if (colon == std::string::npos) {
            continue;
        }
        std::istringstream rest(line.substr(colon + 1));
        long long number = 0;
        std::string unit;
        if (!(rest >> number)) {
            continue;
        }
        rest >> unit;
        values[line.substr(0, colon)] = unit == "kB" ? number * kibibyte : number;
    }
    return values;
}

// Used only when meminfo has no MemTotal; gives 0 when sysconf cannot tell.
std::int64_t physicalMemoryOfMachine() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    return pages > 0 && pageSize > 0 ? static_cast<std::int64_t>(pages) * pageSize : 0;
}

// The kernel writes blanks in swap file names as "\040".
std::string unescapeOctal(const std::string& text) {
    std::string plain;
    for (std::size_t index = 0; index < text.size(); ++index) {
        if (text[index] == '\\' && index + 3 < text.size()) {
            const std::string digits = text.substr(index + 1, 3);
            if (std::all_of(digits.begin(), digits.end(),
                            [](char digit) { return digit >= '0' && digit <= '7'; })) {
                plain += static_cast<char>(std::stoi(digits, nullptr, 8));
                index += 3;
                continue;
            }
        }
        plain += text[index];
    }
    return plain;
}

// A swap area on a device-mapper device set up by cryptsetup ("CRYPT-" uuid).
bool isEncryptedSwapArea(const std::string& filename, const fs::path& sysRoot) {
    // Only device paths can be mappings, so a swap file is never counted as encrypted.
    if (filename.rfind("/dev/", 0) != 0) {
        return false;
    }
    std::error_code error;
    fs::path device = filename;
    // A link is resolved so that the sysfs lookup uses the name of the real device node.
    if (fs::is_symlink(device, error)) {
        device = fs::canonical(device, error);
        if (error) {
            return false;
        }
    }
    const std::optional<std::string> uuid =
        PelmSuiteFiles::readWholeFile(sysRoot / "block" / device.filename() / "dm" / "uuid");
    return uuid && uuid->rfind("CRYPT-", 0) == 0;
}

// Sizes in the swap table are in KiB. Areas are summed, and swapEncrypted is true only when at
// least one area was read and every one of them is encrypted, so having no swap is not reported as
// encrypted swap.
void readSwaps(const PelmVirtualMemorySources& sources, PelmKernelMemoryReading& reading) {
    const std::optional<std::string> text =
        PelmSuiteFiles::readWholeFile(sources.procRoot / "swaps");
    if (!text) {
        return;
    }
    std::istringstream lines(*text);
    std::string line;
    std::getline(lines, line);  // column titles
    int areas = 0;
    bool allEncrypted = true;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string filename, type;
        long long size = 0, used = 0;
        // A line that does not parse counts as no area and does not affect the encryption answer.
        if (!(fields >> filename >> type >> size >> used)) {
            continue;
        }
        ++areas;
        reading.swapTotal += size * kibibyte;
        reading.swapUsed += used * kibibyte;
        // Short-circuiting stops further device lookups once one area is found unencrypted.
        allEncrypted =
            allEncrypted && isEncryptedSwapArea(unescapeOctal(filename), sources.sysRoot);
    }
    reading.swapEncrypted = areas > 0 && allEncrypted;
}

// The share of the last ten seconds in which some (or all) tasks waited for memory. Ten
// percent of full stalls is what we call critical and ten percent of partial stalls a warning.
std::string pressureLevel(const fs::path& procRoot) {
    const std::optional<std::string> text =
        PelmSuiteFiles::readWholeFile(procRoot / "pressure" / "memory");
    if (!text) {
        return "normal";
    }
    std::map<std::string, double> averages;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string kind, average;
        if (fields >> kind >> average && average.rfind("avg10=", 0) == 0) {
            averages[kind] = std::strtod(average.c_str() + 6, nullptr);
        }
    }
    if (averages["full"] >= 10) {
        return "critical";
    }
    if (averages["some"] >= 10) {
        return "warning";
    }
    return "normal";
}

// Order of choice: an explicit source, then XDG_CACHE_HOME when it is an absolute path, then
// .cache in the home folder, then the system temporary folder.
fs::path cachesDirectory(const PelmVirtualMemorySources& sources) {
    if (sources.cachesDirectory) {
        return *sources.cachesDirectory;
    }
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/') {
        return cache;
    }
    if (const std::optional<fs::path> home = currentUserHomeFolder()) {
        return *home / ".cache";
    }
    return fs::temp_directory_path();
}

// The cache pool folder always comes first. A custom folder is added only when config.json parses
// to an object whose customPoolDirectory is a string that is not blank after trimming.
std::vector<fs::path> poolFolders(const PelmVirtualMemorySources& sources) {
    std::vector<fs::path> folders{cachesDirectory(sources) / "Vimbrel" / "Pools"};
    const fs::path support = sources.applicationSupportDirectory
                                 ? *sources.applicationSupportDirectory
                                 : applicationSupportDirectory();
    const std::optional<std::string> config =
        PelmSuiteFiles::readWholeFile(support / "Vimbrel" / "config.json");
    if (!config) {
        return folders;
    }
    const nlohmann::json parsed = parseOutsideJSON(*config);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return folders;
    }
    const auto custom = parsed.find("customPoolDirectory");
    if (custom != parsed.end() && custom->is_string()) {
        const std::string trimmedPath = unicode::trimmed(custom->get_ref<const std::string&>());
        if (!trimmedPath.empty()) {
            folders.emplace_back(custom->get<std::string>());
        }
    }
    return folders;
}

std::string lowercasedASCII(std::string text) {
    // Taking unsigned char keeps bytes above 127 from reaching tolower as negative values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char character) {
        return static_cast<char>(std::tolower(character));
    });
    return text;
}

}  // namespace

// When MemTotal is missing, only the total is filled, from sysconf, and used and compressed stay
// as constructed. Without MemAvailable, available is estimated as MemFree + Buffers + Cached. E.g.
// a total of 16 GiB with 4 GiB available gives 12 GiB used. The clamp keeps used within 0..total.
PelmKernelMemoryReading readKernelMemoryAndSwap(const PelmVirtualMemorySources& sources) {
    PelmKernelMemoryReading reading;
    const std::map<std::string, std::int64_t> meminfo = readMeminfo(sources.procRoot);
    const auto value = [&meminfo](const char* key) -> std::optional<std::int64_t> {
        const auto found = meminfo.find(key);
        return found != meminfo.end() ? std::optional(found->second) : std::nullopt;
    };
    const std::optional<std::int64_t> total = value("MemTotal");
    reading.physicalTotal = total ? *total : physicalMemoryOfMachine();
    if (total) {
        std::int64_t available = 0;
        if (const auto memAvailable = value("MemAvailable")) {
            available = *memAvailable;
        } else {
            available = value("MemFree").value_or(0) + value("Buffers").value_or(0) +
                        value("Cached").value_or(0);
        }
        reading.physicalUsed = std::clamp<std::int64_t>(*total - available, 0, *total);
        // Zswap is 0 when meminfo does not list it.
        reading.compressed = value("Zswap").value_or(0);
    }
    // Swap and pressure are read whether or not meminfo was usable.
    readSwaps(sources, reading);
    reading.pressureLevel = pressureLevel(sources.procRoot);
    return reading;
}

// Bundles are keyed by their stem, and duplicates across both folders count once. Each bundle is
// looked for as a mount point of the same name under volumesRoot, and a folder that cannot be
// listed is skipped.
PelmSparseDiskReading detectMountedVimbrelSparseDisks(const PelmVirtualMemorySources& sources) {
    PelmSparseDiskReading reading;
    std::set<std::string> seen;
    for (const fs::path& folder : poolFolders(sources)) {
        std::error_code error;
        fs::directory_iterator entries(folder, error);
        if (error) {
            continue;
        }
        for (const fs::directory_entry& entry : entries) {
            const std::string fileName = entry.path().filename().string();
            // Hidden entries are skipped, and the extension test ignores case, so
            // "Pool.SparseBundle" counts.
            if (fileName.empty() || fileName.front() == '.' ||
                lowercasedASCII(entry.path().extension().string()) != ".sparsebundle") {
                continue;
            }
            const std::string name = entry.path().stem().string();
            // The name is marked seen before the mount check, so a same-named bundle in a later
            // folder is not tried again.
            if (!seen.insert(name).second) {
                continue;
            }
            const fs::path mountPoint = sources.volumesRoot / name;
            struct statvfs volume {};
            if (!fs::exists(mountPoint, error) || statvfs(mountPoint.c_str(), &volume) != 0) {
                continue;
            }
            // f_blocks and f_bavail are counted in units of f_frsize, and f_bavail excludes
            // reserved blocks, so those count as used. E.g. 1000 blocks of 4096 bytes with 250
            // available gives 4096000 total and 3072000 used.
            const auto total = static_cast<std::int64_t>(volume.f_blocks * volume.f_frsize);
            const auto available = static_cast<std::int64_t>(volume.f_bavail * volume.f_frsize);
            // A volume reporting zero size is not counted.
            if (total > 0) {
                ++reading.count;
                reading.totalCapacityBytes += total;
                reading.usedBytes += std::max<std::int64_t>(0, total - available);
                reading.names.push_back(name);
            }
        }
    }
    return reading;
}

}  // namespace pelm::PelmSuiteMemoryReadings
