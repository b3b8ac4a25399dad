// A house ad: the card the stand-in network serves in place of a real creative. The game hands its
// creatives over (content/ads.json); the renderer draws the one served for a unit.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace adsdk {

struct HouseAd {
  std::string title;
  std::string line;
  std::string action;            // the interstitial's call to tap, on touch screens
  std::string clickAction;       // the same for a mouse; empty: `action` serves both
  std::array<uint8_t, 3> top{};  // gradient colours, red, green, blue
  std::array<uint8_t, 3> bottom{};
};

}  // namespace adsdk
