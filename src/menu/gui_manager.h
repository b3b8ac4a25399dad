// The main menu's single controller: settings, sound, quit dialog, links, the garage with its coin shop,
// level selection and the timed loading of the gameplay scene.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/engine.h"
#include "platform/engine/routine.h"
#include "platform/engine/scene_loader.h"
#include "platform/engine/ui.h"

namespace menu {

class GuiManager final : public engine::Behaviour<GuiManager> {
 public:
  static void describe(engine::ClassBuilder<GuiManager>& c);

  /// The menu component of the last "MainMenu" scene; overwritten by the next one, never cleared.
  inline static engine::Ref<GuiManager> instance;

  /// One row of the carousel: the camera state played and the index the view moves to.
  struct CarouselMove {
    const char* state;
    int32_t to;
  };
  /// Carousel by current index: four trains in a circle, one camera move per arrow and index.
  /// (Sized by their rows, which gui_manager.cpp checks against the train count.)
  static constexpr auto kNextMoves =
      std::to_array<CarouselMove>({{"train2", 1}, {"train3", 2}, {"train4", 3}, {"train0", 0}});
  static constexpr auto kPreviousMoves =
      std::to_array<CarouselMove>({{"train5", 3}, {"train6", 0}, {"train7", 1}, {"train8", 2}});

  /// Prices in coins by train index; the shop reads only this table.
  static constexpr auto kPrices = std::to_array<int32_t>({0, 2000, 3000, 4000});
  /// Delays in game seconds.
  static constexpr double kStartSubDelay = 0.3;
  static constexpr double kArrowLock = 1.1;
  static constexpr double kWarningTime = 2.0;
  static constexpr double kLoadAdDelay = 1.0;
  static constexpr double kLoadStartWait = 2.8;
  static constexpr double kActivateWait = 1.0;
  static constexpr float kLoadedProgress = 0.9f;

  // Main menu and settings (filled by the scene).
  engine::ObjectRef MainPanel, MainMenu, quitPanel, settingPanel, sound, mute;
  /// The vibration switch: `vibrationOn` is shown while it is on and turns it off, `vibrationOff` the other way.
  engine::ObjectRef vibrationOn, vibrationOff;
  engine::Ref<engine::UiText> coin_collect;
  /// Links opened outside the game (settings of the menu).
  std::string storeLink, privacyLink, developerLink;

  // Garage and coin shop.
  int32_t currentTrain = 0;
  engine::ObjectRef TrainPanel, Garage, GarageCam, PreviousBtn, NextBtn, selectBtn, purchaseBtn, purchaseWarning;
  engine::Ref<engine::UiText> Text1;

  // Level selection and loading.
  std::vector<engine::ObjectRef> levels, locks;
  /// Number of levels the panel offers: its lock marks + 1 (level 1 has none).
  int32_t totalLevel() const { return static_cast<int32_t>(locks.size()) + 1; }
  engine::ObjectRef LevelPanel, loadPanel;
  /// The pending load of the gameplay scene; empty until the loading routine starts it.
  std::shared_ptr<engine::LoadOperation> sync;

  // Hooks: creation publishes the class-wide values; scene start fills the balance and the sound.
  void onCreate() override;
  void onStart() override;
  void onFocus(bool hasFocus) override;

  // Main menu and settings.
  void setSound();
  void soundOn();
  void soundOff();
  void setVibration();
  void vibrateOn();
  void vibrateOff();
  void quit();
  void closeQuit();
  void quitGame();
  void openSetting();
  void closeSetting();
  void rateUs();
  void privacy();
  void moreGames();

  // Garage and coin shop.
  void play();
  void openTrainPanel();
  void closeTrainPanel();
  void nextTrain();
  void previousTrain();
  void startBtns();
  void currentTrainStatus();
  void showPrice();
  /// The price of the train in view; faults for an index outside the table.
  int32_t _price() const;
  void purchaseTrain();
  void closePurchaseWarning();
  void selectTrain();

  // Level selection and loading.
  void startSubMethod();
  void unlockLevels();
  void selectLevel(int32_t levelNumber);
  /// A fresh loading routine: wait, load with activation held, wait, activate.
  engine::Routine loadScene();
  void LoadAd();
  void openLevelPanel();
  void closeLevelPanel();

 private:
  void moveCarousel(bool next);
  void openLink(const std::string& url);
  bool soundCentred_ = false;  // the sound switch already took the middle of its row
};

/// The balance after paying `price` from `coins`, or nothing when the coins do not cover it. Never
/// negative: a corrupt negative price or balance cannot raise or wrap the balance.
std::optional<int32_t> balanceAfterPurchase(int32_t coins, int32_t price);

}  // namespace menu
