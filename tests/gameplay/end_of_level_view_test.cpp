// What the player sees when a level ends: the train, whose root the end switches off, stays on screen
// as a copy posed as it was (and goes when the train is back); a crash throws the shown model off the
// rails; the fade panel darkens gradually to a veil; over the fail menu, whose card sits on the left,
// the view turns so the train stands in the middle of what the card leaves free; the coins earned
// appear beside the balance.
#include <gtest/gtest.h>

#include <cmath>

#include "gameplay/burst.h"
#include "gameplay/coins_earned.h"
#include "gameplay/fade_in.h"
#include "gameplay/follow_camera.h"
#include "gameplay/train_effects.h"
#include "gameplay/train_stand_in.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/render_components.h"
#include "platform/engine/ui.h"
#include "state/progress_keys.h"

namespace {

using engine::ObjectRef;
using engine::Vec3;

struct EndOfLevel : ::testing::Test {
  engine::Engine e;
  void seconds(double s) {
    for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) e.frame(1.0 / 60.0);
  }
  // A model as the train files make them: a locomotive with a lamp group, and a car behind.
  ObjectRef model(ObjectRef parent) {
    ObjectRef m = e.createObject("Model", parent);
    ObjectRef loco = e.createObject("Locomotive", m);
    loco->add<engine::MeshRenderer>().mesh = "box";
    ObjectRef lights = e.createObject("Lights", loco);
    lights->setActive(false);
    ObjectRef car = e.createObject("Car1", m);
    car->setLocalPosition({0, 0, -16});
    car->add<engine::MeshRenderer>().mesh = "box";
    return m;
  }
};

TEST_F(EndOfLevel, ACopyStandsInWhereTheTrainWasWhileItsRootIsOff) {
  ObjectRef train = e.createObject("Player");
  ObjectRef shown = model(train), other = model(train);
  other->setActive(false);
  auto& standIn = e.createObject("StandIn")->add<gameplay::TrainStandIn>();
  standIn.train = train;
  standIn.models = {other, shown};
  int built = 0;
  standIn.build = [&](int, ObjectRef parent) {
    ++built;
    ObjectRef m = model(parent);
    m->setActive(false);
    return m;
  };
  seconds(0.1);
  EXPECT_FALSE(standIn.showing());
  EXPECT_EQ(built, 0);  // nothing copied while the train is on

  train->setPosition({30, 0, 70});
  train->setRotation(engine::fromEuler({0, 40, 0}));
  shown->child(1)->setLocalPosition({0.5f, 0, -15});  // the car has swung aside
  shown->child(0)->child(0)->setActive(true);         // lamps lit
  train->setActive(false);
  seconds(1.0 / 60);
  ASSERT_TRUE(standIn.showing());
  ASSERT_EQ(built, 1);
  ObjectRef copy = standIn.object().children().back();
  EXPECT_TRUE(copy->activeInHierarchy());
  for (int i = 0; i < 2; ++i) EXPECT_LT(glm::distance(copy->child(i)->position(), shown->child(i)->position()), 1e-4f);
  EXPECT_GT(glm::dot(copy->forward(), train->forward()), 0.9999f);
  EXPECT_TRUE(copy->child(0)->child(0)->activeSelf());

  train->setActive(true);  // resumed
  seconds(1.0 / 60);
  EXPECT_FALSE(standIn.showing());
  EXPECT_FALSE(copy->activeInHierarchy());
  train->setActive(false);  // paused again: the copy made once is used again
  seconds(1.0 / 60);
  EXPECT_TRUE(standIn.showing());
  EXPECT_EQ(built, 1);
}

TEST_F(EndOfLevel, ACrashThrowsTheShownModelOffTheRailsAndSmokeRises) {
  ObjectRef train = e.createObject("Player");
  auto& box = train->add<engine::Collider>();
  box.simulated = false;
  ObjectRef shown = model(train), hidden = model(train);
  hidden->setActive(false);
  auto& fx = train->add<gameplay::TrainEffects>();
  fx.models = {shown, hidden};
  ObjectRef smoke = e.createObject("Smoke");
  auto& puffs = smoke->add<gameplay::Burst>();
  puffs.gravity = -0.6f;
  puffs.grow = 2;
  puffs.life = 4;
  fx.smoke = smoke;
  seconds(0.5);
  EXPECT_LT(glm::length(shown->localPosition()), 1e-5f);

  ObjectRef goods = e.createObject("Goods");
  goods->setTag("GameOver");
  auto& hazard = goods->add<engine::Collider>();
  hazard.simulated = false;
  e.physics().raise(box, hazard, true);
  seconds(1);
  EXPECT_GT(std::fabs(shown->localPosition().x), 0.5f);                                // thrown aside
  EXPECT_LT(glm::dot(shown->localRotation() * Vec3(0, 1, 0), Vec3(0, 1, 0)), 0.995f);  // rolled
  EXPECT_LT(glm::length(hidden->localPosition()), 1e-5f);                              // only the shown one
  ASSERT_GT(puffs.live(), 0u);
  // The puffs rise and swell as they age.
  const engine::Object& puff = *smoke->children().front();
  EXPECT_GT(puff.position().y, train->position().y + 2);
  EXPECT_GT(puff.localScale().x, puffs.size);
}

