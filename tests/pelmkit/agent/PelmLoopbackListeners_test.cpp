#include "pelmkit/core/agent/PelmLoopbackListeners.h"

#include "tests/pelmkit/PelmLoopbackHTTPServer.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

using pelm::PelmLoopbackListeners;

// An address as the kernel prints it in its socket tables: each 32-bit word as the number it
// holds in memory, in hexadecimal.
std::string tableAddress(const void* bytes, std::size_t size) {
    std::string text;
    for (std::size_t offset = 0; offset < size; offset += 4) {
        std::uint32_t word = 0;
        std::memcpy(&word, static_cast<const unsigned char*>(bytes) + offset, 4);
        char hex[9];
        std::snprintf(hex, sizeof hex, "%08X", word);
        text += hex;
    }
    return text;
}

std::string v4(const char* address) {
    in_addr parsed{};
    ::inet_pton(AF_INET, address, &parsed);
    return tableAddress(&parsed, sizeof parsed);
}

std::string v6(const char* address) {
    in6_addr parsed{};
    ::inet_pton(AF_INET6, address, &parsed);
    return tableAddress(&parsed, sizeof parsed);
}

std::string line(int slot, const std::string& local, const char* state, int uid) {
    char text[256];
    std::snprintf(text, sizeof text,
                  "%4d: %s:B8D3 %s:0000 %s 00000000:00000000 00:00000000 00000000 %5d        0 "
                  "%d 1 0000000000000000 100 0 0 10 0\n",
                  slot, local.c_str(), std::string(local.size(), '0').c_str(), state, uid,
                  40000 + slot);
    return text;
}

constexpr std::int64_t kPort = 0xB8D3;  // 47315

TEST(PelmLoopbackListenersTest, ListenersThatWouldTakeALoopbackConnection) {
    const std::string heading =
        "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  "
        "timeout inode\n";
    struct Case {
        const char* label;
        std::string table;
        bool ipv6;
        std::vector<uid_t> owners;
    };
    const std::vector<Case> cases = {
        {"loopback", heading + line(0, v4("127.0.0.1"), "0A", 1000), false, {1000}},
        {"every address", heading + line(0, v4("0.0.0.0"), "0A", 1001), false, {1001}},
        {"another loopback address", heading + line(0, v4("127.0.0.2"), "0A", 1001), false, {}},
        {"a network address", heading + line(0, v4("192.168.1.5"), "0A", 1001), false, {}},
        {"not listening", heading + line(0, v4("127.0.0.1"), "01", 1001), false, {}},
        {"two listeners",
         heading + line(0, v4("127.0.0.1"), "0A", 1000) + line(1, v4("0.0.0.0"), "0A", 2000),
         false,
         {1000, 2000}},
        {"every IPv6 address", heading + line(0, v6("::"), "0A", 1002), true, {1002}},
        {"mapped loopback", heading + line(0, v6("::ffff:127.0.0.1"), "0A", 1003), true, {1003}},
        {"IPv6 loopback only", heading + line(0, v6("::1"), "0A", 1004), true, {}},
        {"a table of the other kind", heading + line(0, v4("127.0.0.1"), "0A", 1000), true, {}},
        {"garbage", "nonsense\n  0: zz:zz 0 0A x x x y\n", false, {}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.label);
        EXPECT_EQ(PelmLoopbackListeners::ownersInTable(testCase.table, kPort, testCase.ipv6),
                  testCase.owners);
        EXPECT_TRUE(
            PelmLoopbackListeners::ownersInTable(testCase.table, kPort + 1, testCase.ipv6).empty());
    }
}

TEST(PelmLoopbackListenersTest, FindsOurOwnListenerOnThisMachine) {
    const auto [listener, port] = pelm::testing::bindLoopbackSocket(/*backlog=*/1);
    const std::optional<std::vector<uid_t>> owners = PelmLoopbackListeners::owners(port);
    ASSERT_TRUE(owners.has_value());
    EXPECT_EQ(*owners, std::vector<uid_t>{::geteuid()});
    ::close(listener);
}

}  // namespace
