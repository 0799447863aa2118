/*
 * Checks the virtual-memory readings against a fake proc, sys and Volumes tree built under a
 * temporary directory, so no result depends on the host's real memory. The fixture points a
 * PelmVirtualMemorySources at that tree and seeds meminfo, swaps, a device-mapper swap device and
 * zero pressure, and tests overwrite single files before reading again. Kernel figures come from
 * PelmSuiteMemoryReadings. The merged view comes from PelmSuiteTelemetryBus, which lays a fresh
 * status published by a live sibling process over the kernel's reading. The last test covers
 * PelmVirtualMemorySummary's text, token and percentage helpers on hand-built values.
 */
#include "pelmkit/core/suite/PelmSuiteMemoryReadings.h"
#include "pelmkit/core/suite/PelmSuiteTelemetryBus.h"
#include "pelmkit/core/suite/PelmVirtualMemorySummary.h"

#include "tests/pelmkit/PelmSuiteTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>
#include <vector>

namespace pelm {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using test_support::TemporaryDirectory;
using test_support::writeFile;

// Kernel files state sizes in kB, and the expected byte values multiply by this, so the reader
// takes each kB as 1024 bytes.
constexpr std::int64_t KiB = 1024;

class PelmSuiteVirtualMemoryTest : public ::testing::Test {
  protected:
    // Every test starts from this tree. Used memory is MemTotal minus MemAvailable, 16000000 -
    // 6000000 = 10000000 kB, and the single swap partition sits on dm-1.
    void SetUp() override {
        fs::create_directories(proc / "pressure");
        fs::create_directories(sys);
        fs::create_directories(volumes);
        sources.procRoot = proc;
        sources.sysRoot = sys;
        sources.volumesRoot = volumes;
        sources.cachesDirectory = root.path() / "Caches";
        sources.applicationSupportDirectory = root.path() / "Support";
        writeFile(proc / "meminfo",
                  "MemTotal:       16000000 kB\nMemFree:         1000000 kB\n"
                  "MemAvailable:    6000000 kB\nZswap:            250000 kB\n");
        writeFile(proc / "swaps",
                  "Filename\tType\tSize\tUsed\tPriority\n"
                  "/dev/dm-1\tpartition\t2000000\t500000\t-2\n");
        // The reader follows /dev/dm-1 to this sysfs entry. The CRYPT-LUKS2 uuid here makes swap
        // count as encrypted, while the LVM uuid given to dm-2 later does not.
        fs::create_directories(sys / "block/dm-1/dm");
        writeFile(sys / "block/dm-1/dm/uuid", "CRYPT-LUKS2-abc-cryptswap\n");
        writeFile(proc / "pressure/memory",
                  "some avg10=0.00 avg60=0.00 avg300=0.00 total=0\n"
                  "full avg10=0.00 avg60=0.00 avg300=0.00 total=0\n");
    }

    // Builds a status that disagrees with the kernel almost everywhere, so each merged field shows
    // which side won: a physical total of 0, swap used far above its 1-byte total, and encryption
    // false against the kernel's true. The sender is this test process, so it passes as a live
    // sibling.
    VimbrelLiveStatus freshStatus(PelmSuiteDate now) const {
        VimbrelLiveStatus status;
        status.timestamp = now;
        status.senderPID = getpid();
        status.physicalTotalBytes = 0;
        status.physicalUsedBytes = 9;
        status.swapTotalBytes = 1;
        status.swapUsedBytes = 4000000000;
        status.swapFileCount = 3;
        status.swapEncrypted = false;
        status.pressureLevel = "elevated";
        status.activeDiskPoolCount = 1;
        status.diskPoolVirtualBytes = 64000000000;
        status.diskPoolNames = {"Main"};
        status.mountedRAMDiskCount = 1;
        status.ramDiskTotalBytes = 2000000000;
        status.ramDiskNames = {"Scratch"};
        status.frozenAppCount = 2;
        status.frozenPIDs = {812, 90};
        status.reclaimedFromFrozenBytes = 123;
        return status;
    }

