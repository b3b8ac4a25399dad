// The traffic signal: lamps on a hazard's entry, rerouting on every fifth level, other tags ignored.
#include "gameplay_fixture.h"

namespace gameplaytest {
namespace {

// Each test starts a scene at a given level, lets a tagged collider enter the signal's zone and
// reads which lamps and lanes are on. Most entries are raised by hand through pass(); the last
// test lets the physics find the overlap. Scene changes go into customize before start() is
// called.
class TrafficSignal : public GameplayTest {
 protected:
  // Raises the entry directly, so the passer needs no position and no frame has to run. Each call
  // makes a new object, so two calls are two different passers.
  void pass(const std::string& tag) {
    ObjectRef o = e.createObject("passer");
    o->setTag(tag);
    engine::Collider& c = o->add<engine::Collider>();
    c.simulated = false;
    e.physics().raise(c, s.signal->get<engine::Collider>(), true);
  }
};

TEST_F(TrafficSignal, HazardTurnsItGreenAndReroutesOnMultiplesOfFive) {
  // Divisibility by five is not enough: 5 and 100 reroute, but 0 and 105 do not. The lamps change
  // in all ten cases.
  const std::pair<int32_t, bool> cases[] = {{5, true},   {65, true},  {70, true},   {100, true}, {4, false},
                                            {66, false}, {69, false}, {101, false}, {0, false},  {105, false}};
  for (auto [level, reroutes] : cases) {
    SCOPED_TRACE("level " + std::to_string(level));
    start(level);
    EXPECT_EQ(s.light->level(), level);
    pass("GameOver");
    EXPECT_FALSE(on(s.light->redLight));
    EXPECT_TRUE(on(s.light->greenLight));
    EXPECT_EQ(on(s.light->TrafficLane), !reroutes);
    EXPECT_EQ(on(s.light->LeftLane), reroutes);
  }
}

TEST_F(TrafficSignal, OtherTagsChangeNothingAndASecondHazardNothingMore) {
  start(10);
  pass("Untagged");
  pass("Finsish");
  EXPECT_TRUE(on(s.light->redLight));
  EXPECT_FALSE(on(s.light->greenLight));
  EXPECT_TRUE(on(s.light->TrafficLane));
  pass("GameOver");
  pass("GameOver");
  EXPECT_FALSE(on(s.light->redLight));
  EXPECT_TRUE(on(s.light->greenLight));
  EXPECT_FALSE(on(s.light->TrafficLane));
  EXPECT_TRUE(on(s.light->LeftLane));
}

TEST_F(TrafficSignal, MissingRedLampLeavesGreenOffAndTrackAsItWas) {
  // The red lamp is handled first, and its absence ends the reaction before the green lamp and the
  // lanes are reached.
  customize = [](Scene& sc) { sc.light->redLight = {}; };
  start(5);
  pass("GameOver");
  EXPECT_FALSE(on(s.light->greenLight));
  EXPECT_TRUE(on(s.light->TrafficLane));
  EXPECT_FALSE(on(s.light->LeftLane));
}

TEST_F(TrafficSignal, ACrossingTrainThroughTheZoneTurnsItGreen) {
  customize = [](Scene& sc) {
    sc.signal->get<engine::Collider>().simulated = true;
    sc.signal->setPosition(Vec3(0, 0, 50));
    sc.hazard->get<engine::Collider>().simulated = true;
    // Ten units short of the zone, so the first frames must leave the signal red.
    sc.hazard->setPosition(Vec3(0, 0, 40));
  };
  start(15);
  frames(2);
  EXPECT_TRUE(on(s.light->redLight));
  s.hazard->setPosition(Vec3(0, 0, 50));  // moved into the zone
  frames(2);
  EXPECT_TRUE(on(s.light->greenLight));
  EXPECT_TRUE(on(s.light->LeftLane));
}

}  // namespace
}  // namespace gameplaytest
