// An ad request: what a load asks the network for. The game adds nothing to it.
#pragma once

#include <string>
#include <vector>

namespace adsdk {

/// A request for one ad; keywords are optional targeting hints.
struct AdRequest {
  std::vector<std::string> keywords;
};

}  // namespace adsdk