    // Declared first because members initialise in declaration order, and the paths below are
    // built from it.
    TemporaryDirectory root;
    fs::path proc = root.path() / "proc";
    fs::path sys = root.path() / "sys";
    fs::path volumes = root.path() / "Volumes";
    fs::path suite = root.path() / "SuiteTelemetry";
    PelmVirtualMemorySources sources;
};

TEST_F(PelmSuiteVirtualMemoryTest, KernelReadingFromProc) {
    // Pressure reads as normal because every avg in the seeded file is 0.00.
    EXPECT_EQ(PelmSuiteMemoryReadings::readKernelMemoryAndSwap(sources),
              (PelmKernelMemoryReading{16000000 * KiB, 10000000 * KiB, 250000 * KiB, 2000000 * KiB,
                                       500000 * KiB, true, "normal"}));
}

// Each case replaces swaps and pressure in the same tree, so dm-1 still resolves to the encrypted
// device.
TEST_F(PelmSuiteVirtualMemoryTest, SwapEncryptionAndPressureWords) {
    struct Case {
        const char* label;
        std::string swaps;
        std::string pressure;
        bool encrypted;
        const char* level;
    };
    // A file-backed swap beside the encrypted partition makes the whole swap unencrypted; the \040
    // is the octal escape /proc/swaps uses for a space. A some avg10 of 12 gives warning, a some
    // avg10 of 50 with a full avg10 of 10 gives critical, and an empty pressure file stays normal.
    const std::vector<Case> cases = {
        {"a plain swap file beside the encrypted device",
         "Filename Type Size Used Priority\n/dev/dm-1 partition 10 0 -2\n"
         "/swap\\040file file 10 0 -3\n",
         "some avg10=12.00 avg60=1 avg300=0 total=9\nfull avg10=1.00 avg60=0 avg300=0 total=1\n",
         false, "warning"},
        {"device-mapper device that is not dm-crypt",
         "Filename Type Size Used Priority\n/dev/dm-2 partition 10 0 -2\n",
         "some avg10=50 avg60=0 avg300=0 total=9\nfull avg10=10.00 avg60=0 avg300=0 total=1\n",
         false, "critical"},
        {"no swap at all", "Filename Type Size Used Priority\n", "", false, "normal"},
    };
    // dm-2 is a device-mapper device, but its LVM uuid means it is not taken as encrypted.
    fs::create_directories(sys / "block/dm-2/dm");
    writeFile(sys / "block/dm-2/dm/uuid", "LVM-abc\n");
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        writeFile(proc / "swaps", testCase.swaps);
        writeFile(proc / "pressure/memory", testCase.pressure);
        const PelmKernelMemoryReading reading =
            PelmSuiteMemoryReadings::readKernelMemoryAndSwap(sources);
        EXPECT_EQ(reading.swapEncrypted, testCase.encrypted);
        EXPECT_EQ(reading.pressureLevel, testCase.level);
    }
}

// With all three files gone, the reading is zeros and normal. The encrypted dm-1 entry left in sys
// does not make swap count as encrypted, because no swap is listed.
TEST_F(PelmSuiteVirtualMemoryTest, UnreadableSourcesFallBackAndNeverClaimEncryption) {
    fs::remove(proc / "meminfo");
    fs::remove(proc / "swaps");
    fs::remove(proc / "pressure/memory");
    const PelmKernelMemoryReading reading =
        PelmSuiteMemoryReadings::readKernelMemoryAndSwap(sources);
    EXPECT_EQ(reading.physicalUsed, 0);
    EXPECT_EQ(reading.compressed, 0);
    EXPECT_EQ(reading.swapTotal, 0);
    EXPECT_EQ(reading.swapUsed, 0);
    EXPECT_FALSE(reading.swapEncrypted);
    EXPECT_EQ(reading.pressureLevel, "normal");
}

