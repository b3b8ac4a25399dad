/*
 * Turns a moment of the game into calls on the advertising manager, made by operation name through
 * the general component interface. runAdMoment looks the manager up, takes the names from
 * adOperations and calls them in table order. The names are plain strings, so the compiler does
 * not notice when one no longer matches an operation.
 */
#include "gameplay/ad_moments.h"

#include <array>

#include "ads/ads_manager.h"
#include "platform/engine/engine.h"

namespace gameplay {
namespace {

constexpr std::array kStart{"HideLargeAdmobBannerBR", "HideLargeAdmobBannerBottomRight",
                            "HideLargeBannerBottomRightIfLoaded", "HideLargeBannerBottomLeft",
                            "HideLargeAdmobBannerBL"};
constexpr std::array kShowAfterEnd{"ShowLargeAdmobBannerBottomRight", "ShowSmallAdmobBannerBL", "ShowInterstitial"};
constexpr std::array kResume{"HideLargeAdmobBannerBR", "HideLargeBannerBottomRightIfLoaded",
                             "HideLargeAdmobBannerBottomRight", "HideSmallAdmobBannerBL", "HideSmallBannerBottomLeft"};
constexpr std::array kRestart{"HideSmallAdmobBannerBL", "HideSmallBannerBottomLeft", "ShowLargeBannerBottomLeft"};
constexpr std::array kHome{"HideSmallAdmobBannerBL", "HideSmallBannerBottomLeft", "HideLargeBannerBottomRightIfLoaded",
                           "HideLargeAdmobBannerBottomRight", "HideLargeAdmobBannerBR"};

// Through the class-wide handle, then by its published operations: the moments share only names with it.
engine::Component* manager() { return ads::Ads_Manager::Instance.id.tryGet(); }

}  // namespace

// The spans view constexpr arrays that last as long as the program, so callers may keep them.
// Complete and LateTime share one list; a value outside the enum gives an empty span.
std::span<const char* const> adOperations(AdMoment m) {
  switch (m) {
    case AdMoment::Start: return kStart;
    case AdMoment::Complete:
    case AdMoment::LateTime: return kShowAfterEnd;
    case AdMoment::Resume: return kResume;
    case AdMoment::Restart: return kRestart;
    case AdMoment::Home: return kHome;
  }
  return {};
}

// Asks more than runAdMoment, which needs only a handle that resolves.
bool adManagerLive() {
  engine::Component* m = manager();
  return m && !m->destroyed() && !m->object().destroyed();
}

void runAdMoment(AdMoment m) {
  engine::Component* ads = manager();
  engine::require(ads != nullptr, "no advertising manager");
  for (const char* op : adOperations(m)) ads->call(op);
}

}  // namespace gameplay
