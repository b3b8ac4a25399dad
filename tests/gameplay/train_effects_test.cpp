// A crash and a finish as the player sees them: sparks, a shaken view that settles and one crash sound
// at a hazard; confetti and a chime when the train rolls in under the finish arch, and the bits gone
// once they have fallen.
#include <gtest/gtest.h>

#include "gameplay/burst.h"
#include "gameplay/finish_celebration.h"
#include "gameplay/train_effects.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"

namespace {

struct Effects : ::testing::Test {
  engine::Engine e;
  void seconds(double s) {
    for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) e.frame(1.0 / 60.0);
  }
  engine::Collider& collider(const char* name, const char* tag) {
    engine::ObjectRef o = e.createObject(name);
    o->setTag(tag);
    auto& c = o->add<engine::Collider>();
    c.simulated = false;
    return c;
  }
  gameplay::Burst& burst() { return e.createObject("bits")->add<gameplay::Burst>(); }
  engine::AudioSource& quiet(const char* clip) {
    engine::ObjectRef o = e.createObject(clip);
    o->setActive(false);  // so it does not play as it is made
    auto& s = o->add<engine::AudioSource>();
    s.clip = clip;
    s.playOnEnable = false;
    o->setActive(true);
    return s;
  }
};

TEST_F(Effects, AHazardThrowsSparksShakesTheViewOnceAndItSettles) {
  engine::Collider& train = collider("train", "Player");
  auto& fx = train.object().add<gameplay::TrainEffects>();
  gameplay::Burst& sparks = burst();
  engine::AudioSource& crash = quiet("crash");
  auto& shake = train.object().add<engine::CameraShake>();
  fx.sparks = sparks.objectRef();
  fx.crashSound = &crash;
  fx.shake = &shake;
  engine::Collider& other = collider("lamp post", "Untagged");
  e.physics().raise(train, other, true);
  EXPECT_FALSE(fx.crashed());
  EXPECT_EQ(sparks.live(), 0u);

  engine::Collider& goods = collider("goods", "GameOver");
  e.physics().raise(train, goods, true);
  EXPECT_TRUE(fx.crashed());
  EXPECT_EQ(sparks.live(), size_t(sparks.count));
  EXPECT_EQ(crash.playCount(), 1u);
  EXPECT_FLOAT_EQ(shake.amount, 1);
  e.physics().raise(train, goods, false);
  e.physics().raise(train, goods, true);  // rolling on into it: no second crash
  EXPECT_EQ(crash.playCount(), 1u);
  seconds(0.5);
  EXPECT_GT(shake.amount, 0.f);
  seconds(1);
  EXPECT_FLOAT_EQ(shake.amount, 0);
  seconds(1);
  EXPECT_EQ(sparks.live(), 0u);  // every spark has burnt out and its object is gone
}

TEST_F(Effects, OnlyThePlayersTrainIsCheeredAtTheFinishAndOnce) {
  engine::Collider& zone = collider("finish", "Finsish");
  auto& party = zone.object().add<gameplay::FinishCelebration>();
  gameplay::Burst& confetti = burst();
  confetti.count = 20;
  engine::AudioSource& chime = quiet("arrival");
  party.confetti = confetti.objectRef();
  party.chime = &chime;
  e.physics().raise(zone, collider("goods", "GameOver"), true);
  EXPECT_FALSE(party.celebrated());
  engine::Collider& train = collider("train", "Player");
  e.physics().raise(zone, train, true);
  EXPECT_TRUE(party.celebrated());
  EXPECT_EQ(confetti.live(), 40u);  // two bursts, one over the other
  EXPECT_EQ(chime.playCount(), 1u);
  e.physics().raise(zone, train, false);
  e.physics().raise(zone, train, true);
  EXPECT_EQ(chime.playCount(), 1u);
  seconds(confetti.life + 0.1);
  EXPECT_EQ(confetti.live(), 0u);
}

}  // namespace