// A null second argument and no published status yield exactly the kernel's figures, with
// isVimbrelRunning and every sibling-only field left at its default.
TEST_F(PelmSuiteVirtualMemoryTest, WithoutStatusTheSummaryIsTheKernelsReading) {
    const PelmSuiteTelemetryBus bus(suite, nullptr, sources);
    const PelmVirtualMemorySummary summary =
        bus.readVirtualMemorySummary(std::chrono::system_clock::now());
    PelmVirtualMemorySummary expected;
    expected.physicalTotalBytes = 16000000 * KiB;
    expected.physicalUsedBytes = 10000000 * KiB;
    expected.compressedBytes = 250000 * KiB;
    expected.swapTotalBytes = 2000000 * KiB;
    expected.swapUsedBytes = 500000 * KiB;
    expected.swapEncrypted = true;
    expected.pressureLevel = "normal";
    EXPECT_EQ(summary, expected);
}

TEST_F(PelmSuiteVirtualMemoryTest, FreshStatusOfALiveSiblingWinsWhereItKnows) {
    // Truncated to whole seconds so that ages are exact. The status is 18 seconds old and still
    // accepted, while 19 seconds either way is rejected below.
    const PelmSuiteDate now = wholeSeconds(std::chrono::system_clock::now());
    const PelmSuiteTelemetryBus bus(suite, nullptr, sources);
    bus.publishVimbrelStatus(freshStatus(now - 18s), false);

    const PelmVirtualMemorySummary summary = bus.readVirtualMemorySummary(now);
    EXPECT_TRUE(summary.isVimbrelRunning);
    EXPECT_EQ(summary.physicalTotalBytes, 16000000 * KiB);  // the status's 0 is not known
    EXPECT_EQ(summary.physicalUsedBytes, 9);
    // The status carries no compressed figure, so the kernel's Zswap value stays.
    EXPECT_EQ(summary.compressedBytes, 250000 * KiB);
    EXPECT_EQ(summary.swapTotalBytes, 2000000 * KiB);  // the larger of the two
    // Taken from the status even though it exceeds both swap totals.
    EXPECT_EQ(summary.swapUsedBytes, 4000000000);
    EXPECT_EQ(summary.swapFileCount, 3);
    // The status's false overrides the kernel's encrypted dm-1.
    EXPECT_FALSE(summary.swapEncrypted);
    EXPECT_EQ(summary.pressureLevel, "elevated");
    EXPECT_EQ(summary.diskPoolNames, std::vector<std::string>{"Main"});
    EXPECT_EQ(summary.ramDiskNames, std::vector<std::string>{"Scratch"});
    EXPECT_EQ(summary.frozenPIDs, (std::vector<std::int32_t>{812, 90}));
    EXPECT_EQ(summary.reclaimedFromFrozenBytes, 123);

    struct Case {
        const char* label;
        PelmSuiteDate timestamp;
        std::int32_t pid;
    };
    // Forks a child that exits at once and reaps it, leaving a pid that names no running process
    // for the ended-sender case.
    const pid_t child = fork();
    if (child == 0) {
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // Each case overwrites the status published before it. A 19-second age, a 19-second future
    // timestamp, pid 0 or a reaped pid each make the bus fall back wholly to the kernel reading.
    for (const Case& testCase : {Case{"19 seconds old", now - 19s, getpid()},
                                 Case{"19 seconds ahead", now + 19s, getpid()},
                                 Case{"no sender", now, 0}, Case{"ended sender", now, child}}) {
        SCOPED_TRACE(testCase.label);
        VimbrelLiveStatus stale = freshStatus(testCase.timestamp);
        stale.senderPID = testCase.pid;
        bus.publishVimbrelStatus(stale, false);
        const PelmVirtualMemorySummary ignored = bus.readVirtualMemorySummary(now);
        EXPECT_FALSE(ignored.isVimbrelRunning);
        EXPECT_EQ(ignored.physicalUsedBytes, 10000000 * KiB);
        EXPECT_EQ(ignored.swapFileCount, 0);
        EXPECT_TRUE(ignored.frozenPIDs.empty());
    }
}

// The default folder holds Alpha, Beta with an upper-case extension, a hidden bundle, a .dmg and a
// bundle with no volume; the custom folder repeats Alpha and adds Epsilon. Only Alpha, Beta and
// Epsilon count. The Hidden and Gamma volumes exist, but their images are skipped, Unmounted has
// no volume, and the second Alpha is a repeated name.
TEST_F(PelmSuiteVirtualMemoryTest, MountedSparseBundlesAreCountedOncePerName) {
    const fs::path pools = root.path() / "Caches/Vimbrel/Pools";
    const fs::path custom = root.path() / "custom pools";
    for (const char* entry : {"Alpha.sparsebundle", "Beta.SPARSEBUNDLE", ".Hidden.sparsebundle",
                              "Gamma.dmg", "Unmounted.sparsebundle"}) {
        fs::create_directories(pools / entry);
    }
    for (const char* entry : {"Alpha.sparsebundle", "Epsilon.sparsebundle"}) {
        fs::create_directories(custom / entry);
    }
    fs::create_directories(root.path() / "Support/Vimbrel");
    // The settings file names the extra pool folder, which is read after the default one.
    writeFile(root.path() / "Support/Vimbrel/config.json",
              R"({"customPoolDirectory":")" + custom.string() + R"("})");
    for (const char* mounted : {"Alpha", "Beta", "Hidden", "Gamma", "Epsilon"}) {
        fs::create_directories(volumes / mounted);
    }

    const PelmSparseDiskReading reading =
        PelmSuiteMemoryReadings::detectMountedVimbrelSparseDisks(sources);
    struct statvfs volume {};
    ASSERT_EQ(statvfs(volumes.c_str(), &volume), 0);
    // Every volume is a folder on the same filesystem, so each mounted bundle reports this
    // capacity, and three bundles give three times it.
    const auto capacity = static_cast<std::int64_t>(volume.f_blocks * volume.f_frsize);
    EXPECT_EQ(reading.count, 3);
    EXPECT_EQ(reading.totalCapacityBytes, 3 * capacity);
    EXPECT_GE(reading.usedBytes, 0);
    EXPECT_LE(reading.usedBytes, reading.totalCapacityBytes);
    ASSERT_EQ(reading.names.size(), 3U);
    // Names of one folder come in listing order; the custom folder's come after.
    std::vector<std::string> first(reading.names.begin(), reading.names.begin() + 2);
    // Listing order within a folder is unspecified, so the two default-folder names are compared
    // after sorting.
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"Alpha", "Beta"}));
    EXPECT_EQ(reading.names[2], "Epsilon");

    // A malformed settings file, or one nested too deep to read, leaves only the default pool
    // folder.
    for (const std::string& malformed :
         {std::string("{not json"), R"({"customPoolDirectory": )" + std::string(100000, '[') +
                                        std::string(100000, ']') + "}"}) {
        writeFile(root.path() / "Support/Vimbrel/config.json", malformed);
        // Only Alpha and Beta remain when the custom folder cannot be read, and the 100000-deep
        // nesting still yields a count.
        EXPECT_EQ(PelmSuiteMemoryReadings::detectMountedVimbrelSparseDisks(sources).count, 2);
    }
}

