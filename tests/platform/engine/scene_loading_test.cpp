// Scenes: the registry ignoring letter case, synchronous and asynchronous loading with held
// activation, and objects kept across loads.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/engine/scene_loader.h"
#include "probe.h"

namespace {

using enginetest::frames;
using enginetest::Journal;
using enginetest::Probe;

class Scenes : public ::testing::Test {
 protected:
  void SetUp() override {
    e.addScene({"Start"}, [this](engine::SceneBuild& b) {
      b.step([this] { e.createObject("start")->add<Probe>("start", &j, false); });
    });
    // Five build steps: an asynchronous load takes one a frame.
    e.addScene({"GamePlay", "Gameplay"}, [this](engine::SceneBuild& b) {
      for (int i = 0; i < 5; ++i) b.step([this, i] { e.createObject("part " + std::to_string(i)); });
      b.step([this] { e.createObject("level")->add<Probe>("level", &j, false); });
    });
    e.loadSceneNow("Start");
  }
  bool hasRoot(const std::string& name) {
    for (auto r : e.roots())
      if (r->name() == name) return true;
    return false;
  }
  Journal j;
  engine::Engine e;
};

TEST_F(Scenes, LookupIgnoresLetterCase) {
  EXPECT_TRUE(e.hasScene("gameplay"));
  EXPECT_TRUE(e.hasScene("GAMEPLAY"));
  EXPECT_TRUE(e.hasScene("start"));
  EXPECT_FALSE(e.hasScene("MainMenu"));
  EXPECT_THROW(e.loadScene("MainMenu"), engine::EngineFault);
  EXPECT_THROW(e.loadSceneAsync("Nowhere"), engine::EngineFault);
  e.loadScene("gAmEpLaY");
  frames(e, 1);
  EXPECT_EQ(e.sceneName(), "gAmEpLaY");  // as it was asked for
}

TEST_F(Scenes, SynchronousLoadHappensAtTheStartOfTheNextFrame) {
  j.clear();
  e.loadScene("GamePlay");
  EXPECT_EQ(e.sceneName(), "Start");
  EXPECT_TRUE(hasRoot("start"));
  frames(e, 1);
  EXPECT_EQ(e.sceneName(), "GamePlay");
  EXPECT_FALSE(hasRoot("start"));
  EXPECT_TRUE(hasRoot("part 4"));
  // The old scene is gone before the new one's components start, all in that frame.
  EXPECT_EQ(j, (Journal{"start:disable", "start:destroy", "level:create", "level:enable", "level:start"}));
}

TEST_F(Scenes, AsynchronousLoadReachesNineTenthsAndWaitsForActivation) {
  auto op = e.loadSceneAsync("Gameplay");
  op->allowSceneActivation = false;
  std::vector<float> progress;
  for (int i = 0; i < 6; ++i) {
    frames(e, 1);
    progress.push_back(op->progress);
  }
  for (size_t i = 1; i < progress.size(); ++i) EXPECT_GT(progress[i], progress[i - 1]);
  EXPECT_FLOAT_EQ(progress.back(), 0.9f);

  frames(e, 120);
  EXPECT_FLOAT_EQ(op->progress, 0.9f);
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(e.sceneName(), "Start");
  // The held scene is built but not part of the world: nothing of it runs or can be found.
  EXPECT_FALSE(hasRoot("part 0"));
  EXPECT_EQ(std::count(j.begin(), j.end(), "level:create"), 0);
  EXPECT_TRUE(hasRoot("start"));
  EXPECT_EQ(e.pendingRoots().size(), 6u);  // what tools may look at before it goes live

  op->allowSceneActivation = true;
  frames(e, 2);
  EXPECT_TRUE(op->isDone);
  EXPECT_FLOAT_EQ(op->progress, 1.0f);
  EXPECT_EQ(e.sceneName(), "Gameplay");
  EXPECT_TRUE(hasRoot("level"));
  EXPECT_FALSE(hasRoot("start"));
  EXPECT_TRUE(e.pendingRoots().empty());
}

TEST_F(Scenes, ABuildStepThatAsksForAnotherSceneEndsItsOwnLoad) {
  // The step frees the load it belongs to; the next load is likely made in the same memory, and the
  // first load's bookkeeping must not carry on in it.
  for (bool async : {false, true})
    e.addScene({async ? "RelayAsync" : "RelaySync"}, [this, async](engine::SceneBuild& b) {
      b.step([this, async] {
        e.createObject("relay");
        if (async)
          e.loadSceneAsync("Start");
        else
          e.loadScene("Start");
      });
      b.step([&e = b.engine()] { e.createObject("never"); });
    });
  frames(e, 1);
  for (const char* relay : {"RelaySync", "RelayAsync"}) {
    SCOPED_TRACE(relay);
    j.clear();
    auto op = e.loadSceneAsync(relay);
    frames(e, 5);
    EXPECT_FALSE(op->isDone);
    EXPECT_LT(op->progress, 0.9f);
    EXPECT_EQ(e.sceneName(), "Start");
    EXPECT_FALSE(hasRoot("relay"));
    EXPECT_FALSE(hasRoot("never"));
    EXPECT_EQ(j, (Journal{"start:disable", "start:destroy", "start:create", "start:enable", "start:start"}));
  }
}

TEST_F(Scenes, ASecondLoadReplacesAPendingOne) {
  auto op = e.loadSceneAsync("GamePlay");
  op->allowSceneActivation = false;
  frames(e, 10);
  e.loadScene("Start");
  frames(e, 1);
  EXPECT_EQ(e.sceneName(), "Start");
  frames(e, 10);
  EXPECT_FALSE(hasRoot("part 0"));
  EXPECT_FALSE(op->isDone);
}

TEST_F(Scenes, KeptObjectsSurviveLoadsWithTheirComponentsAndDelayedCalls) {
  engine::ObjectRef kept = e.createObject("kept");
  engine::ObjectRef kid = e.createObject("kept child", kept);
  Probe& k = kept->add<Probe>("kept", &j, false);
  e.keepAcrossLoads(kept);
  k.invoke("ping", 0.5);
  auto* local = static_cast<Probe*>(e.roots().front()->findByClass("Probe"));
  ASSERT_NE(local, nullptr);
  local->invoke("ping", 0.5);

  e.loadScene("GamePlay");
  frames(e, 1);
  ASSERT_TRUE(kept.alive());
  EXPECT_TRUE(kid.alive());
  EXPECT_TRUE(k.isActiveAndEnabled());
  frames(e, 30);
  EXPECT_EQ(k.hits, 1);  // its delayed call lived on; the old scene's died with it
  EXPECT_EQ(e.pendingInvokes(), 0u);
  EXPECT_EQ(std::count(j.begin(), j.end(), "kept:destroy"), 0);

  e.loadScene("Start");
  frames(e, 1);
  EXPECT_TRUE(kept.alive());
}

TEST_F(Scenes, AnObjectKeptWhileItsSceneIsBuiltWakesWithThatScene) {
  e.addScene({"Boot"}, [this](engine::SceneBuild& b) {
    b.step([this] {
      engine::ObjectRef keeper = e.createObject("keeper");
      keeper->add<Probe>("keeper", &j, false);
      e.keepAcrossLoads(keeper);
    });
    b.step([this] { e.createObject("boot")->add<Probe>("boot", &j, false); });
  });
  auto op = e.loadSceneAsync("Boot");
  op->allowSceneActivation = false;
  frames(e, 5);
  EXPECT_EQ(std::count(j.begin(), j.end(), "keeper:create"), 0);  // nothing of a held scene runs
  j.clear();
  op->allowSceneActivation = true;
  frames(e, 2);
  ASSERT_TRUE(op->isDone);
  EXPECT_NE(std::find(j.begin(), j.end(), "keeper:create"), j.end());
  EXPECT_NE(std::find(j.begin(), j.end(), "keeper:start"), j.end());
  EXPECT_NE(std::find(j.begin(), j.end(), "boot:start"), j.end());
  j.clear();
  e.loadScene("Start");
  frames(e, 1);
  EXPECT_EQ(std::count(j.begin(), j.end(), "keeper:destroy"), 0);
  EXPECT_EQ(std::count(j.begin(), j.end(), "boot:destroy"), 1);
}

TEST_F(Scenes, ObjectsCreatedWhileTheSceneIsLiveBelongToItAndGoWithIt) {
  engine::ObjectRef temp = e.createObject("made at run time");
  e.loadScene("GamePlay");
  frames(e, 1);
  EXPECT_FALSE(temp.alive());
}

}  // namespace
