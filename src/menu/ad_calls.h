// The menu's ad moments: which advertising-manager operations each moment of the splash and the menu
// calls, in order (the one table of them), and the call that reaches the live manager.
#pragma once

#include <span>

namespace menu {

enum class AdMoment {
  SplashBanners,   // splash, 0.3 s in (showAds)
  MenuStart,       // menu, 0.3 s after creation (startSubMethod)
  TrainChosen,     // garage: a train chosen, the level panel opens (selectTrain)
  LoadingScreen,   // 1 s after a level pick (LoadAd)
  QuitOpened,      // quit
  SettingsOpened,  // openSetting
  DialogClosed,    // closeQuit and closeSetting
};

/// The manager operations of a moment, in call order.
std::span<const char* const> adOperations(AdMoment m);

/// Calls the moment's operations in order on the live advertising manager; with none, all are skipped.
void callAdManager(AdMoment m);

}  // namespace menu
