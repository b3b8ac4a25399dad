/*
 * Turns a moment in the game's flow into a fixed sequence of advertising calls. Each moment has
 * one row holding its operation names and its rule for a missing manager, and both query functions
 * and runAdMoment read that same row. Running a moment finds the live manager, then calls the
 * names in order. The names have to match those published in Ads_Manager::describe, since nothing
 * here links to the methods themselves.
 */
#include "ads/ad_moments.h"

#include <array>

#include "ads/ads_manager.h"
#include "platform/engine/engine.h"

namespace ads {

namespace {

// The span only views its names, so they live in the constexpr arrays below, which last as long as
// the program.
struct MomentRow {
  AdMoment moment;
  std::span<const char* const> operations;
  WhenMissing missing;
};

constexpr std::array kSplashBanners{"ShowSmallAdmobBannerTL", "ShowSmallAdmobBannerTR", "ShowLargeAdmobBannerBR",
                                    "ShowLargeAdmobBannerBL", "HideLargeBannerBottomLeft"};
constexpr std::array kMenuStart{"HideLargeAdmobBannerBR", "HideLargeBannerBottomRightIfLoaded",
                                "HideLargeAdmobBannerBottomRight", "HideLargeAdmobBannerBL",
                                "HideLargeBannerBottomLeft"};
// Order matters here: the top-right banner is hidden by the third call and asked to show again by
// the last one, so the show has the final word.
constexpr std::array kTrainChosen{"HideSmallAdmobBannerTL",  "HideSmallBannerBottomLeft", "HideSmallAdmobBannerTR",
                                  "HideSmallBannerTopRight", "ShowSmallBannerTopLeft",    "ShowSmallAdmobBannerTR"};
constexpr std::array kLoadingScreen{"ShowLargeAdmobBannerBottomRight", "ShowLargeAdmobBannerBL", "ShowInterstitial"};
constexpr std::array kQuitOpened{"ShowLargeAdmobBannerBottomRight", "ShowInterstitial"};
constexpr std::array kSettingsOpened{"ShowLargeAdmobBannerBottomRight"};
constexpr std::array kDialogClosed{"HideLargeAdmobBannerBR", "HideLargeBannerBottomRightIfLoaded",
                                   "HideLargeAdmobBannerBottomRight"};
constexpr std::array kGameStart{"HideLargeAdmobBannerBR", "HideLargeAdmobBannerBottomRight",
                                "HideLargeBannerBottomRightIfLoaded", "HideLargeBannerBottomLeft",
                                "HideLargeAdmobBannerBL"};
constexpr std::array kGameEnded{"ShowLargeAdmobBannerBottomRight", "ShowSmallAdmobBannerBL", "ShowInterstitial"};
// Undoes the banners of kGameEnded: the bottom-right rectangle and the small bottom-left one.
constexpr std::array kResume{"HideLargeAdmobBannerBR", "HideLargeBannerBottomRightIfLoaded",
                             "HideLargeAdmobBannerBottomRight", "HideSmallAdmobBannerBL", "HideSmallBannerBottomLeft"};
constexpr std::array kRestart{"HideSmallAdmobBannerBL", "HideSmallBannerBottomLeft", "ShowLargeBannerBottomLeft"};
constexpr std::array kHome{"HideSmallAdmobBannerBL", "HideSmallBannerBottomLeft", "HideLargeBannerBottomRightIfLoaded",
                           "HideLargeAdmobBannerBottomRight", "HideLargeAdmobBannerBR"};

// Gameplay start, resume and home ask the manager unchecked: without one their step fails. Restart
// skips, so that a level still reloads without ads.
constexpr std::array<MomentRow, 12> kMoments{{
    {AdMoment::SplashBanners, kSplashBanners, WhenMissing::Skip},
    {AdMoment::MenuStart, kMenuStart, WhenMissing::Skip},
    {AdMoment::TrainChosen, kTrainChosen, WhenMissing::Skip},
    {AdMoment::LoadingScreen, kLoadingScreen, WhenMissing::Skip},
    {AdMoment::QuitOpened, kQuitOpened, WhenMissing::Skip},
    {AdMoment::SettingsOpened, kSettingsOpened, WhenMissing::Skip},
    {AdMoment::DialogClosed, kDialogClosed, WhenMissing::Skip},
    {AdMoment::GameStart, kGameStart, WhenMissing::Fail},
    {AdMoment::GameEnded, kGameEnded, WhenMissing::Skip},
    {AdMoment::Resume, kResume, WhenMissing::Fail},
    {AdMoment::Restart, kRestart, WhenMissing::Skip},
    {AdMoment::Home, kHome, WhenMissing::Fail},
}};

// A linear search over twelve rows. A new enumerator without a row compiles, and faults here when
// it is first used.
const MomentRow& rowOf(AdMoment m) {
  for (const MomentRow& r : kMoments)
    if (r.moment == m) return r;
  throw engine::EngineFault("no such ad moment");
}

}  // namespace

std::span<const char* const> adOperations(AdMoment m) { return rowOf(m).operations; }

WhenMissing whenMissing(AdMoment m) { return rowOf(m).missing; }

void runAdMoment(AdMoment m) {
  const MomentRow& row = rowOf(m);
  // Through the class-wide handle, then by published name: the moments share only names with the manager.
  engine::Component* manager = Ads_Manager::Instance.id.tryGet();
  // A handle can still resolve to a manager that is marked destroyed, itself or through its
  // object. Such a manager counts as missing.
  if (manager && (manager->destroyed() || manager->object().destroyed())) manager = nullptr;
  if (!manager) {
    // Under Fail this faults and the return is not reached. Under Skip the condition holds and the
    // moment ends quietly.
    engine::require(row.missing == WhenMissing::Skip, "no advertising manager");
    return;
  }
  // The banner and interstitial operations named in the table contain their own exceptions, so one
  // that cannot show its ad does not stop those after it.
  for (const char* op : row.operations) manager->call(op);
}

}  // namespace ads
