// The ad moments of the splash, the menu and the gameplay: which advertising-manager operations each
// moment calls, in order, and what happens when there is no live manager. The one table of them.
#pragma once

#include <span>

namespace ads {

enum class AdMoment {
  SplashBanners,   // splash, 0.3 s in (showAds)
  MenuStart,       // menu, 0.3 s after creation (startSubMethod)
  TrainChosen,     // garage: a train chosen, the level panel opens (selectTrain)
  LoadingScreen,   // 1 s after a level pick (LoadAd)
  QuitOpened,      // quit
  SettingsOpened,  // openSetting
  DialogClosed,    // closeQuit and closeSetting
  GameStart,       // gameplay, 0.1 s in (subStart)
  GameEnded,       // pause, fail (late_time) and complete (CoompleteAnim)
  Resume,          // OnResumeClick
  Restart,         // OnRestartClick, also for the next level
  Home,            // OnHomeClick
};

/// What a moment does when `Ads_Manager.Instance` is not a live manager.
enum class WhenMissing {
  Skip,  // the caller asks only a live manager: nothing happens
  Fail,  // the caller's step fails there (an engine fault), ending the operation that called it
};

/// The manager operations of a moment, in call order.
std::span<const char* const> adOperations(AdMoment m);
/// The moment's rule for a missing manager.
WhenMissing whenMissing(AdMoment m);

/// Calls the moment's operations in order on the live manager; an operation that faults ends the
/// moment there. Without a live manager, skips or faults as the moment's rule says.
void runAdMoment(AdMoment m);

}  // namespace ads
