// Level flow: label and first banners, completion with coins and progress, fail, pause and resume,
// focus, restart, next level and home, with the ad moments each of them calls.
#include <limits>

#include "gameplay_fixture.h"

namespace gameplaytest {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
// Completion, fail and pause all end with these three calls. Calls are compared as whole lists, so
// a different order or an extra call fails a test.
const Calls kShowAfterEnd{"ShowLargeAdmobBannerBottomRight", "ShowSmallAdmobBannerBL", "ShowInterstitial"};

// The recorder outlives scene loads and its list keeps growing, so a test clears it before the
// step it checks.
class LevelFlow : public GameplayTest {
 protected:
  void SetUp() override { withAds(); }
  gameplay::GameManager& gm() { return *s.gm; }
};

TEST_F(LevelFlow, SceneStartShowsTheLevelAndHidesLargeBannersATenthLater) {
  start(7);
  EXPECT_EQ(s.levelLabel->text, "7");
  EXPECT_EQ(gameplay::GameManager::instance.tryGet(), s.gm);
  frames(4);  // 5/60 s after scene start
  EXPECT_TRUE(ads->calls.empty());
  // That makes seven frames with the one in start(), about 0.117 s, which is past the 0.1 s delay.
  frames(2);
  EXPECT_EQ(ads->calls,
            (Calls{"HideLargeAdmobBannerBR", "HideLargeAdmobBannerBottomRight", "HideLargeBannerBottomRightIfLoaded",
                   "HideLargeBannerBottomLeft", "HideLargeAdmobBannerBL"}));
}

TEST_F(LevelFlow, LabelShowsAStoredNumberBeyondTheLevelTotal) {
  // The scene has 100 level objects, so 101 has none; the label shows the stored number without
  // clamping it.
  start(101);
  EXPECT_EQ(s.levelLabel->text, "101");
}

// One finished level: the level played, the LevelPlayed value stored before, the level total, and
// the LevelPlayed value expected afterwards.
struct ProgressCase {
  int32_t level, played, total, expectPlayed;
};

// Progress becomes the finished level only if that is above the stored value and below the total:
// 6 with 5 stored of 100 gives 6, while 20 of 20 leaves 5.
TEST_F(LevelFlow, CompletionCreditsCoinsAndRaisesProgressOnlyBelowTheTotal) {
  const ProgressCase cases[] = {
      {1, 0, 20, 1},   // first finish of level 1
      {5, 7, 20, 7},   // an earlier level: progress never decreases
      {20, 5, 20, 5},  // the last level opens nothing
      {3, 0, 0, 0},    // no levels known: never recorded
      {6, 5, 100, 6},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level) + " total " + std::to_string(c.total));
    // The store is shared by all rows, so coins and progress are written anew for each; 40 plus
    // the reward of 300 gives the 340 checked below.
    store.write(state::kCoins, 40);
    store.write(state::kLevelPlayed, c.played);
    start(c.level);
    gm().catalogue = {c.total, 1};
    // Lets the banner hiding at 0.1 s after scene start go by, so that the cleared list then holds
    // only calls made by the completion.
    seconds(0.2);
    ads->calls.clear();
    gm().callComplete();
    frames(5);
    EXPECT_FALSE(on(s.completeMenu));  // not before 0.1 s
    frames(1);
    EXPECT_TRUE(on(s.completeMenu));
    EXPECT_FALSE(on(s.train));
    EXPECT_TRUE(kinematic());
    EXPECT_EQ(store.read(state::kCoins), 340);
    EXPECT_EQ(s.coinLabel->text, "340");
    EXPECT_EQ(store.read(state::kLevelPlayed), c.expectPlayed);
    EXPECT_EQ(ads->calls, kShowAfterEnd);
  }
}

TEST_F(LevelFlow, EveryCompletionCallCreditsAgain) {
  start(2);
  gm().callComplete();
  // Both calls are pending at once and both pay, 2 × 300 = 600, while progress stays at 2 because
  // the level number has not changed.
  gm().callComplete();
  seconds(0.2);
  EXPECT_EQ(store.read(state::kCoins), 600);
  EXPECT_EQ(store.read(state::kLevelPlayed), 2);
}

TEST_F(LevelFlow, CoinsAndNextLevelSaturateAtTheLargestInteger) {
  // Adding 300 here would pass the largest integer by 200, so the sum has to stop at kMax instead
  // of wrapping to a negative balance.
  store.write(state::kCoins, kMax - 100);
  start(2);
  gm().CoompleteAnim();
  EXPECT_EQ(store.read(state::kCoins), kMax);
  gm().CoompleteAnim();
  EXPECT_EQ(store.read(state::kCoins), kMax);
  EXPECT_EQ(s.coinLabel->text, std::to_string(kMax));

  store.write(state::kLevelNumber, kMax);
  // The next scene loads only about three seconds later and no frame runs here, so the same
  // manager can be clicked twice.
  gm().OnNextClick();
  EXPECT_EQ(store.read(state::kLevelNumber), kMax);
  store.write(state::kLevelNumber, 100);
  gm().OnNextClick();
  EXPECT_EQ(store.read(state::kLevelNumber), 101);  // no upper bound below the integer's own
}

