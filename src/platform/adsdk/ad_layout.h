// Where the ads sit on the screen: banners fixed to their corners at their sizes, scaled with the
// screen like the widgets, and the interstitial's close control. Shared by drawing, taps and tests.
#pragma once

#include <string>

#include "platform/adsdk/ad_types.h"
#include "platform/engine/ui.h"

namespace adsdk {

/// The rect (screen pixels, origin bottom-left) of a banner of `size` fixed to `corner`;
/// `scale` is the UI's scale (device pixels per reference unit), so a corner keeps the same share of any screen.
engine::Rect bannerRect(AdPosition corner, AdSize size, engine::Vec2 screen, float scale);

/// The interstitial's card covers the screen; this is its close control, at the top-right.
engine::Rect interstitialCloseRect(engine::Vec2 screen, float scale);

/// A press at `pos` as the ads on the current network's screen take it: a showing interstitial takes
/// every press (its close control closes it, the rest of the card is a tap on the ad), else the banner
/// drawn on top there is tapped. False when no ad lies there (or there is no network): the press is
/// the game's. The front-ends' pointer router asks this first.
bool tapAds(engine::Vec2 pos, engine::Vec2 screen, float scale);

/// The ad a press at `pos` would land on, as tapAds takes it ("the interstitial", "the top-left banner"),
/// or empty when the press is the game's. Asks only: nothing is tapped.
std::string adUnder(engine::Vec2 pos, engine::Vec2 screen, float scale);

}  // namespace adsdk
