// Level set-up: level object, start pose and train model at creation; environment, weather and the
// level-1 tutorial 0.01 s after the scene starts; the failure rules of a short scene.
#include "gameplay_fixture.h"

namespace gameplaytest {
namespace {

struct EnvCase {
  int32_t level;
  // The index into s.env of the one environment expected to be on.
  int env;  // -1: none
  bool rain, snow, thunder, tutorial;
};

class LevelSetUp : public GameplayTest {};

TEST_F(LevelSetUp, ShowsLevelStartPoseAndChosenTrainAtCreation) {
  store.write(state::kLevelNumber, 7);
  store.write(state::kCurrentPlayer, 2);
  // Loads without start(), so no frame runs and everything checked below must have happened during
  // creation.
  e.loadSceneNow("Gameplay");
  ASSERT_EQ(gameplay::LevelManager::instance.tryGet(), s.lm);
  EXPECT_EQ(s.lm->level(), 7);
  for (int i = 0; i < Scene::kLevels; ++i) EXPECT_EQ(on(s.levels[i]), i == 6) << i;
  EXPECT_TRUE(on(s.train));
  EXPECT_NEAR(glm::distance(s.train->position(), s.startPos[6]->position()), 0, 1e-4);
  // Level 7 is index 6, and the fixture turns each start pose by 3 degrees times its index: 3 × 6
  // = 18.
  EXPECT_NEAR(s.train->eulerAngles().y, 18, 1e-3);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(on(s.players[i]), i == 2) << i;
}

TEST_F(LevelSetUp, MissingTrainChoiceShowsTheFirstModel) {
  start(3);
  EXPECT_TRUE(on(s.players[0]));
  EXPECT_FALSE(on(s.players[1]));
}

// Levels 1 and 21 share environment 0, but only level 1 gets the tutorial. Numbers outside 1 to
// 100 leave all environments, weather and tutorial off.
TEST_F(LevelSetUp, EnvironmentFollowsTheCycleTable) {
  const EnvCase cases[] = {
      {1, 0, false, false, false, true},   {21, 0, false, false, false, false},   {2, 2, false, true, false, false},
      {3, 1, true, false, true, false},    {9, 4, true, false, false, false},     {100, 3, true, false, true, false},
      {0, -1, false, false, false, false}, {101, -1, false, false, false, false}, {-4, -1, false, false, false, false},
  };
  for (const EnvCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    start(c.level);
    // start() ran the frame that schedules the environment step; this second frame lets its 0.01 s
    // pass.
    frames(1);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(on(s.env[i]), i == c.env) << "environment " << i;
    EXPECT_EQ(on(s.rain), c.rain);
    EXPECT_EQ(on(s.snow), c.snow);
    EXPECT_EQ(on(s.thunder), c.thunder);
    EXPECT_EQ(on(s.tutorial), c.tutorial);
  }
}

TEST_F(LevelSetUp, EnvironmentComesOneHundredthOfASecondAfterSceneStartAtNormalSpeed) {
  // Time scales an earlier scene may leave behind, paused or slowed. Scene start has to restore 1,
  // since at 0 game time stands still.
  for (double previous : {0.0, 0.4}) {
    SCOPED_TRACE(previous);
    e.time().scale = previous;
    start(1, -1, false);
    EXPECT_FALSE(on(s.env[0]));  // not at creation
    frames(1);                   // scene start: time scale 1, the call scheduled
    EXPECT_DOUBLE_EQ(e.time().scale, 1.0);
    EXPECT_TRUE(e.isInvoking(*s.lm, "checkLevelStatus"));
    EXPECT_FALSE(on(s.env[0]));
    frames(1);
    EXPECT_TRUE(on(s.env[0]));
    EXPECT_TRUE(on(s.tutorial));
  }
}

TEST_F(LevelSetUp, LevelBeyondTheLevelObjectsShowsOnlyTheTrainRoot) {
  const Vec3 before(1, 2, 3);
  customize = [&](Scene& sc) {
    // Level 11 needs index 10, and ten objects end at index 9, so this is the first level past the
    // end.
    sc.lm->levels.resize(10);
    // Switched off beforehand so that finding it on later proves the set-up did it, even without a
    // level object.
    sc.train->setActive(false);
    sc.train->setPosition(before);
  };
  start(11);
  seconds(0.1);
  EXPECT_EQ(gameplay::LevelManager::instance.tryGet(), s.lm);
  EXPECT_TRUE(on(s.train));
  EXPECT_EQ(s.train->position(), before);
  for (ObjectRef m : s.players) EXPECT_FALSE(on(m));
  EXPECT_EQ(s.lm->level(), 11);
  EXPECT_TRUE(on(s.env[3]));  // the stored number still drives the environment step
  EXPECT_TRUE(on(s.rain));
}

TEST_F(LevelSetUp, ShortStartPosesShowTheLevelButNeitherPoseNorModel) {
  const Vec3 before(1, 2, 3);
  customize = [&](Scene& sc) {
    // Four poses end at index 3 while level 5 needs index 4. The level object is switched on
    // before the pose is looked up, and the model comes after it, so only the first step takes
    // effect.
    sc.lm->startPos.resize(4);
    sc.train->setPosition(before);
  };
  start(5);
  EXPECT_TRUE(on(s.levels[4]));
  EXPECT_EQ(s.train->position(), before);
  for (ObjectRef m : s.players) EXPECT_FALSE(on(m));
}

TEST_F(LevelSetUp, TrainChoiceOutsideTheModelsSkipsOnlyTheModel) {
  // There are four models, so choice 9 has none; by then the level and pose are already in place.
  start(4, 9);
  EXPECT_TRUE(on(s.levels[3]));
  EXPECT_NEAR(glm::distance(s.train->position(), s.startPos[3]->position()), 0, 1e-4);
  for (ObjectRef m : s.players) EXPECT_FALSE(on(m));
}

TEST_F(LevelSetUp, ShortEnvironmentListStopsBeforeWeatherAndTutorial) {
  // Level 1 would normally show the tutorial, but its environment 0 is missing and the step ends
  // before reaching it.
  customize = [](Scene& sc) { sc.lm->Environment.clear(); };
  start(1);
  seconds(0.1);
  EXPECT_FALSE(on(s.tutorial));
  // Indexes 0 to 3 remain, one short of the variant level 9 asks for; with the full list that
  // level would have rain.
  customize = [](Scene& sc) { sc.lm->Environment.resize(4); };
  start(9);  // needs variant 4
  seconds(0.1);
  EXPECT_FALSE(on(s.rain));
  EXPECT_FALSE(on(s.thunder));
}

TEST_F(LevelSetUp, NextButtonLoadsTheMainMenu) {
  start(2);
  s.lm->OnNextClick();
  // Gives the requested load a frame to take place before the scene name is read.
  frames(1);
  EXPECT_EQ(e.sceneName(), "MainMenu");
  EXPECT_FALSE(gameplay::LevelManager::instance);  // the pointer stays, its scene is gone
}

}  // namespace
}  // namespace gameplaytest
