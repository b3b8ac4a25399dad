// The desktop's launch: the game is built on a thread of its own while the window opens, then taken
// and run on the window's thread. The sanitizer build with threads runs these too.
#include "app/desktop/early_game.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <thread>

#include "platform/engine/engine.h"
#include "platform/engine/frame_tick.h"
#include "platform/engine/frontend.h"
#include "platform/engine/null_frontend.h"

namespace {

app::LaunchOptions launch() {
  app::LaunchOptions o;
  o.temporaryStore = true;
  o.adsMode = "offline";  // the ad network still answers on a thread of its own
  return o;
}

size_t faults(engine::Engine& e) {
  const auto& lines = e.app().log.lines();
  return static_cast<size_t>(
      std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("fault:", 0) == 0; }));
}

// As runDesktop does it: the front-end calls displayReady before making its window, the build starts,
// this thread goes on with the window's own engine work meanwhile, then takes the game and drives it
// to the menu through the frame tick.
TEST(EarlyGame, BuiltOnItsThreadWhileTheWindowOpensThenRunsOnTheWindowsThread) {
  app::EarlyGame early(launch());
  engine::FrontendOptions fo;
  fo.displayReady = [&early] { early.start(); };
  fo.displayReady();
  {
    // What opens alongside makes handles of its own: an engine here while the game's is built there.
    engine::Engine window;
    engine::ObjectRef o = window.createObject("window");
    for (int i = 0; i < 200; ++i) window.createObject("part " + std::to_string(i), o);
    window.frame(1.0 / 60);
    EXPECT_EQ(o->childCount(), 200u);
  }
  const std::unique_ptr<app::Game> game = early.take();
  ASSERT_NE(game, nullptr);
  engine::Engine& e = game->engine();
  engine::NullFrontend fe;
  fe.attach(e);
  auto tick = engine::FrameTick::fixedStep(fe, e, 1.0 / 60);
  for (int i = 0; i < 900 && e.sceneName() != "MainMenu"; ++i) ASSERT_TRUE(tick.run());
  EXPECT_EQ(e.sceneName(), "MainMenu");
  EXPECT_EQ(faults(e), 0u);
  // The handles the build thread made resolve here.
  ASSERT_FALSE(e.roots().empty());
  EXPECT_EQ(&e.roots().front()->engine(), &e);
}

// A build that throws on its thread throws from take, on the window's thread; and a launch whose
// window never signalled builds the game in take itself.
TEST(EarlyGame, TakeRethrowsWhatTheBuildThrewAndBuildsItselfWhenNeverStarted) {
  app::LaunchOptions broken = launch();
  broken.contentDir = "/nonexistent/quorvel-content";
  struct Case {
    const char* name;
    bool started;
    bool ok;
  };
  for (const Case& c : {Case{"started, builds", true, true}, Case{"never started, builds", false, true},
                        Case{"started, throws", true, false}, Case{"never started, throws", false, false}}) {
    SCOPED_TRACE(c.name);
    app::EarlyGame early(c.ok ? launch() : broken);
    if (c.started) early.start();
    if (c.ok) {
      const std::unique_ptr<app::Game> game = early.take();
      ASSERT_NE(game, nullptr);
      EXPECT_TRUE(game->engine().hasScene("MainMenu"));
    } else {
      EXPECT_ANY_THROW(early.take());
    }
  }
}

}  // namespace