TEST_F(LevelFlow, CompletionGroupsFailApartTheAdsRunInAnyCase) {
  customize = [](Scene& sc) { sc.gm->levelCompleteMenu = {}; };
  start(1);
  ads->calls.clear();
  // Called without a guard: the missing menu stops the coins and leaves the train on, yet the
  // method still goes on to its ads.
  gm().CoompleteAnim();
  EXPECT_EQ(store.read(state::kCoins), 0);
  EXPECT_TRUE(on(s.train));
  EXPECT_EQ(ads->calls, kShowAfterEnd);

  customize = [](Scene& sc) { sc.gm->coin_collect = {}; };
  start(1);
  // The coins are stored before the label is written, so the missing label costs only what comes
  // after it, the progress check.
  gm().CoompleteAnim();
  EXPECT_EQ(store.read(state::kCoins), 300);
  EXPECT_EQ(store.read(state::kLevelPlayed), 0);  // the progress check never ran
}

TEST_F(LevelFlow, FailShowsTheMenuAtOnceAndItsAdsATenthLater) {
  start(4);
  seconds(0.2);
  ads->calls.clear();
  gm().CallFail();
  EXPECT_TRUE(on(s.failMenu));
  EXPECT_FALSE(on(s.train));
  EXPECT_TRUE(kinematic());
  // The ads wait 0.1 s, which is six frames: after five the list is still empty, and the sixth
  // fills it.
  frames(5);
  EXPECT_TRUE(ads->calls.empty());
  frames(1);
  EXPECT_EQ(ads->calls, kShowAfterEnd);
}

TEST_F(LevelFlow, FailWithoutItsMenuDoesNothing) {
  customize = [](Scene& sc) { sc.gm->levelFailMenu = {}; };
  start(4);
  seconds(0.2);
  ads->calls.clear();
  // Without the menu the call faults before it switches the train off or schedules its ads, so
  // neither happens in the 0.2 s that follow.
  e.guard(s.gm, "CallFail", [&] { gm().CallFail(); });  // as a delayed call runs it
  seconds(0.2);
  EXPECT_TRUE(on(s.train));
  EXPECT_TRUE(ads->calls.empty());
}

TEST_F(LevelFlow, PauseKeepsTimeRunningAndResumeReleasesTheTrain) {
  start(1);
  seconds(0.2);
  e.time().scale = 0.4;  // a tutorial's slow motion
  ads->calls.clear();
  gm().OnPauseClick();
  EXPECT_TRUE(on(s.pauseMenu));
  EXPECT_FALSE(on(s.train));
  EXPECT_TRUE(kinematic());
  EXPECT_DOUBLE_EQ(e.time().scale, 1.0);
  // Exactly six frames, the whole ad delay; it runs out only because pausing sets the time scale
  // to 1 and not to 0.
  seconds(0.1);
  EXPECT_EQ(ads->calls, kShowAfterEnd);

  ads->calls.clear();
  gm().OnResumeClick();
  EXPECT_DOUBLE_EQ(e.time().scale, 1.0);
  EXPECT_FALSE(on(s.pauseMenu));
  EXPECT_TRUE(on(s.train));
  EXPECT_FALSE(kinematic());
  EXPECT_EQ(ads->calls,
            (Calls{"HideLargeAdmobBannerBR", "HideLargeBannerBottomRightIfLoaded", "HideLargeAdmobBannerBottomRight",
                   "HideSmallAdmobBannerBL", "HideSmallBannerBottomLeft"}));
}

TEST_F(LevelFlow, PauseWithoutATrainRootStillShowsItsMenuAndAds) {
  // Only the level manager's reference is cleared; the train object itself still exists in the
  // scene.
  customize = [](Scene& sc) { sc.lm->player = {}; };
  start(1);
  seconds(0.2);
  ads->calls.clear();
  gm().OnPauseClick();
  EXPECT_TRUE(on(s.pauseMenu));
  seconds(0.1);
  EXPECT_EQ(ads->calls, kShowAfterEnd);
}

TEST_F(LevelFlow, FocusStopsAndResumesTimeAndSoundWhateverTheState) {
  start(1);
  gm().OnPauseClick();
  e.setFocus(false);
  frames(1);
  EXPECT_DOUBLE_EQ(e.time().scale, 0.0);
  EXPECT_TRUE(e.audio().paused);
  // A value that is neither 0 nor 1 shows that regaining focus writes 1, even with the pause menu
  // open, and does not restore an earlier speed.
  e.time().scale = 0.4;
  e.setFocus(true);
  frames(1);
  EXPECT_DOUBLE_EQ(e.time().scale, 1.0);
  EXPECT_FALSE(e.audio().paused);
  EXPECT_TRUE(on(s.pauseMenu));
  EXPECT_FALSE(on(s.train));
}

