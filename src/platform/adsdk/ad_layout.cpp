/*
 * Works out in device pixels where the ads lie and resolves a press against those same rectangles.
 * Logical sizes are scaled by the screen's ratio and placed from the safe area's edges anew on
 * each call. tapAds and adUnder search in one order, the interstitial first, then the banners from
 * last to first; tapAds acts on the hit, adUnder only names it.
 */
#include "platform/adsdk/ad_layout.h"

#include <algorithm>

#include "platform/adsdk/screen.h"

namespace adsdk {

engine::Rect bannerRect(AdPosition corner, AdSize size, const engine::Ui& ui) {
  const float k = ui.screen().ratio;
  const engine::Rect safe = ui.safeRect();
  const engine::Vec2 s{static_cast<float>(size.width) * k, static_cast<float>(size.height) * k};
  const bool left = corner == AdPosition::TopLeft || corner == AdPosition::BottomLeft;
  const bool top = corner == AdPosition::TopLeft || corner == AdPosition::TopRight;
  // Y grows upward, so a top banner hangs down from safe.max.y. At ratio 2 a 320 by 50 banner is
  // 640 by 100; top-right in a safe area of 1000 by 2000 from the origin, its min is (360, 1900).
  const engine::Vec2 min{left ? safe.min.x : safe.max.x - s.x, top ? safe.max.y - s.y : safe.min.y};
  return {min, min + s};
}

float interstitialCloseSide(bool touch) { return touch ? 56.0f : 40.0f; }

engine::Rect interstitialCloseRect(const engine::Ui& ui) {
  const float k = ui.screen().ratio;
  const float side = interstitialCloseSide(ui.screen().touch) * k;
  const float margin = 12.0f * k;
  const engine::Rect safe = ui.safeRect();
  const engine::Vec2 max{safe.max.x - margin, safe.max.y - margin};
  return {max - engine::Vec2{side, side}, max};
}

std::vector<engine::Rect> bannerRects(const engine::Ui& ui) {
  std::vector<engine::Rect> out;
  out.reserve(4);  // asked several times a frame: the usual banners without growing the list
  if (Screen* ads = adsdk::screen())
    ads->forEachBanner([&](AdPosition p, AdSize s) { out.push_back(bannerRect(p, s, ui)); });
  return out;
}

bool tapAds(engine::Vec2 pos, const engine::Ui& ui) {
  Screen* ads = adsdk::screen();
  if (!ads) return false;
  if (ads->interstitialShowing()) {
    if (interstitialCloseRect(ui).contains(pos))
      ads->closeInterstitial();
    else
      ads->tapInterstitial();
    return true;
  }
  const auto banners = ads->visibleBanners();
  // The banner drawn last lies on top.
  for (size_t i = banners.size(); i-- > 0;)
    if (bannerRect(banners[i].position, banners[i].size, ui).contains(pos)) {
      // The index counts within visibleBanners, not within the order of the search.
      ads->tapBanner(i);
      return true;
    }
  return false;
}

std::string adUnder(engine::Vec2 pos, const engine::Ui& ui) {
  Screen* ads = adsdk::screen();
  if (!ads) return {};
  if (ads->interstitialShowing()) return "the interstitial";
  const auto banners = ads->visibleBanners();
  // Must search as tapAds does, or overlapping banners would be misnamed.
  for (size_t i = banners.size(); i-- > 0;)
    if (bannerRect(banners[i].position, banners[i].size, ui).contains(pos))
      return "the " + std::string(positionName(banners[i].position)) + " banner";
  return {};
}

}  // namespace adsdk
