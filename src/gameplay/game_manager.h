// Level flow: level label, pause and resume, fail and completion menus, coins and progress, restart,
// next level, home, focus changes, and the ad moments that go with them.
#pragma once

#include <cstdint>

#include "platform/engine/component.h"
#include "platform/engine/ui.h"
#include "state/level_catalogue.h"

namespace gameplay {

class GameManager final : public engine::Behaviour<GameManager> {
 public:
  static void describe(engine::ClassBuilder<GameManager>& c);

  /// The controller of the last gameplay scene; set at creation, never cleared.
  inline static engine::Ref<GameManager> instance;

  static constexpr double kShortDelay = 0.1;    // subStart, CoompleteAnim, late_time
  static constexpr double kRestartDelay = 3.0;  // loadRestartLevel after OnRestartClick
  static constexpr int32_t kCoinReward = 300;
  static constexpr const char* kGameplayScene = "Gameplay";
  static constexpr const char* kMenuScene = "MainMenu";

  // Scene content, in declaration order.
  engine::ObjectRef levelCompleteMenu;
  engine::ObjectRef levelFailMenu;
  engine::ObjectRef loadingPanel;
  engine::ObjectRef pauseMenu;
  int32_t levelNumber = 0;
  engine::Ref<engine::UiText> coin_collect;
  engine::Ref<engine::UiText> Lvl_num;
  /// The levels there are: finishing one below the last opens the next.
  state::LevelCatalogue catalogue;

  void onCreate() override;
  void onStart() override;
  void onFocus(bool hasFocus) override;

  void subStart();
  void callComplete();
  void CoompleteAnim();
  void CallFail();
  void OnPauseClick();
  void OnResumeClick();
  void OnRestartClick();
  void OnNextClick();
  void OnHomeClick();
  void loadRestartLevel();
  void late_time();
  /// Freezes the train root; contains its own failures.
  void stopPlayer();
  void brakePlayer();
  /// Releases the train root; contains its own failures.
  void startPlayer();
};

}  // namespace gameplay
