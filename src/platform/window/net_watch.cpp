/*
 * Tells from the kernel's routing table whether a default route exists; reading the table is kept
 * apart from parsing it, so the parser works on any text.
 */
#include "platform/window/net_watch.h"

#include <fstream>
#include <sstream>

namespace window {

bool hasDefaultRoute(const std::string& routeTable) {
  std::istringstream in(routeTable);
  std::string line;
  std::getline(in, line);  // the header
  while (std::getline(in, line)) {
    std::istringstream row(line);
    std::string iface, destination, gateway, flags, refCnt, use, metric, mask;
    // A row with fewer than eight fields is skipped and the scan goes on.
    if (!(row >> iface >> destination >> gateway >> flags >> refCnt >> use >> metric >> mask)) continue;
    unsigned long f = 0;
    try {
      // The flags are hexadecimal without a prefix: "0003" gives 3, whose lowest bit is set.
      f = std::stoul(flags, nullptr, 16);
    } catch (...) {
      continue;
    }
    // Up (0x1), to everywhere (destination and mask 0), not through loopback.
    if ((f & 0x1) && destination == "00000000" && mask == "00000000" && iface != "lo") return true;
  }
  return false;
}

std::optional<bool> readDefaultRoute() {
  std::ifstream f("/proc/net/route");
  if (!f) return std::nullopt;
  std::ostringstream text;
  text << f.rdbuf();
  return hasDefaultRoute(text.str());
}

}  // namespace window
