// A crash and a finish as the player sees them: sparks, a shaken view that settles and one crash sound
// at a hazard; confetti and a chime when the train rolls in under the finish arch, and the bits gone
// once they have fallen. The rails' clatter: a knock per bogie at every joint, as often as speed and
// rail length make it, louder when faster, and none from a train that stands or creeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "gameplay/burst.h"
#include "gameplay/finish_celebration.h"
#include "gameplay/train_effects.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/engine/render_components.h"
#include "platform/rail/locomotive.h"
#include "platform/rail/track_builder.h"
#include "platform/rail/track_piece.h"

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

// Reduced motion calms the confetti: fewer bits, thrown slower, not spinning; the view is not shaken.
TEST_F(Effects, ReducedMotionCalmsTheConfettiAndKeepsTheViewStill) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
    e.preferences().write("ReducedMotion", reduced ? 1 : 0);
    gameplay::Burst& confetti = burst();
    confetti.count = 30;
    confetti.gravity = 0;  // only the throw moves them
    confetti.fire({0, 10, 0});
    EXPECT_EQ(confetti.live(), reduced ? 10u : 30u);
    std::vector<engine::ObjectRef> bits = confetti.object().children();
    seconds(0.5);
    float farthest = 0;
    bool spun = false;
    for (engine::ObjectRef b : bits) {
      farthest = std::max(farthest, glm::length(b->position() - engine::Vec3(0, 10, 0)));
      spun = spun || b->localRotation() != engine::Quat(1, 0, 0, 0);
    }
    // At 9 m/s (half to one and a half of it) a bit flies 2.25 to 6.75 m in 0.5 s; calm, 0.4 of that.
    EXPECT_EQ(farthest > 2.8f, !reduced) << farthest;
    EXPECT_EQ(spun, !reduced);

    engine::Collider& hazard = collider("hazard", "GameOver");
    auto& fx = collider("front", "Player").object().add<gameplay::TrainEffects>();
    auto& shake = e.createObject("view")->add<engine::CameraShake>();
    fx.shake = &shake;
    e.physics().raise(fx.object().get<engine::Collider>(), hazard, true);
    EXPECT_TRUE(fx.crashed());
    EXPECT_EQ(shake.amount, reduced ? 0.0f : 1.0f);
  }
}

struct Clatter : Effects {
  rail::Locomotive* loco = nullptr;
  gameplay::TrainEffects* fx = nullptr;
  engine::AudioSource* knock = nullptr;

  void SetUp() override {
    rail::TrackPen pen;
    rail::layStraight(e, pen, 20000, "Line");
    engine::ObjectRef root = e.createObject("Train");
    root->setPosition({0, 0, 100});
    root->add<engine::RigidBody>();
    loco = &root->add<rail::Locomotive>();
    loco->acceleration = loco->serviceBrake = 200;  // at each speed at once
    fx = &root->add<gameplay::TrainEffects>();
    fx->train = loco;
    knock = &quiet("clatter");
    fx->clatter = knock;
  }
  void drive(float kmh) {
    loco->engineOn = kmh != 0;
    loco->maxSpeed = kmh;
    loco->throttle = 1;
  }
  /// The game times of the knocks played over `s` seconds.
  std::vector<double> knocks(double s) {
    std::vector<double> at;
    for (int i = 0, n = int(s * 60 + 0.5); i < n; ++i) {
      const uint64_t before = knock->playCount();
      e.frame(1.0 / 60.0);
      if (knock->playCount() != before) at.push_back(e.time().now);
    }
    return at;
  }
};

TEST_F(Clatter, KnocksInPairsAtEveryJointAsOftenAsSpeedAndRailLengthMakeIt) {
  struct Case {
    float kmh, rail;
  };
  std::map<float, float> loudness;
  for (const Case c : {Case{36, 12.5f}, Case{72, 12.5f}, Case{72, 25}, Case{120, 12.5f}, Case{120, 6}}) {
    SCOPED_TRACE(testing::Message() << c.kmh << " km/h, joints every " << c.rail << " m");
    fx->railLength = c.rail;
    drive(c.kmh);
    seconds(2);
    ASSERT_NEAR(loco->speedKmh(), c.kmh, 0.01);
    const double v = c.kmh / 3.6, frame = 1.0 / 60;
    const std::vector<double> t = knocks(10);
    const double joints = v * 10 / c.rail;
    EXPECT_NEAR(double(t.size()), 2 * joints, 2.5);
    // Each joint: two knocks the bogies' spacing apart; the next joint a rail's length on. The first
    // knock heard may be a joint's second.
    ASSERT_GT(t.size(), 3u);
    const size_t first = t[1] - t[0] < t[2] - t[1] ? 0 : 1;
    for (size_t i = first; i + 2 < t.size(); i += 2) {
      EXPECT_NEAR(t[i + 1] - t[i], 2.5 / v, 1.01 * frame) << i;
      EXPECT_NEAR(t[i + 2] - t[i], c.rail / v, 1.01 * frame) << i;
    }
    loudness[c.kmh] = knock->volume;
  }
  EXPECT_LT(loudness[36], loudness[72]);
  EXPECT_LE(loudness[72], loudness[120]);
  EXPECT_LE(loudness[120], 1.0f);
}

TEST_F(Clatter, NoKnockFromATrainThatStandsOrCreeps) {
  EXPECT_TRUE(knocks(10).empty()) << "standing, engine off";
  drive(2);  // a walking pace over two joints
  seconds(1);
  ASSERT_NEAR(loco->speedKmh(), 2, 0.01);
  EXPECT_TRUE(knocks(60).empty()) << "creeping";
  ASSERT_GT(loco->odometer(), 2 * fx->railLength);
  drive(50);
  EXPECT_FALSE(knocks(3).empty()) << "running";
  // Stopped by the brakes: silent again, the bogie that was still to cross included.
  loco->brakes = true;
  seconds(5);
  ASSERT_EQ(loco->speedKmh(), 0);
  EXPECT_TRUE(knocks(10).empty()) << "stopped";
}

}  // namespace
