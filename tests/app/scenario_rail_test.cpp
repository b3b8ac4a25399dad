// The train's scenario keys: answered by the first live locomotive, nothing while there is none.
#include <gtest/gtest.h>

#include "app/scenario_extensions.h"
#include "platform/engine/physics.h"
#include "platform/rail/locomotive.h"
#include "platform/rail/track_builder.h"

namespace {

// Registers the extensions itself, so a test can ask without any setup. The lookup fills rest, the
// part of the key handed on to the resolver. A key with no resolver yields a problem text of its
// own, which the check for "names nothing yet" cannot mistake for a resolver's answer.
app::KeyAnswer ask(engine::Engine& e, std::string_view key) {
  app::registerScenarioExtensions();
  std::string_view rest;
  const app::KeyResolver* r = app::findScenarioKey(key, rest);
  if (!r) return {false, {}, "no resolver"};
  return (*r)(e, rest);
}

TEST(RailScenarioKeys, TrainSpeedAndEngineComeFromTheLiveLocomotive) {
  engine::Engine e;
  for (const char* key : {"train.speed", "train.engine"}) {
    const app::KeyAnswer none = ask(e, key);
    EXPECT_FALSE(none.exists) << key;
    EXPECT_NE(none.problem.find("names nothing yet"), std::string::npos) << none.problem;
  }
  rail::TrackPen pen;
  rail::layStraight(e, pen, 2000);
  engine::ObjectRef root = e.createObject("Train");
  root->setPosition({0, 0, 1000});
  root->add<engine::RigidBody>();
  auto& loco = root->add<rail::Locomotive>();
  loco.engineOn = true;
  loco.maxSpeed = 50;
  // At half throttle of a top speed of 50 the train settles at -25, so the key must read 25.
  loco.throttle = -0.5f;  // reverse: the key is the absolute speed
  // The comparison below is exact, so the speed has to have settled fully by then.
  for (int i = 0; i < 60 * 20; ++i) e.frame(engine::Time::kFixedStep);
  const app::KeyAnswer speed = ask(e, "train.speed");
  ASSERT_TRUE(speed.exists);
  EXPECT_DOUBLE_EQ(std::get<double>(speed.value), 25.0);
  const app::KeyAnswer on = ask(e, "train.engine");
  ASSERT_TRUE(on.exists);
  EXPECT_EQ(std::get<bool>(on.value), true);
  // A key under the train prefix that is not known is refused even with a live locomotive.
  EXPECT_FALSE(ask(e, "train.colour").exists);
  // A hidden train is not live.
  root->setActive(false);
  EXPECT_FALSE(ask(e, "train.engine").exists);
}

}  // namespace
