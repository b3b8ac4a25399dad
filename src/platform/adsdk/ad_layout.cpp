/*
 * Works out where ads lie in screen pixels and routes a press to the ad under it. tapAds and
 * adUnder walk the same order, the interstitial first and then the banners from last to first, so
 * a change to one must be made in the other or adUnder stops predicting what tapAds does.
 */
#include "platform/adsdk/ad_layout.h"

#include <algorithm>

#include "platform/adsdk/screen.h"

namespace adsdk {

engine::Rect bannerRect(AdPosition corner, AdSize size, engine::Vec2 screen, float scale) {
  const engine::Vec2 s{static_cast<float>(size.width) * scale, static_cast<float>(size.height) * scale};
  const bool left = corner == AdPosition::TopLeft || corner == AdPosition::BottomLeft;
  const bool top = corner == AdPosition::TopLeft || corner == AdPosition::TopRight;
  // The y axis points up, so a top corner subtracts the height. A 320 by 50 banner at scale 2 on a
  // 1080 by 1920 screen, top right, spans (440, 1820) to (1080, 1920).
  const engine::Vec2 min{left ? 0.0f : screen.x - s.x, top ? screen.y - s.y : 0.0f};
  return {min, min + s};
}

engine::Rect interstitialCloseRect(engine::Vec2 screen, float scale) {
  // The side has a floor of 32 pixels but the margin has none: at scale 0.25 the side is 32
  // instead of 18, with a margin of 4.
  const float side = std::max(32.0f, 72.0f * scale);
  const float margin = 16.0f * scale;
  const engine::Vec2 max{screen.x - margin, screen.y - margin};
  return {max - engine::Vec2{side, side}, max};
}

bool tapAds(engine::Vec2 pos, engine::Vec2 screen, float scale) {
  Screen* ads = adsdk::screen();
  if (!ads) return false;
  if (ads->interstitialShowing()) {
    if (interstitialCloseRect(screen, scale).contains(pos))
      ads->closeInterstitial();
    else
      ads->tapInterstitial();
    return true;
  }
  const auto banners = ads->visibleBanners();
  // The banner drawn last lies on top.
  for (size_t i = banners.size(); i-- > 0;)
    if (bannerRect(banners[i].position, banners[i].size, screen, scale).contains(pos)) {
      // The index counts visible banners only, and tapBanner counts them the same way.
      ads->tapBanner(i);
      return true;
    }
  return false;
}

std::string adUnder(engine::Vec2 pos, engine::Vec2 screen, float scale) {
  Screen* ads = adsdk::screen();
  if (!ads) return {};
  if (ads->interstitialShowing()) return "the interstitial";
  const auto banners = ads->visibleBanners();
  for (size_t i = banners.size(); i-- > 0;)
    if (bannerRect(banners[i].position, banners[i].size, screen, scale).contains(pos))
      return "the " + std::string(positionName(banners[i].position)) + " banner";
  return {};
}

}  // namespace adsdk
