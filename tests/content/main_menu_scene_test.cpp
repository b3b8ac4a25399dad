// The "MainMenu" scene as built from content: its controls stay out of the ad corners, each control
// calls the operation it is labelled for, the level grid and the garage are complete, and the loading
// bar follows the real load.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ads/ads_manager.h"
#include "content/content.h"
#include "menu/gui_manager.h"
#include "menu/level_pages.h"
#include "menu/loading_bar.h"
#include "platform/engine/animator.h"
#include "platform/engine/engine.h"
#include "platform/engine/ui.h"
#include "state/progress_keys.h"

namespace {

using engine::ObjectRef;
using menu::GuiManager;

// The tests run the real menu scene in an engine of their own and read it back through its
// GuiManager. SetUp loads the scene, steps one frame and keeps the manager in gm; a fatal failure
// there makes gtest skip the test body. From then on a test changes state through gm or the
// engine's store, moves time with run or single frames of 1/60 s, and compares what the scene's
// objects show. Time passes only when a test steps frames.
struct MenuScene : ::testing::Test {
  engine::Engine e;
  GuiManager* gm = nullptr;
  void SetUp() override {
    // Both instances are static and outlive the previous test's engine. Cleared before the load, a
    // non-null GuiManager below must come from this scene.
    ads::Ads_Manager::Instance = {};
    GuiManager::instance = {};
    content::registerScenes(e);
    e.loadSceneNow("MainMenu");
    e.frame(1.0 / 60);
    gm = GuiManager::instance.tryGet();
    ASSERT_NE(gm, nullptr);
  }
  void run(double s) {
    // Adding 0.5 rounds to the nearest frame count, so a product just under a whole number loses
    // no frame: 0.5 s gives int(30.5), which is 30 frames.
    for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) e.frame(1.0 / 60);
  }
  void everyObject(ObjectRef r, const std::function<void(engine::Object&)>& fn) {
    engine::Object& o = r.get();
    fn(o);
    for (ObjectRef c : o.children()) everyObject(c, fn);
  }
};

TEST_F(MenuScene, NoControlOrLabelInTheBannerCorners) {
  // Everything the menu can show at once, shown.
  for (ObjectRef p : {gm->settingPanel, gm->quitPanel, gm->TrainPanel, gm->LevelPanel, gm->purchaseWarning, gm->sound,
                      gm->purchaseBtn})
    p->setActive(true);
  for (ObjectRef l : gm->levels) l->setActive(true);
  for (ObjectRef page : gm->LevelPanel->get<menu::LevelPages>().pages) page->setActive(true);
  // Two strips of 320 by 50 along the y = 720 edge and two boxes of 300 by 250 along y = 0, in the
  // same 1280 by 720 units as the bounds checked below.
  const engine::Rect corners[] = {
      {{0, 670}, {320, 720}}, {{960, 670}, {1280, 720}}, {{0, 0}, {300, 250}}, {{980, 0}, {1280, 250}}};
  int checked = 0;
  for (ObjectRef r : e.ui().drawList()) {
    engine::Object& o = r.get();
    const bool control = o.find<engine::UiButton>() || o.find<engine::UiSlider>() || o.find<engine::UiToggle>();
    const bool touchable = o.find<engine::UiImage>() && o.find<engine::UiImage>()->touchTarget;
    // Text counts even when it can't be pressed, but an image counts only as a touch target, so
    // plain pictures may reach into the corners.
    if (!control && !touchable && !o.find<engine::UiText>()) continue;
    const engine::Rect rect = e.ui().rectOf(o);
    ++checked;
    EXPECT_GE(rect.min.x, 0) << o.name();
    EXPECT_GE(rect.min.y, 0) << o.name();
    EXPECT_LE(rect.max.x, 1280) << o.name();
    EXPECT_LE(rect.max.y, 720) << o.name();
    for (const auto& c : corners) EXPECT_FALSE(rect.overlaps(c)) << o.name() << " overlaps a banner corner";
  }
  // Keeps the loop from passing on a draw list that is empty or much too short.
  EXPECT_GT(checked, 120);
}