TEST_F(LevelFlow, RestartShowsLoadingAndReloadsTheSameLevelThreeSecondsLater) {
  start(6);
  seconds(0.2);
  ads->calls.clear();
  e.time().scale = 0.4;
  gm().OnRestartClick();
  EXPECT_DOUBLE_EQ(e.time().scale, 1.0);
  EXPECT_TRUE(on(s.loadingPanel));
  EXPECT_EQ(ads->calls, (Calls{"HideSmallAdmobBannerBL", "HideSmallBannerBottomLeft", "ShowLargeBannerBottomLeft"}));
  // Kept only to compare addresses; the reload replaces the manager, so this pointer must not be
  // followed afterwards.
  gameplay::GameManager* old = s.gm;
  // 177 frames, just short of the 180 that make three seconds; the next 12 frames carry the test
  // past the reload.
  seconds(2.95);
  EXPECT_EQ(gameplay::GameManager::instance.tryGet(), old);
  seconds(0.2);
  EXPECT_NE(gameplay::GameManager::instance.tryGet(), nullptr);
  EXPECT_NE(s.gm, old);  // a fresh scene was built
  EXPECT_EQ(s.lm->level(), 6);
  // The list counts from zero, so index 5 is level 6.
  EXPECT_TRUE(on(s.levels[5]));
}

TEST_F(LevelFlow, NextLevelAddsOneAndReloads) {
  start(6);
  gm().OnNextClick();
  EXPECT_EQ(store.read(state::kLevelNumber), 7);
  // 192 frames, enough for the three-second delay and the first frames of the new scene.
  seconds(3.2);
  EXPECT_EQ(s.lm->level(), 7);
  EXPECT_TRUE(on(s.levels[6]));
}

TEST_F(LevelFlow, HomeLoadsTheMenuThenHidesBanners) {
  start(3);
  ads->calls.clear();
  gm().OnHomeClick();
  EXPECT_TRUE(on(s.loadingPanel));
  EXPECT_EQ(ads->calls,
            (Calls{"HideSmallAdmobBannerBL", "HideSmallBannerBottomLeft", "HideLargeBannerBottomRightIfLoaded",
                   "HideLargeAdmobBannerBottomRight", "HideLargeAdmobBannerBR"}));
  // The menu scene does not refill s, so after this load only the engine's scene name is checked.
  frames(3);
  EXPECT_EQ(e.sceneName(), "MainMenu");
}

// Without withAds() the manager handle stays empty and ads is null, so these tests must not read
// ads->calls.
class LevelFlowWithoutAds : public GameplayTest {};

TEST_F(LevelFlowWithoutAds, RestartAndHomeStillLoadAndTheTestedMomentsSkipTheAds) {
  start(3);
  seconds(0.2);
  s.gm->callComplete();
  seconds(0.2);
  EXPECT_EQ(store.read(state::kCoins), 300);
  s.gm->OnRestartClick();
  seconds(3.2);
  EXPECT_EQ(e.sceneName(), "Gameplay");
  EXPECT_EQ(s.lm->level(), 3);
  // The guard is needed because hiding banners without a manager may fault; completion and restart
  // above are called directly.
  e.guard(s.gm, "OnHomeClick",
          [&] { s.gm->OnHomeClick(); });  // the load is asked for before the banners, so it happens
  frames(3);
  EXPECT_EQ(e.sceneName(), "MainMenu");
}

}  // namespace
}  // namespace gameplaytest

namespace gameplaytest {
namespace {

// Uses the game's own advertising manager in place of the recorder, so ads is null here as well.
class LevelFlowWithTheRealManager : public GameplayTest {};

TEST_F(LevelFlowWithTheRealManager, PauseAdsReachTheLaunchsManager) {
  // Created but never started: its first show operation online starts the SDK initialisation.
  ObjectRef o = e.createObject("Ads");
  // The object is off while the component is added and disabled, so switching it on makes the
  // manager live without starting it.
  o->setActive(false);
  ads::Ads_Manager& m = o->add<ads::Ads_Manager>();
  m.setEnabled(false);
  o->setActive(true);
  ASSERT_EQ(ads::Ads_Manager::liveInstance(), &m);
  start(2);
  seconds(0.2);
  s.gm->OnPauseClick();
  frames(5);
  // Still false after the scene start's hide calls and five frames of the pause delay, so the
  // sixth frame's show calls are what set it.
  EXPECT_FALSE(m.isAdInitialized);
  frames(1);
  EXPECT_TRUE(m.isAdInitialized);
}

}  // namespace
}  // namespace gameplaytest
