// The menu controller's rules on a small scene built in code: price table, shop balance, level locks,
// carousel edge cases, the timed loading and focus.
#include <limits>
#include <optional>

#include "menu_fixture.h"
#include "state/progress_keys.h"

namespace menutest {
namespace {

// Drives the GuiManager of a MenuFixture by direct calls, clicks and 1/60 s frames, then reads the
// outcome from object visibility, the store, the log and the scene name. The fixture's start() has
// to come first, because gm is null until the menu scene is built; anything the menu reads at
// startup is seeded through start's callback. A failure in a direct call reaches the test as an
// EngineFault, while one in a delayed step or routine shows up as a "fault:" line in the log.
// Delays are pinned by two run() calls, one ending just before the expected moment and one just
// after.
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

// The index is zero-based and a nullopt price stands for a throw, so both the first index past the
// table (4) and a negative one must fault rather than yield a number.
TEST(GuiManagerPrices, PriceOfEachTrainAndNoneOutsideTheTable) {
  MenuFixture f;
  f.start();
  const struct {
    int32_t index;
    std::optional<int32_t> price;
  } cases[] = {{0, 0}, {1, 2000}, {2, 3000}, {3, 4000}, {4, std::nullopt}, {-1, std::nullopt}, {kMax, std::nullopt}};
  for (const auto& c : cases) {
    f.gm->currentTrain = c.index;
    if (c.price) {
      EXPECT_EQ(f.gm->_price(), *c.price) << "index " << c.index;
    } else {
      EXPECT_THROW(f.gm->_price(), engine::EngineFault) << "index " << c.index;
    }
  }
}

TEST(GuiManagerPrices, OutOfRangeIndexLeavesPriceLabelButStillUpdatesButtons) {
  MenuFixture f;
  f.start();
  // A known text goes in first, so that an untouched label can be told from a rewritten one.
  f.gm->Text1->text = "3000";
  // Ownership keys count from one: index 5 reads "Player6". With 1 stored there the train counts
  // as owned, so Select shows and Purchase hides even though index 5 has no price.
  f.e.store().write("Player6", 1);  // the key an index of 5 reads
  f.gm->currentTrain = 5;
  f.gm->currentTrainStatus();
  EXPECT_EQ(f.gm->Text1->text, "3000");
  EXPECT_TRUE(f.gm->selectBtn->activeSelf());
  EXPECT_FALSE(f.gm->purchaseBtn->activeSelf());
}

// A result exists only when neither coins nor price is negative and the coins cover the price:
// 4000 - 3000 leaves 1000, while 1999 against 2000 gives nullopt. The kMin and kMax rows sit where
// a plain int32 subtraction would overflow, as kMin - 4000 or kMax - (-1) would.
TEST(GuiManagerShop, BalanceAfterPurchaseNeverNegativeNorWrapped) {
  const struct {
    int32_t coins, price;
    std::optional<int32_t> after;
  } cases[] = {
      {2000, 2000, 0},
      {1999, 2000, std::nullopt},
      {4000, 3000, 1000},
      {0, 0, 0},
      {kMax, 4000, kMax - 4000},
      {kMax, 0, kMax},
      {-1, 0, std::nullopt},
      {kMin, 0, std::nullopt},
      {kMin, 4000, std::nullopt},
      // A negative price (a corrupt table) would raise the balance, past the top for a full purse.
      {100, -50, std::nullopt},
      {kMax, -1, std::nullopt},
      {kMax, kMin, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(menu::balanceAfterPurchase(c.coins, c.price), c.after) << c.coins << " - " << c.price;
}

TEST(GuiManagerShop, RefusedPurchaseOfNegativeBalanceChangesNothing) {
  MenuFixture f;
  f.start([](engine::Store& s) { s.write(state::kCoins, -5); });
  // Lets the delayed startup steps pass before the shop is used.
  f.run(0.4);
  f.gm->play();
  f.gm->currentTrain = 0;  // price 0: the signed comparison alone refuses a negative balance
  f.gm->purchaseTrain();
  EXPECT_EQ(f.e.store().read(state::kCoins), -5);
  EXPECT_TRUE(f.gm->purchaseWarning->activeSelf());
}

// The price lookup has to fault before anything is written: the coins stay at 5000, index 4's key
// "Player5" is never created, and the refusal notice stays hidden because this is a fault, not a
// lack of coins.
TEST(GuiManagerShop, PurchaseWithIndexOutsideTableChangesNothing) {
  MenuFixture f;
  f.start([](engine::Store& s) { s.write(state::kCoins, 5000); });
  f.gm->currentTrain = 4;
  EXPECT_THROW(f.gm->purchaseTrain(), engine::EngineFault);
  EXPECT_EQ(f.e.store().read(state::kCoins), 5000);
  EXPECT_FALSE(f.e.store().has("Player5"));
  EXPECT_FALSE(f.gm->purchaseWarning->activeSelf());
}

TEST(GuiManagerShop, RefusalHidesNoticeAfterTwoSecondsNotBefore) {
  MenuFixture f;
  // One coin short of train 1's price of 2000, the narrowest refusal.
  f.start([](engine::Store& s) { s.write(state::kCoins, 1999); });
  f.gm->play();
  f.gm->currentTrain = 1;
  f.gm->purchaseTrain();
  // 117 frames, 1.95 s: the notice is still up. The 6 frames that follow reach 2.05 s, just past
  // the two-second limit.
  f.run(1.95);
  EXPECT_TRUE(f.gm->purchaseWarning->activeSelf());
  f.run(0.1);
  EXPECT_FALSE(f.gm->purchaseWarning->activeSelf());
  EXPECT_EQ(f.e.store().read("Player2"), 0);
}

// ---- Level locks ----

struct LockCase {
  const char* name;
  int levels, locks;
  int32_t played;
  // Button k belongs to level k + 1, so this is also the highest level open.
  int openButtons;  // buttons 0..openButtons-1 shown, the rest hidden
  // Lock k belongs to level k + 2, as level 1 has no lock; normally this is one less than
  // openButtons.
  int hiddenLocks;  // locks 0..hiddenLocks-1 hidden, the rest shown
};

class GuiManagerLocks : public ::testing::TestWithParam<LockCase> {};

// With 5 levels played, buttons 0 to 5 show (levels 1 to 6) and locks 0 to 4 are hidden. Negative
// counts act like 0 and counts beyond the end open everything, so kMax must not overflow when one
// is added. The checks use activeSelf because the level panel itself is still closed.
TEST_P(GuiManagerLocks, OpensLevelsUpToPlayedPlusOne) {
  const LockCase& c = GetParam();
  MenuFixture f({c.levels, c.locks});
  f.start([&](engine::Store& s) { s.write(state::kLevelPlayed, c.played); });
  EXPECT_EQ(f.gm->totalLevel(), c.locks + 1);
  f.run(0.25);
  // At 0.25 s the delayed startup step has not run, so all buttons still show as built; the next
  // 0.1 s carries the test past it.
  for (int k = 1; k < c.levels; ++k) ASSERT_TRUE(f.gm->levels[size_t(k)]->activeSelf()) << "before startSubMethod";
  f.run(0.1);
  for (int k = 0; k < c.levels; ++k)
    EXPECT_EQ(f.gm->levels[size_t(k)]->activeSelf(), k < c.openButtons) << c.name << ": button of level " << k + 1;
  for (int k = 0; k < c.locks; ++k)
    EXPECT_EQ(f.gm->locks[size_t(k)]->activeSelf(), k >= c.hiddenLocks) << c.name << ": lock of level " << k + 2;
  EXPECT_FALSE(f.faulted()) << c.name;
  EXPECT_EQ(f.e.store().read("Player1"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GuiManagerLocks,
    ::testing::Values(LockCase{"first launch", 10, 9, 0, 1, 0}, LockCase{"five played", 10, 9, 5, 6, 5},
                      LockCase{"negative", 10, 9, -3, 1, 0}, LockCase{"lowest", 10, 9, kMin, 1, 0},
                      LockCase{"all but last", 10, 9, 9, 10, 9}, LockCase{"beyond", 10, 9, 250, 10, 9},
                      LockCase{"highest", 10, 9, kMax, 10, 9},
                      // Fewer buttons than slots: the lock of the first missing button is hidden, then it stops.
                      LockCase{"short of buttons", 3, 5, 10, 3, 3},
                      // More buttons than locks: the loop stops at the first missing lock.
                      LockCase{"short of locks", 6, 2, 4, 3, 2}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in parameter names, so "first
      // launch" becomes "first_launch". The cast matters because isalnum is undefined for negative
      // char values.
      std::string n = info.param.name;
      for (char& ch : n)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return n;
    });

// The total is locks plus one, 41 + 1 = 42, even with just 3 buttons.
TEST(GuiManagerLevels, TotalLevelCountsLocksWhateverTheButtons) {
  MenuFixture f({3, 41});
  f.start();
  EXPECT_EQ(f.gm->totalLevel(), 42);
  EXPECT_EQ(GuiManager::instance.tryGet(), f.gm);
}

TEST(GuiManagerLevels, DestroyedLevelButtonStopsUnlockingButNotTheRest) {
  MenuFixture f;
  f.start([](engine::Store& s) { s.write(state::kLevelPlayed, 5); });
  // Five levels played would normally leave buttons 0 to 5 showing, so levels[2] ending up hidden
  // proves that unlocking stopped before it could show that button again. "Player1" is still
  // written, so the fault does not end the rest of startup.
  f.e.destroy(f.gm->levels[3]);
  f.frame();
  f.run(0.35);
  EXPECT_FALSE(f.gm->levels[2]->activeSelf());  // the hide loop stopped at the gone button
  EXPECT_TRUE(f.e.app().log.contains("fault: GuiManager.unlockLevels"));
  EXPECT_EQ(f.e.store().read("Player1"), 1);
}

// ---- Carousel ----

TEST(GuiManagerCarousel, IndexOutsideTableGoesBackToZeroWithoutMoving) {
  // An index the move table lacks resets to 0 and plays no camera state, yet the arrows still lock
  // and startBtns is still scheduled to free them.
  MenuFixture f;
  f.start();
  f.gm->play();
  f.gm->currentTrain = 9;
  f.gm->nextTrain();
  EXPECT_EQ(f.gm->currentTrain, 0);
  EXPECT_EQ(f.gm->GarageCam->get<engine::Animator>().current(), "");
  EXPECT_FALSE(f.gm->NextBtn->get<engine::UiImage>().touchTarget);
  EXPECT_TRUE(f.gm->isInvoking("startBtns"));
}

TEST(GuiManagerCarousel, MissingArrowImageStopsBeforeTheCameraMoves) {
  MenuFixture f;
  f.start();
  f.gm->play();
  // This object has no UiImage, so nextTrain faults after disabling the previous arrow but before
  // changing the index, moving the camera or scheduling startBtns.
  f.gm->NextBtn = f.e.createObject("bare arrow");
  EXPECT_THROW(f.gm->nextTrain(), engine::EngineFault);
  EXPECT_EQ(f.gm->currentTrain, 0);
  EXPECT_EQ(f.gm->GarageCam->get<engine::Animator>().current(), "");
  EXPECT_FALSE(f.gm->PreviousBtn->get<engine::UiImage>().touchTarget);  // the first step stays done
  EXPECT_FALSE(f.gm->isInvoking("startBtns"));
}

// One click locks both arrows. They still refuse at about 1.08 s and accept again by about 1.13 s.
// The final index shows that the refused clicks had no effect: 0 goes to 1 on the first click and
// back to 0 on the last.
TEST(GuiManagerCarousel, ArrowsTakeTouchesAgainAfterLockNotBefore) {
  MenuFixture f;
  f.start();
  f.gm->play();
  ASSERT_TRUE(f.click(f.gm->NextBtn));
  EXPECT_FALSE(f.click(f.gm->PreviousBtn));
  f.run(1.08);
  EXPECT_FALSE(f.click(f.gm->NextBtn));
  f.run(0.05);
  EXPECT_TRUE(f.click(f.gm->PreviousBtn));
  EXPECT_EQ(f.gm->currentTrain, 0);
}

// ---- Loading ----

TEST(GuiManagerLoading, InstantLoadAppearsNoSoonerThanThreePointEightSeconds) {
  MenuFixture f({10, 9, 0});  // a scene with nothing to build
  f.start();
  f.gm->selectLevel(4);
  EXPECT_EQ(f.e.store().read(state::kLevelNumber), 4);
  EXPECT_FALSE(f.gm->LevelPanel->activeSelf());
  EXPECT_TRUE(f.gm->loadPanel->activeSelf());
  EXPECT_TRUE(f.gm->isInvoking("LoadAd"));
  // The load starts about 2.8 s after the choice: sync is null after 167 frames (2.78 s) and set
  // two frames later.
  f.run(2.78);
  EXPECT_EQ(f.gm->sync, nullptr);
  f.run(0.04);
  ASSERT_NE(f.gm->sync, nullptr);
  // Activation is held back, so even a scene that is built at once waits another second, until
  // about 3.8 s.
  EXPECT_FALSE(f.gm->sync->allowSceneActivation);
  f.run(0.95);
  EXPECT_EQ(f.e.sceneName(), "MainMenu");
  f.run(0.1);
  EXPECT_EQ(f.e.sceneName(), "GamePlay");
}

TEST(GuiManagerLoading, SlowLoadKeepsLoadingScreenUntilBuiltThenOneSecond) {
  // 240 build steps at one per frame take 4 s, so a load begun at 2.8 s is built at 6.8 s and the
  // scene changes at about 7.8 s. The checks fall at 6.4, 7.0, 7.75 and 7.9 s.
  MenuFixture f({10, 9, 240});  // four seconds of build steps
  f.start();
  f.gm->selectLevel(1);
  f.run(2.9);
  ASSERT_NE(f.gm->sync, nullptr);
  f.run(3.5);
  EXPECT_LT(f.gm->sync->progress, 0.9f);
  EXPECT_EQ(f.e.sceneName(), "MainMenu");
  EXPECT_TRUE(f.gm->loadPanel->activeSelf());
  f.run(0.6);  // built at about 6.8 s
  // Progress rests at 0.9 while the built scene waits for permission to activate.
  EXPECT_FLOAT_EQ(f.gm->sync->progress, 0.9f);
  f.run(0.75);
  EXPECT_EQ(f.e.sceneName(), "MainMenu");
  f.run(0.15);
  EXPECT_EQ(f.e.sceneName(), "GamePlay");
}

TEST(GuiManagerLoading, MissingGameplaySceneLeavesLoadingScreenUp) {
  // The last field leaves "GamePlay" unregistered, so the fault comes only when the delayed load
  // starts. The routine ends there, and nothing takes the loading screen down.
  MenuFixture f({10, 9, 1, false});
  f.start();
  f.gm->selectLevel(2);
  f.run(3.0);
  EXPECT_TRUE(f.e.app().log.contains("fault: GuiManager.loadScene: no scene named 'GamePlay'"));
  f.run(2.0);
  EXPECT_EQ(f.e.sceneName(), "MainMenu");
  EXPECT_TRUE(f.gm->loadPanel->activeSelf());
  EXPECT_EQ(f.e.runningRoutines(), 0u);
}

TEST(GuiManagerLoading, MissingLevelPanelWritesLevelThenStops) {
  // Pins the order inside selectLevel: the level number is stored before the panel is touched, and
  // the loading screen, the LoadAd timer and the load routine all come after it.
  MenuFixture f;
  f.start();
  f.e.destroy(f.gm->LevelPanel);
  f.frame();
  EXPECT_THROW(f.gm->selectLevel(3), engine::EngineFault);
  EXPECT_EQ(f.e.store().read(state::kLevelNumber), 3);
  EXPECT_FALSE(f.gm->loadPanel->activeSelf());
  EXPECT_FALSE(f.gm->isInvoking("LoadAd"));
  EXPECT_EQ(f.e.runningRoutines(), 0u);
}

TEST(GuiManagerLoading, FocusLossHoldsTheWaitButKeepsPolling) {
  MenuFixture f({10, 9, 0});
  f.start();
  f.gm->selectLevel(1);
  f.run(1.0);
  f.e.setFocus(false);
  // These 20 s of frames run at time scale 0 and add nothing to the wait. Only 1.0 + 1.75 s plus
  // one frame count before the first check, short of 2.8 s; the last 0.1 s passes it.
  f.run(20);
  EXPECT_EQ(f.e.time().scale, 0);
  EXPECT_TRUE(f.e.audio().paused);
  EXPECT_EQ(f.gm->sync, nullptr);
  f.e.setFocus(true);
  f.frame();
  EXPECT_EQ(f.e.time().scale, 1);
  EXPECT_FALSE(f.e.audio().paused);
  f.run(1.75);
  EXPECT_EQ(f.gm->sync, nullptr);
  f.run(0.1);
  EXPECT_NE(f.gm->sync, nullptr);
}

// ---- Sound ----

TEST(GuiManagerSound, StoredValueDecidesControlsAndVolume) {
  // A missing value is stored as 1 and acts as sound on. Values other than 0 and 1 match neither
  // case: both controls stay visible and the volume and stored value are left as they were.
  const struct {
    std::optional<int32_t> stored;
    bool soundShown, muteShown;
    float volume;
    int32_t after;
  } cases[] = {{std::nullopt, false, true, 1, 1},
               {1, false, true, 1, 1},
               {0, true, false, 0, 0},
               {2, true, true, 0.5f, 2},
               {-1, true, true, 0.5f, -1}};
  for (const auto& c : cases) {
    MenuFixture f;
    // Differs from both 0 and 1, so a volume that was never set can be recognised.
    f.e.audio().volume = 0.5f;
    f.start([&](engine::Store& s) {
      if (c.stored) s.write(state::kSound, *c.stored);
    });
    EXPECT_EQ(f.gm->sound->activeSelf(), c.soundShown) << c.stored.value_or(99);
    EXPECT_EQ(f.gm->mute->activeSelf(), c.muteShown) << c.stored.value_or(99);
    EXPECT_FLOAT_EQ(f.e.audio().volume, c.volume) << c.stored.value_or(99);
    EXPECT_EQ(f.e.store().read(state::kSound), c.after);
  }
}

TEST(GuiManagerMenu, QuitGameQuitsWithoutWriting) {
  MenuFixture f;
  f.start();
  // Startup's delayed steps must be over before the snapshot, or a write of theirs could be taken
  // for one by quitGame.
  f.run(0.4);
  const auto before = f.e.store().all();
  f.gm->quit();
  f.gm->quitGame();
  EXPECT_TRUE(f.e.app().quitRequested());
  EXPECT_EQ(f.e.store().all(), before);
}

TEST(GuiManagerMenu, WithoutAdManagerDialogsOnlySwapPanels) {
  // The fixture's constructor clears the ad manager's instance, so these dialogs run without one.
  // MainMenu is a child of MainPanel, and opening a dialog hides just the child.
  MenuFixture f;
  f.start();
  f.gm->openSetting();
  EXPECT_TRUE(f.gm->settingPanel->activeSelf());
  EXPECT_FALSE(f.gm->MainMenu->activeSelf());
  EXPECT_TRUE(f.gm->MainPanel->activeSelf());
  f.gm->closeSetting();
  f.gm->quit();
  EXPECT_TRUE(f.gm->quitPanel->activeSelf());
  EXPECT_FALSE(f.gm->MainMenu->activeSelf());
  f.gm->closeQuit();
  EXPECT_FALSE(f.gm->quitPanel->activeSelf());
  EXPECT_FALSE(f.gm->settingPanel->activeSelf());
  EXPECT_TRUE(f.gm->MainMenu->activeSelf());
  EXPECT_FALSE(f.faulted());
}

TEST(GuiManagerMenu, LinksOpenOnlyWhileReachable) {
  MenuFixture f;
  f.start();
  // All three links are tried offline first; the empty lastOpened shows that none got through.
  f.e.app().reachability = engine::Reachability::NotReachable;
  f.gm->rateUs();
  f.gm->privacy();
  f.gm->moreGames();
  EXPECT_EQ(f.e.app().lastOpened(), "");
  f.e.app().reachability = engine::Reachability::ReachableViaCarrierData;
  f.gm->moreGames();
  EXPECT_EQ(f.e.app().lastOpened(), "https://store.test/developer?id=T+T");
  f.gm->privacy();
  EXPECT_EQ(f.e.app().lastOpened(), "https://privacy.test/");
}

TEST(GuiManagerMenu, TheGamesOwnPrivacyPageOpensOffline) {
  MenuFixture f;
  f.start();
  // A bare file name, unlike the fixture's web address, needs no connection. The store link tried
  // in the same offline state still stays shut.
  f.gm->privacyLink = "privacy.html";  // the page that comes with the game
  f.e.app().reachability = engine::Reachability::NotReachable;
  f.gm->rateUs();
  EXPECT_EQ(f.e.app().lastOpened(), "");
  f.gm->privacy();
  EXPECT_EQ(f.e.app().lastOpened(), "privacy.html");
}

}  // namespace
}  // namespace menutest