TEST_F(MenuScene, EachControlCallsItsOperation) {
  const std::map<std::string, std::string> expected{
      {"PlayButton", "play"},           {"SettingsButton", "openSetting"},
      {"QuitButton", "quit"},           {"ShareButton", "OnAndroidTextSharingClick"},
      {"MuteButton", "soundOff"},       {"SoundButton", "soundOn"},
      {"RateButton", "rateUs"},         {"PrivacyButton", "privacy"},
      {"MoreGamesButton", "moreGames"}, {"ConfirmButton", "quitGame"},
      {"CancelButton", "closeQuit"},    {"BackButton", "closeTrainPanel"},
      {"PreviousBtn", "previousTrain"}, {"NextBtn", "nextTrain"},
      {"SelectButton", "selectTrain"},  {"PurchaseButton", "purchaseTrain"}};
  std::map<std::string, int> seen;
  for (ObjectRef root : e.roots())
    everyObject(root, [&](engine::Object& o) {
      auto* b = o.find<engine::UiButton>();
      if (!b) return;
      // A failed ASSERT returns from this lambda only, so the walk goes on to the remaining
      // objects.
      ASSERT_EQ(b->onClick.size(), 1u) << o.name();
      const engine::Binding& bind = b->onClick[0];
      engine::Component* target = bind.target.tryGet();
      ASSERT_NE(target, nullptr) << o.name();
      EXPECT_TRUE(target->info().ops.count(bind.op)) << o.name() << " calls a missing " << bind.op;
      // Buttons whose names are not in the table, such as the two CloseButtons, still had their
      // target and operation checked above.
      if (auto it = expected.find(o.name()); it != expected.end()) {
        EXPECT_EQ(bind.op, it->second) << o.name();
        ++seen[o.name()];
      }
    });
  // Exactly one button per name: a missing one reads as 0 here and a duplicate as 2, and both
  // fail.
  for (auto& [name, op] : expected) EXPECT_EQ(seen[name], 1) << name;
  // The two close buttons share a name but call different operations, so they are looked up under
  // their own panels instead of in the table.
  EXPECT_EQ(gm->settingPanel->findDescendant("CloseButton")->get<engine::UiButton>().onClick[0].op, "closeSetting");
  EXPECT_EQ(gm->LevelPanel->findDescendant("CloseButton")->get<engine::UiButton>().onClick[0].op, "closeLevelPanel");
}

TEST_F(MenuScene, HundredLevelButtonsNinetyNineLocksEachButtonItsNumber) {
  ASSERT_EQ(gm->levels.size(), 100u);
  EXPECT_EQ(gm->locks.size(), 99u);
  EXPECT_EQ(gm->totalLevel(), 100);
  for (size_t k = 0; k < gm->levels.size(); ++k) {
    const auto& bind = gm->levels[k]->get<engine::UiButton>().onClick.at(0);
    EXPECT_EQ(bind.op, "selectLevel");
    EXPECT_EQ(engine::argInt(bind.args, 0), static_cast<int64_t>(k + 1));
    // The first level has no lock, which shifts the locks by one: the button at index k shares its
    // centre with lock k - 1.
    if (k > 0) {
      EXPECT_EQ(e.ui().rectOf(*gm->levels[k]).center(), e.ui().rectOf(*gm->locks[k - 1]).center()) << k;
    }
  }
}

TEST_F(MenuScene, FinishedLevelsCarryATickOpenOnesDoNot) {
  e.store().write(state::kLevelPlayed, 3);
  run(0.5);  // the menu opens levels 1 to 4
  auto ticked = [&](size_t k) {
    ObjectRef done = gm->levels[k]->findDescendant("Done");
    // A button without a "Done" object counts as not ticked. An active one still reads false while
    // the level panel is closed, so the panel is opened before the checks.
    return done && done->activeInHierarchy();
  };
  gm->LevelPanel->setActive(true);
  for (size_t k = 0; k < 6; ++k) EXPECT_EQ(ticked(k), k < 3) << "level " << k + 1;
  EXPECT_TRUE(gm->levels[3]->activeInHierarchy()) << "level 4 is open, only not finished";
  // Level 4 finished meanwhile: the panel shows it when it opens next.
  gm->LevelPanel->setActive(false);
  e.store().write(state::kLevelPlayed, 4);
  // No frame runs between the store write and the checks, so the tick has to be brought up to date
  // by the activation itself.
  gm->LevelPanel->setActive(true);
  EXPECT_TRUE(ticked(3));
  EXPECT_FALSE(ticked(4));
}

