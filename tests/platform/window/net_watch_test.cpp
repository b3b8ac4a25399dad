// Reachability from the routing table: a default route through a real interface is online.
#include <gtest/gtest.h>

#include "platform/window/net_watch.h"

namespace {

// Put before the rows of every case, so even "no routes" is a table with a heading line, which
// must not count as a route.
constexpr const char* kHeader = "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n";

TEST(NetWatch, OnlineOnlyWithAnUpDefaultRouteOffLoopback) {
  // A default route has destination 00000000. Flags are hexadecimal with 1 for up and 2 for
  // gateway: 0003 is up through a gateway, while 0002 lacks the up bit and so is offline.
  const struct {
    const char* what;
    const char* rows;
    bool online;
  } cases[] = {
      {"default route",
       "eth0\t00000000\t010200C0\t0003\t0\t0\t0\t00000000\t0\t0\t0\n"
       "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n",
       true},
      {"only the local network", "eth0\t000200C0\t00000000\t0001\t0\t0\t0\t00FFFFFF\t0\t0\t0\n", false},
      {"default route down", "wlan0\t00000000\t0101A8C0\t0002\t0\t0\t600\t00000000\t0\t0\t0\n", false},
      {"default through loopback", "lo\t00000000\t00000000\t0001\t0\t0\t0\t00000000\t0\t0\t0\n", false},
      {"no routes", "", false},
      {"garbled row", "eth0\t00000000\n", false},
  };
  for (const auto& c : cases) EXPECT_EQ(window::hasDefaultRoute(std::string(kHeader) + c.rows), c.online) << c.what;
}

}  // namespace
