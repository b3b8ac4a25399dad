// The locomotive: getting onto the track, speed from throttle, brakes and engine, the kinematic hold,
// buffer stops, lights on every car, horn and bell.
#include "platform/rail/locomotive.h"

#include <gtest/gtest.h>

#include "rail_fixture.h"

namespace railtest {
namespace {

class LocomotiveTest : public RailWorld {
 protected:
  rail::TrackPiece* line = nullptr;
  void SetUp() override {
    rail::TrackPen pen;
    line = &rail::layStraight(e, pen, 5000, "Line");
  }
  Train runningTrain(float throttle, float maxSpeed = 60) {
    Train t = makeTrain({0, 0, 1000}, 0, 2);
    t.loco->engineOn = true;
    t.loco->maxSpeed = maxSpeed;
    t.loco->throttle = throttle;
    return t;
  }
};

TEST_F(LocomotiveTest, SnapsOntoTheNearestActiveTrackFacingTheRootsForward) {
  rail::TrackPen side{{20, 0, 0}, 0};
  auto& other = rail::layStraight(e, side, 5000, "Other");
  other.object().setActive(false);  // nearer, but switched off
  // Beside both lines, nearer to the inactive one, facing backwards along them.
  Train t = makeTrain({14, 1, 300}, 170);
  frames(1);
  ASSERT_TRUE(t.loco->onTrack());
  EXPECT_EQ(t.loco->piece(), line);
  EXPECT_NEAR(glm::length(t.root->position() - Vec3(0, 0, 300)), 0, 1e-3);
  EXPECT_NEAR(glm::length(t.root->forward() - Vec3(0, 0, -1)), 0, 1e-4);
  // Driving forward runs the way the root faced: towards the start.
  EXPECT_EQ(t.loco->odometer(), 0);
  t.loco->engineOn = true;
  t.loco->throttle = 1;
  seconds(5);
  EXPECT_LT(t.root->position().z, 300);
  EXPECT_NEAR(t.loco->odometer(), 300 - t.root->position().z, 1e-3);
}

TEST_F(LocomotiveTest, ResnapsWhenSomeoneElseMovesTheRoot) {
  Train t = makeTrain({0, 0, 100}, 0, 1);
  t.body->isKinematic = true;
  frames(2);
  // Held from the start, the car still takes its place behind the locomotive.
  EXPECT_NEAR(glm::length(t.cars[0]->position() - Vec3(0, 0, 85)), 0, 1e-3);
  // Level set-up style: the root is put at another start pose while held.
  t.root->setPosition({2, 0, 700});
  t.root->setEulerAngles({0, 180, 0});
  frames(1);
  EXPECT_NEAR(glm::length(t.root->position() - Vec3(0, 0, 700)), 0, 1e-3);
  EXPECT_NEAR(glm::length(t.root->forward() - Vec3(0, 0, -1)), 0, 1e-4);
  // Its car now trails behind the new pose, i.e. further along +z.
  EXPECT_NEAR(glm::length(t.cars[0]->position() - Vec3(0, 0, 715)), 0, 1e-3);
}

TEST_F(LocomotiveTest, SpeedSettlesAtThrottleTimesMaximum) {
  struct Case {
    float throttle, maxSpeed;
  } cases[] = {{1, 60}, {0.5f, 60}, {-0.5f, 60}, {-1, 40}, {0.25f, 120}};
  for (const Case& c : cases) {
    SCOPED_TRACE("throttle " + std::to_string(c.throttle) + " max " + std::to_string(c.maxSpeed));
    Train t = runningTrain(c.throttle, c.maxSpeed);
    frames(1);
    const float z0 = t.root->position().z;
    seconds(40);
    EXPECT_FLOAT_EQ(t.loco->speedKmh(), c.throttle * c.maxSpeed);
    // Forward is +z here: a negative throttle runs backwards.
    EXPECT_EQ(t.root->position().z > z0, c.throttle > 0);
    e.destroy(t.root);
    for (ObjectRef car : t.cars) e.destroy(car);
    frames(1);
  }
}

TEST_F(LocomotiveTest, AcceleratesLikeATrainNotAtOnce) {
  Train t = runningTrain(1, 60);
  frames(1);
  seconds(4);
  EXPECT_GT(t.loco->speedKmh(), 25);
  EXPECT_LT(t.loco->speedKmh(), 40);
  seconds(3.5);
  EXPECT_LT(t.loco->speedKmh(), 60);  // not there yet at 7.5 s
  seconds(1);
  EXPECT_FLOAT_EQ(t.loco->speedKmh(), 60);  // there by 8.5 s
}

TEST_F(LocomotiveTest, ReverseThrottleSlowsToAHaltThenBacksAway) {
  Train t = runningTrain(1, 60);
  seconds(30);
  ASSERT_FLOAT_EQ(t.loco->speedKmh(), 60);
  t.loco->throttle = -1;
  seconds(1);
  EXPECT_GT(t.loco->speedKmh(), 0);  // still rolling forward, braking
  EXPECT_LT(t.loco->speedKmh(), 60);
  float lowest = 1e9f, zMax = -1e9f;
  for (int i = 0; i < 60 * 40; ++i) {
    frames(1);
    lowest = std::min(lowest, t.loco->speedKmh());
    zMax = std::max(zMax, t.root->position().z);
  }
  EXPECT_FLOAT_EQ(t.loco->speedKmh(), -60);
  EXPECT_LT(t.root->position().z, zMax);  // it came back
  // The cars keep their distances while backing.
  EXPECT_NEAR(t.cars[0]->position().z, t.root->position().z - 15, 1e-2);
  EXPECT_NEAR(t.cars[1]->position().z, t.root->position().z - 30, 1e-2);
}

TEST_F(LocomotiveTest, EngineOffOrBrakesStopWithFullBrakesThrottleZeroEasesOff) {
  struct Case {
    const char* name;
    void (*apply)(rail::Locomotive&);
    float minAfter2s, maxAfter2s;
    bool stoppedAfter4s;
  } cases[] = {
      {"engine off", [](rail::Locomotive& l) { l.engineOn = false; }, 28, 32, true},
      {"brakes", [](rail::Locomotive& l) { l.brakes = true; }, 28, 32, true},
      {"throttle 0", [](rail::Locomotive& l) { l.throttle = 0; }, 48, 52, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Train t = runningTrain(1, 60);
    seconds(30);
    ASSERT_FLOAT_EQ(t.loco->speedKmh(), 60);
    c.apply(*t.loco);
    seconds(2);
    EXPECT_GE(t.loco->speedKmh(), c.minAfter2s);
    EXPECT_LE(t.loco->speedKmh(), c.maxAfter2s);
    seconds(2.05);
    EXPECT_EQ(t.loco->speedKmh() == 0, c.stoppedAfter4s);
    seconds(20);
    EXPECT_EQ(t.loco->speedKmh(), 0);  // all of them come to rest and stay
    const Vec3 p = t.root->position();
    seconds(2);
    EXPECT_EQ(t.root->position(), p);
    e.destroy(t.root);
    frames(1);
  }
}

TEST_F(LocomotiveTest, EngineOffNeverDrivesWhateverTheThrottle) {
  Train t = makeTrain({0, 0, 1000}, 0);
  t.loco->maxSpeed = 80;
  t.loco->throttle = 1;
  frames(1);
  const Vec3 p = t.root->position();
  seconds(10);
  EXPECT_EQ(t.loco->speedKmh(), 0);
  EXPECT_EQ(t.root->position(), p);
}

TEST_F(LocomotiveTest, KinematicRootHoldsTheTrainAndItRestartsFromStandstill) {
  Train t = runningTrain(1, 60);
  seconds(20);
  ASSERT_GT(t.loco->speedKmh(), 50);
  t.body->isKinematic = true;
  frames(1);
  const Vec3 root = t.root->position(), car = t.cars[1]->position();
  EXPECT_EQ(t.loco->speedKmh(), 0);
  seconds(10);
  EXPECT_EQ(t.root->position(), root);
  EXPECT_EQ(t.cars[1]->position(), car);
  EXPECT_EQ(t.loco->speedKmh(), 0);
  t.body->isKinematic = false;
  frames(1);
  EXPECT_GT(t.loco->speedKmh(), 0);
  EXPECT_LT(t.loco->speedKmh(), 0.5f);  // one step of acceleration from 0, not the old 60
}

TEST_F(LocomotiveTest, StopsAtTheEndOfTrackAsAtABufferStop) {
  rail::TrackPen pen{{100, 0, 0}, glm::radians(90.f)};
  auto& spur = rail::layStraight(e, pen, 200, "Spur");
  Train t = makeTrain({150, 0, 0}, 90, 2);
  t.loco->engineOn = true;
  t.loco->maxSpeed = 60;
  t.loco->throttle = 1;
  ASSERT_TRUE(until([&] { return t.loco->atBufferStop(); }, 60));
  EXPECT_EQ(t.loco->piece(), &spur);
  EXPECT_EQ(t.loco->speedKmh(), 0);
  EXPECT_NEAR(glm::length(t.root->position() - spur.endPoint()), 0, 1e-3);
  seconds(3);  // throttle still open: it stays put against the buffer
  EXPECT_NEAR(glm::length(t.root->position() - spur.endPoint()), 0, 1e-3);
  EXPECT_LT(t.loco->speedKmh(), 0.2f);
  // Backing to the other end: the last car comes to rest at the start.
  t.loco->throttle = -1;
  seconds(1);
  EXPECT_FALSE(t.loco->atBufferStop());
  ASSERT_TRUE(until([&] { return t.loco->atBufferStop() && t.loco->speedKmh() == 0; }, 120));
  EXPECT_NEAR(glm::length(t.cars[1]->position() - spur.startPoint()), 0, 1e-3);
  EXPECT_NEAR(glm::length(t.root->position() - (spur.startPoint() + Vec3(30, 0, 0))), 0, 1e-3);
}

TEST_F(LocomotiveTest, LightsToggleOnTheLocomotiveAndEveryCar) {
  Train t = makeTrain({0, 0, 1000}, 0, 3);
  auto lamp = [&](ObjectRef owner, const char* name) {
    ObjectRef l = e.createObject(name, owner);
    l->setActive(false);
    return l;
  };
  ObjectRef locoLights = lamp(t.root, "Lights"), locoCabin = lamp(t.root, "CabinLights");
  std::vector<ObjectRef> carLights, carCabin;
  for (ObjectRef c : t.cars) {
    carLights.push_back(lamp(c, "Lights"));
    carCabin.push_back(lamp(c, "CabinLights"));
  }
  // Lamps the scene left shown are put in line with the flags (off) when the scene starts.
  locoLights->setActive(true);
  carCabin[1]->setActive(true);
  frames(1);
  EXPECT_FALSE(locoLights->activeSelf());
  EXPECT_FALSE(carCabin[1]->activeSelf());
  t.loco->toggleLights();
  EXPECT_TRUE(t.loco->lightsOn());
  EXPECT_TRUE(locoLights->activeSelf());
  EXPECT_FALSE(t.loco->cabinLightsOn());
  EXPECT_FALSE(locoCabin->activeSelf());
  for (size_t i = 0; i < t.cars.size(); ++i) {
    SCOPED_TRACE("car " + std::to_string(i));
    EXPECT_TRUE(t.cars[i]->get<rail::RailCar>().lightsOn);
    EXPECT_TRUE(carLights[i]->activeSelf());
    EXPECT_FALSE(carCabin[i]->activeSelf());
  }
  t.loco->toggleCabinLights();
  t.loco->toggleLights();
  EXPECT_FALSE(t.loco->lightsOn());
  EXPECT_TRUE(t.loco->cabinLightsOn());
  EXPECT_TRUE(locoCabin->activeSelf());
  for (size_t i = 0; i < t.cars.size(); ++i) {
    SCOPED_TRACE("car " + std::to_string(i));
    EXPECT_FALSE(t.cars[i]->get<rail::RailCar>().lightsOn);
    EXPECT_FALSE(carLights[i]->activeSelf());
    EXPECT_TRUE(t.cars[i]->get<rail::RailCar>().cabinLightsOn);
    EXPECT_TRUE(carCabin[i]->activeSelf());
  }
}

TEST_F(LocomotiveTest, EachCarFlipsItsOwnLightsAndHiddenCarsAreNotPartOfTheTrain) {
  Train t = makeTrain({0, 0, 1000}, 0, 2);
  frames(1);
  t.cars[0]->get<rail::RailCar>().lightsOn = true;  // already on by itself
  t.cars[1]->setActive(false);                      // a car of a model that is not shown
  frames(1);
  EXPECT_EQ(t.loco->carCount(), 1u);
  t.loco->toggleLights();
  EXPECT_TRUE(t.loco->lightsOn());
  EXPECT_FALSE(t.cars[0]->get<rail::RailCar>().lightsOn);  // told to do the same with its own: flipped
  EXPECT_FALSE(t.cars[1]->get<rail::RailCar>().lightsOn);
  t.cars[1]->setActive(true);
  frames(1);
  EXPECT_EQ(t.loco->carCount(), 2u);
  EXPECT_NEAR(glm::length(t.cars[1]->position() - (t.root->position() - Vec3(0, 0, 30))), 0, 1e-3);
}

TEST_F(LocomotiveTest, HornIsNotRestartedWhilePlayingBellToggles) {
  Train t = makeTrain({0, 0, 1000}, 0);
  ObjectRef hornObj = e.createObject("horn", t.root);
  auto& horn = hornObj->add<engine::AudioSource>();
  horn.playOnEnable = false;
  horn.stop();  // added to an active object, it started at once
  horn.length = 1.5;
  ObjectRef bellObj = e.createObject("BellSpeaker", t.root);
  auto& bell = bellObj->add<engine::AudioSource>();
  bell.clip = "bell";
  bell.loop = true;
  bell.playOnEnable = false;
  bell.stop();
  frames(1);
  const uint64_t horns = horn.playCount(), bells = bell.playCount();
  EXPECT_FALSE(t.loco->hornPlaying());
  t.loco->honk();
  EXPECT_TRUE(t.loco->hornPlaying());
  EXPECT_EQ(horn.playCount(), horns + 1);
  seconds(0.5);
  t.loco->honk();  // still sounding: not restarted
  EXPECT_EQ(horn.playCount(), horns + 1);
  EXPECT_GT(horn.playTime(), 0.4);
  seconds(1.5);
  EXPECT_FALSE(t.loco->hornPlaying());
  t.loco->honk();
  EXPECT_EQ(horn.playCount(), horns + 2);

  t.loco->toggleBell();
  EXPECT_TRUE(t.loco->bellPlaying());
  seconds(5);
  EXPECT_TRUE(t.loco->bellPlaying());  // looped
  t.loco->toggleBell();
  EXPECT_FALSE(t.loco->bellPlaying());
  t.loco->toggleBell();
  EXPECT_TRUE(t.loco->bellPlaying());
  EXPECT_EQ(bell.playCount(), bells + 2);
}

TEST_F(LocomotiveTest, AnInactiveHornObjectIsShownAndSoundsOnce) {
  Train t = makeTrain({0, 0, 1000}, 0);
  ObjectRef hornObj = e.createObject("horn", t.root);
  auto& horn = hornObj->add<engine::AudioSource>();  // plays when shown, as content often sets it
  hornObj->setActive(false);
  frames(1);
  const uint64_t before = horn.playCount();
  t.loco->honk();
  EXPECT_TRUE(hornObj->activeSelf());
  EXPECT_TRUE(t.loco->hornPlaying());
  EXPECT_EQ(horn.playCount(), before + 1);
}

TEST_F(LocomotiveTest, PublishesSpeedAndEngineForTheScenarioRunner) {
  Train t = runningTrain(-1, 30);
  seconds(30);
  const auto& info = engine::classInfo<rail::Locomotive>();
  EXPECT_EQ(info.name, "Locomotive");
  EXPECT_EQ(std::get<double>(info.fields.at("speed").value(*t.loco)), 30.0);
  EXPECT_EQ(std::get<bool>(info.fields.at("engineOn").value(*t.loco)), true);
  t.loco->call("toggleEngine");
  EXPECT_FALSE(t.loco->engineOn);
  t.loco->call("setThrottle", {0.5});
  EXPECT_FLOAT_EQ(t.loco->throttle, 0.5f);
  for (const char* op :
       {"toggleLights", "toggleCabinLights", "honk", "toggleBell", "setMaxSpeed", "setBrakes", "setEngine"})
    EXPECT_TRUE(info.ops.count(op)) << op;
}

}  // namespace
}  // namespace railtest