TEST_F(MenuScene, GarageHoldsFourTrainsAndTheCameraEveryMove) {
  int trains = 0;
  for (ObjectRef c : gm->Garage->children())
    if (c->findDescendant("Locomotive")) ++trains;
  EXPECT_EQ(trains, 4);
  gm->GarageCam->setActive(true);
  auto& anim = gm->GarageCam->get<engine::Animator>();
  EXPECT_EQ(anim.current(), "garage");
  for (const char* s : {"train0", "train2", "train3", "train4", "train5", "train6", "train7", "train8"})
    EXPECT_NO_THROW(anim.play(s)) << s;
  // The numbering of the states skips 1, and playing an unknown state has to throw. That also
  // gives the EXPECT_NO_THROW checks above their meaning.
  EXPECT_THROW(anim.play("train1"), engine::EngineFault);
  // Each move ends where the next one of its target begins: the camera goes round without jumps.
  for (int from = 0; from < 4; ++from) {
    for (bool next : {true, false}) {
      const auto& move = (next ? GuiManager::kNextMoves : GuiManager::kPreviousMoves)[size_t(from)];
      anim.play(move.state);
      // 90 frames are 1.5 s, the time each move gets to reach its final angle.
      for (int i = 0; i < 90; ++i) e.frame(1.0 / 60);
      const engine::Vec3 end = anim.object().eulerAngles();
      // Trains stand a quarter turn apart, so a move to index 3 ends at 270 degrees. The angles
      // are compared as plain numbers, so 360 would not pass for index 0.
      EXPECT_NEAR(end.y, 90.0f * static_cast<float>(move.to), 0.5f) << move.state;
    }
  }
}

TEST_F(MenuScene, LoadingBarMovesFromThePickAndFollowsTheRealProgress) {
  gm->selectLevel(1);
  auto* bar = gm->loadPanel->find<menu::LoadingBar>();
  ASSERT_NE(bar, nullptr);
  // Before the load starts the bar moves with the wait alone.
  run(1.0);
  const float early = bar->bar->value;
  run(1.0);
  EXPECT_GT(early, 0);
  EXPECT_GT(bar->bar->value, early);
  EXPECT_LT(bar->bar->value, menu::LoadingBar::kWaitShare);
  // Up to the frame the load starts in: the gameplay scene is built in a few frames.
  for (int i = 0; i < 120 && !gm->sync; ++i) e.frame(1.0 / 60);
  // The loop above gives up after 120 frames, about 2 s, so a load that never starts fails here
  // instead of hanging the test.
  ASSERT_NE(gm->sync, nullptr);
  float last = bar->bar->value;
  bool rose = false;
  while (gm->sync->progress < 0.9f && e.sceneName() == "MainMenu") {
    // The bar is set in the frame's update, before that frame's load step.
    const float before = gm->sync->progress;
    e.frame(1.0 / 60);
    // The frame may have switched scenes, and the bar belongs to the menu, so it is not read after
    // that.
    if (e.sceneName() != "MainMenu") break;
    // Progress runs to 0.9 during the build: at 0.45 the bar stands at kWaitShare plus half of
    // kBuildShare, at 0.9 plus all of it.
    EXPECT_NEAR(bar->bar->value, menu::LoadingBar::kWaitShare + menu::LoadingBar::kBuildShare * before / 0.9f, 1e-5)
        << "the bar does not follow the load";
    rose = rose || bar->bar->value > last;
    last = bar->bar->value;
  }
  // One strict rise is enough, since the build may take only a few frames.
  EXPECT_TRUE(rose);
}

}  // namespace
