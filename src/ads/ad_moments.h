// The ad moments of the splash, the menu and the gameplay: which advertising-manager operations each
// moment calls, in order, and what happens when there is no live manager. The one table of them: a new
// moment is one row here and a call of `runAdMoment` where it happens.
#pragma once

#include <array>
#include <span>

namespace ads {

/// What a moment does when `Ads_Manager.Instance` is not a live manager.
enum class WhenMissing {
  Skip,  // the caller asks only a live manager: nothing happens
  Fail,  // the caller's step fails there (an engine fault), ending the operation that called it
};

/// One moment: its name (for faults), the manager operations it calls in order, and its rule for a missing
/// manager. A longer list than fits is a compile error here, not a cut moment.
struct AdMoment {
  static constexpr size_t kMaxOperations = 8;
  const char* name;
  std::array<const char*, kMaxOperations> operations;  // the unused end stays null
  WhenMissing missing;
};

// The moments. Gameplay start, resume and home ask the manager unchecked: without one their step fails.
// Restart skips, so that a level still reloads without ads.
namespace moment {

// splash, 0.3 s in (showAds)
inline constexpr AdMoment SplashBanners{"SplashBanners",
                                        {"ShowSmallAdmobBannerTL", "ShowSmallAdmobBannerTR", "ShowLargeAdmobBannerBR",
                                         "ShowLargeAdmobBannerBL", "HideLargeBannerBottomLeft"},
                                        WhenMissing::Skip};
// menu, 0.3 s after creation (startSubMethod)
inline constexpr AdMoment MenuStart{
    "MenuStart",
    {"HideLargeAdmobBannerBR", "HideLargeBannerBottomRightIfLoaded", "HideLargeAdmobBannerBottomRight",
     "HideLargeAdmobBannerBL", "HideLargeBannerBottomLeft"},
    WhenMissing::Skip};
// garage: a train chosen, the level panel opens (selectTrain)
inline constexpr AdMoment TrainChosen{"TrainChosen",
                                      {"HideSmallAdmobBannerTL", "HideSmallBannerBottomLeft", "HideSmallAdmobBannerTR",
                                       "HideSmallBannerTopRight", "ShowSmallBannerTopLeft", "ShowSmallAdmobBannerTR"},
                                      WhenMissing::Skip};
// 1 s after a level pick (LoadAd)
inline constexpr AdMoment LoadingScreen{
    "LoadingScreen",
    {"ShowLargeAdmobBannerBottomRight", "ShowLargeAdmobBannerBL", "ShowInterstitial"},
    WhenMissing::Skip};
// quit
inline constexpr AdMoment QuitOpened{
    "QuitOpened", {"ShowLargeAdmobBannerBottomRight", "ShowInterstitial"}, WhenMissing::Skip};
// openSetting
inline constexpr AdMoment SettingsOpened{"SettingsOpened", {"ShowLargeAdmobBannerBottomRight"}, WhenMissing::Skip};
// closeQuit and closeSetting
inline constexpr AdMoment DialogClosed{
    "DialogClosed",
    {"HideLargeAdmobBannerBR", "HideLargeBannerBottomRightIfLoaded", "HideLargeAdmobBannerBottomRight"},
    WhenMissing::Skip};
// gameplay, 0.1 s in (subStart)
inline constexpr AdMoment GameStart{
    "GameStart",
    {"HideLargeAdmobBannerBR", "HideLargeAdmobBannerBottomRight", "HideLargeBannerBottomRightIfLoaded",
     "HideLargeBannerBottomLeft", "HideLargeAdmobBannerBL"},
    WhenMissing::Fail};
// pause, fail (late_time) and complete (CoompleteAnim)
inline constexpr AdMoment GameEnded{
    "GameEnded", {"ShowLargeAdmobBannerBottomRight", "ShowSmallAdmobBannerBL", "ShowInterstitial"}, WhenMissing::Skip};
// OnResumeClick
inline constexpr AdMoment Resume{
    "Resume",
    {"HideLargeAdmobBannerBR", "HideLargeBannerBottomRightIfLoaded", "HideLargeAdmobBannerBottomRight",
     "HideSmallAdmobBannerBL", "HideSmallBannerBottomLeft"},
    WhenMissing::Fail};
// OnRestartClick, also for the next level
inline constexpr AdMoment Restart{
    "Restart", {"HideSmallAdmobBannerBL", "HideSmallBannerBottomLeft", "ShowLargeBannerBottomLeft"}, WhenMissing::Skip};
// OnHomeClick
inline constexpr AdMoment Home{
    "Home",
    {"HideSmallAdmobBannerBL", "HideSmallBannerBottomLeft", "HideLargeBannerBottomRightIfLoaded",
     "HideLargeAdmobBannerBottomRight", "HideLargeAdmobBannerBR"},
    WhenMissing::Fail};

}  // namespace moment

/// The manager operations of a moment, in call order.
std::span<const char* const> adOperations(const AdMoment& m);

/// Calls the moment's operations in order on the live manager; an operation that faults ends the
/// moment there. Without a live manager, skips or faults as the moment's rule says.
void runAdMoment(const AdMoment& m);

}  // namespace ads