TEST_F(EndOfLevel, TheFadeDarkensGraduallyToAVeilEachTimeItShows) {
  ObjectRef panel = e.createObject("FadePanel");
  panel->setActive(false);
  auto& image = panel->add<engine::UiImage>();
  image.color = {0, 0, 0, 0.85f};
  auto& fade = panel->add<gameplay::FadeIn>();
  fade.image = &image;
  fade.alpha = 0.5f;
  fade.seconds = 1;
  for (int round = 0; round < 2; ++round) {
    panel->setActive(true);
    seconds(0.25);
    EXPECT_GT(image.color.w, 0.05f);
    EXPECT_LT(image.color.w, 0.25f);
    seconds(1.5);
    EXPECT_NEAR(image.color.w, 0.5f, 1e-4);
    panel->setActive(false);
  }
}

TEST_F(EndOfLevel, OverTheFailMenuTheTrainStandsRightOfTheMiddle) {
  ObjectRef train = e.createObject("Player");
  train->setPosition({100, 0, 50});
  train->setRotation(engine::fromEuler({0, 30, 0}));
  ObjectRef menu = e.createObject("LevelFailMenu");
  menu->setActive(false);
  ObjectRef cam = e.createObject("Main Camera");
  cam->add<engine::Camera>();
  auto& follow = cam->add<gameplay::FollowCamera>();
  follow.target = train;
  follow.endMenus = {menu};
  // The menu's card on the screen's left, as the panel's file places it.
  ObjectRef card = e.createObject("Card");
  auto& rect = card->add<engine::UiRect>();
  rect.anchor = {0, 0.5f};
  rect.offset = {264, 0};
  rect.size = {480, 420};
  follow.cards = {card};
  e.ui().setPixelSize({1280, 720});
  seconds(1);
  auto bearing = [&] {  // degrees right of the view's middle, and whether the train is ahead
    const Vec3 to = train->position() + Vec3(0, 1.5f, 0) - cam->position();
    const Vec3 f = cam->forward(), r = cam->rotation() * Vec3(1, 0, 0);
    return std::atan2(glm::dot(to, r), glm::dot(to, f)) * 57.29578f;
  };
  EXPECT_NEAR(bearing(), 0, 8);  // the chase view looks along the train
  train->setActive(false);       // the end switches the root off
  menu->setActive(true);
  seconds(3);
  // The middle of what the card leaves free, x = 892 of 1280: atan(0.39 × tan 30° × 16 / 9) = 22°.
  EXPECT_NEAR(follow.clearBearing(), 22, 1);
  EXPECT_NEAR(bearing(), 22, 3);
  EXPECT_LT(glm::distance(cam->position(), train->position()), 40.f);
  // With the card gone (the complete menu's orbit before its card shows) the train stands in the middle.
  card->setActive(false);
  EXPECT_NEAR(follow.clearBearing(), 0, 0.01);
}

TEST_F(EndOfLevel, TheCoinsEarnedAreShownBesideTheBalanceOnceTheMenuShows) {
  e.store().write(state::kCoins, 1000);
  ObjectRef menu = e.createObject("LevelCompleteMenu");
  ObjectRef labelObject = e.createObject("CoinsEarned", menu);
  auto& label = labelObject->add<engine::UiText>();
  menu->setActive(false);
  auto& earned = e.createObject("Canvas")->add<gameplay::CoinsEarned>();
  earned.label = &label;
  seconds(0.1);
  e.store().write(state::kCoins, 1300);
  seconds(0.1);
  EXPECT_EQ(label.text, "");  // not shown yet
  menu->setActive(true);
  seconds(1.0 / 60);
  EXPECT_EQ(label.text, "+300");
}

}  // namespace
