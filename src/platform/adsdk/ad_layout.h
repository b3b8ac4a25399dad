// Where the ads sit on the screen: banners at their standard sizes in logical pixels, fixed to their
// corners of the safe area, and the interstitial's close control. Shared by drawing, taps, the layout
// (which keeps clear of the banners) and tests.
#pragma once

#include <string>
#include <vector>

#include "platform/adsdk/ad_types.h"
#include "platform/engine/ui.h"

namespace adsdk {

/// The rect (device pixels, origin bottom-left) of a banner of `size` (logical pixels, as an SDK gives
/// it whatever the screen) fixed to `corner` of the UI's safe area.
engine::Rect bannerRect(AdPosition corner, AdSize size, const engine::Ui& ui);

/// The side of the interstitial's close control in logical pixels: a thumb's on a touch screen.
float interstitialCloseSide(bool touch);
/// The interstitial's card covers the screen; this is its close control, at the safe area's top-right.
engine::Rect interstitialCloseRect(const engine::Ui& ui);

/// The banners on the current network's screen, as the layout keeps clear of them.
std::vector<engine::Rect> bannerRects(const engine::Ui& ui);

/// A press at `pos` as the ads on the current network's screen take it: a showing interstitial takes
/// every press (its close control closes it, the rest of the card is a tap on the ad), else the banner
/// drawn on top there is tapped. False when no ad lies there (or there is no network): the press is
/// the game's. The front-ends' pointer router asks this first.
bool tapAds(engine::Vec2 pos, const engine::Ui& ui);

/// The ad a press at `pos` would land on, as tapAds takes it ("the interstitial", "the top-left banner"),
/// or empty when the press is the game's. Asks only: nothing is tapped.
std::string adUnder(engine::Vec2 pos, const engine::Ui& ui);

}  // namespace adsdk
