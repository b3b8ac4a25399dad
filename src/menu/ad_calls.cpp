/*
 * Maps each moment in the menus to a fixed list of ad operations and runs them on the live ad
 * manager. callAdManager looks the list up through adOperations and calls the names one by one in
 * table order, so changing what a moment does means editing its table alone.
 */
#include "menu/ad_calls.h"

#include <array>

#include "ads/ads_manager.h"

namespace menu {

namespace {
constexpr std::array kSplashBanners{"ShowSmallAdmobBannerTL", "ShowSmallAdmobBannerTR", "ShowLargeAdmobBannerBR",
                                    "ShowLargeAdmobBannerBL", "HideLargeBannerBottomLeft"};
constexpr std::array kMenuStart{"HideLargeAdmobBannerBR", "HideLargeBannerBottomRightIfLoaded",
                                "HideLargeAdmobBannerBottomRight", "HideLargeAdmobBannerBL", "HideLargeBannerBottomLeft"};
// Order counts: the four hides run before the two shows, so the top-right banner is shown last.
constexpr std::array kTrainChosen{"HideSmallAdmobBannerTL", "HideSmallBannerBottomLeft", "HideSmallAdmobBannerTR",
                                  "HideSmallBannerTopRight",  "ShowSmallBannerTopLeft",    "ShowSmallAdmobBannerTR"};
constexpr std::array kLoadingScreen{"ShowLargeAdmobBannerBottomRight", "ShowLargeAdmobBannerBL", "ShowInterstitial"};
constexpr std::array kQuitOpened{"ShowLargeAdmobBannerBottomRight", "ShowInterstitial"};
constexpr std::array kSettingsOpened{"ShowLargeAdmobBannerBottomRight"};
// The same three names open kMenuStart.
constexpr std::array kDialogClosed{"HideLargeAdmobBannerBR", "HideLargeBannerBottomRightIfLoaded",
                                   "HideLargeAdmobBannerBottomRight"};
}  // namespace

// The spans view constants that live as long as the program, so callers may keep them.
std::span<const char* const> adOperations(AdMoment m) {
  switch (m) {
    case AdMoment::SplashBanners: return kSplashBanners;
    case AdMoment::MenuStart: return kMenuStart;
    case AdMoment::TrainChosen: return kTrainChosen;
    case AdMoment::LoadingScreen: return kLoadingScreen;
    case AdMoment::QuitOpened: return kQuitOpened;
    case AdMoment::SettingsOpened: return kSettingsOpened;
    case AdMoment::DialogClosed: return kDialogClosed;
  }
  // A value outside the enumerators gets an empty list, and nothing is called.
  return {};
}

void callAdManager(AdMoment m) {
  // Called by published name, so the table stays data.
  ads::Ads_Manager* manager = ads::Ads_Manager::liveInstance();
  // With no live manager the moment is dropped, not queued.
  if (!manager) return;
  for (const char* op : adOperations(m)) manager->call(op);
}

}  // namespace menu
