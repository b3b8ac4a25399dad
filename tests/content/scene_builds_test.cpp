// The menu and gameplay scenes built across frames: game code runs between two build steps, and what
// it destroys there is found gone by the later steps (a logged fault), never used after it was freed.
#include <gtest/gtest.h>

#include <string>

#include "app/game.h"
#include "app/headless.h"
#include "platform/engine/scene_loader.h"

namespace {

struct Case {
  const char* scene;
  const char* destroyed;  // a root object the first step makes and later steps use
};

TEST(SceneBuilds, AnObjectDestroyedBetweenStepsIsFoundGone) {
  for (const Case& c : {Case{"MainMenu", "GuiManager"}, Case{"GamePlay", "GameSystems"}}) {
    SCOPED_TRACE(c.scene);
    app::LaunchOptions o;
    o.headless = true;
    o.temporaryStore = true;
    app::Game game(o);
    engine::Engine& e = game.engine();
    auto op = e.loadSceneAsync(c.scene);
    op->allowSceneActivation = false;
    game.frame(app::kHeadlessFrame);  // the first step
    engine::ObjectRef victim;
    for (engine::ObjectRef r : e.pendingRoots())
      if (r->name() == c.destroyed) victim = r;
    ASSERT_TRUE(victim);
    e.destroy(victim);
    for (int i = 0; i < 200 && op->progress < 0.9f; ++i) game.frame(app::kHeadlessFrame);
    EXPECT_FALSE(victim);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);  // the build went on to its end

    std::string fault;
    for (const std::string& line : e.app().log.lines())
      if (line.find(std::string("build ") + c.scene) != std::string::npos) fault = line;
    EXPECT_NE(fault.find("missing reference"), std::string::npos) << fault;
  }
}

}  // namespace
