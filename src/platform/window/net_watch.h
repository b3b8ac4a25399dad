// Network reachability on the desktop without sending anything: the machine counts as online while its
// routing table has a default route through an interface other than loopback.
#pragma once

#include <optional>
#include <string>

namespace window {

/// Whether a routing table in the kernel's text form (/proc/net/route) holds a default route.
bool hasDefaultRoute(const std::string& routeTable);

/// Reads the kernel's routing table; none when it cannot be read (another system, a sandbox).
std::optional<bool> readDefaultRoute();

}  // namespace window