// Sizes print in decimal units: 2000000000 bytes is 2.00 GB and 12000000 is 12.0 MB.
TEST(PelmVirtualMemorySummary, TextsTokensAndPercentages) {
    struct Case {
        const char* label;
        PelmVirtualMemorySummary summary;
        std::string badge;
        std::string usage;
        std::string token;
    };
    const auto summaryWith = [](auto&& change) {
        PelmVirtualMemorySummary summary;
        change(summary);
        return summary;
    };
    // The badge joins each active part with " + " and the usage text shows used over total
    // capacity. The token shows used space, or the total when nothing is used: 0 used of 2 GB of
    // swap gives 2.0G, and 0 used of a 64 GB pool plus 2 GB of swap gives 66G.
    const std::vector<Case> cases = {
        {"nothing", {}, "", "0 B", "0G"},
        {"only swap allocated", summaryWith([](auto& s) { s.swapTotalBytes = 2000000000; }),
         "Swap 0 B / 2.00 GB", "0 B / 2.00 GB", "2.0G"},
        {"pool without swap use", summaryWith([](auto& s) {
             s.activeDiskPoolCount = 1;
             s.diskPoolVirtualBytes = 64000000000;
             s.swapTotalBytes = 2000000000;
         }),
         "Pool 64.00 GB", "0 B / 66.00 GB", "66G"},
        {"pool and swap use", summaryWith([](auto& s) {
             s.activeDiskPoolCount = 1;
             s.diskPoolVirtualBytes = 64000000000;
             s.swapUsedBytes = 1500000000;
         }),
         "Pool 64.00 GB + Swap 1.50 GB", "1.50 GB / 65.50 GB", "1.5G"},
        {"every expansion", summaryWith([](auto& s) {
             s.mountedSparseDiskCount = 1;
             s.sparseDiskVirtualBytes = 32000000000;
             s.sparseDiskActualBytes = 500000000;
             s.mountedRAMDiskCount = 1;
             s.ramDiskTotalBytes = 12000000;
         }),
         "vDisk 32.00 GB + RAMDisk 12.0 MB", "512.0 MB / 32.01 GB", "512M"},
        {"large use", summaryWith([](auto& s) { s.swapUsedBytes = 150000000000; }),
         "Swap 150.00 GB", "150.00 GB / 150.00 GB", "150G"},
        {"mid use", summaryWith([](auto& s) { s.swapUsedBytes = 5500000000; }), "Swap 5.50 GB",
         "5.50 GB / 5.50 GB", "5.5G"},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ(testCase.summary.compactBadgeText(), testCase.badge);
        EXPECT_EQ(testCase.summary.virtualSpaceUsageText(), testCase.usage);
        EXPECT_EQ(testCase.summary.compactVirtualUsedToken(), testCase.token);
    }

    // Zero totals give 0 percent rather than dividing by zero. Used above total is capped at 100,
    // and 50 of 200 gives 25.
    PelmVirtualMemorySummary percentages;
    EXPECT_EQ(percentages.physicalUsedPercent(), 0);
    EXPECT_EQ(percentages.swapUsedPercent(), 0);
    percentages.physicalTotalBytes = 100;
    percentages.physicalUsedBytes = 250;
    percentages.swapTotalBytes = 200;
    percentages.swapUsedBytes = 50;
    EXPECT_EQ(percentages.physicalUsedPercent(), 100);
    EXPECT_EQ(percentages.swapUsedPercent(), 25);
    EXPECT_TRUE(percentages.isSwapActive());
    EXPECT_TRUE(percentages.isAnyVirtualMemoryActive());
    // Plain swap alone does not count as the sibling's virtual expansion.
    EXPECT_FALSE(percentages.isVimbrelVirtualExpansionActive());

    // Figures from another process's file cannot wrap a total around to a negative number.
    PelmVirtualMemorySummary huge;
    huge.diskPoolVirtualBytes = std::numeric_limits<std::int64_t>::max();
    huge.ramDiskTotalBytes = std::numeric_limits<std::int64_t>::max();
    huge.physicalTotalBytes = 1;
    EXPECT_EQ(huge.totalEffectiveMemoryCapacityBytes(), std::numeric_limits<std::int64_t>::max());
    EXPECT_GT(huge.totalVirtualUsedBytes(), 0);
}

}  // namespace
}  // namespace pelm
