// Train triggers: fail and finish sequences with their timings (also under slow motion), the exact finish
// tag, the tutorial marks by level, stations and the turn mark.
#include "gameplay_fixture.h"

namespace gameplaytest {
namespace {

class TrainTriggers : public GameplayTest {
 protected:
  // Puts the fake in place before any test body calls start(), so the scene finds it from creation
  // on.
  void SetUp() override { withAds(); }
  size_t interstitials() const {
    return static_cast<size_t>(std::count(ads->calls.begin(), ads->calls.end(), "ShowInterstitial"));
  }
};

TEST_F(TrainTriggers, HazardRunsTheFailSequenceInGameTime) {
  // The delays of 2 and 4 seconds count in game time: at scale 0.4 the fade comes after 2 / 0.4 =
  // 5 real seconds and the menu after 4 / 0.4 = 10.
  for (double scale : {1.0, 0.4}) {
    SCOPED_TRACE(scale);
    start(1);
    // Released first so that the check below shows the contact stopping the train, not the
    // fixture's starting state.
    s.body->isKinematic = false;
    e.time().scale = scale;  // as the level-1 stop hint leaves it
    touch(zone("GameOver"));
    EXPECT_TRUE(kinematic());
    EXPECT_FALSE(on(s.controls));
    EXPECT_TRUE(on(s.failSound));
    const double fadeAt = 2.0 / scale, menuAt = 4.0 / scale;  // real seconds
    // Each change is bracketed by 0.05 s on either side. At scale 1 the checks fall at 1.95, 2.05,
    // 3.95 and 4.05 seconds.
    seconds(fadeAt - 0.05);
    EXPECT_FALSE(on(s.fade));
    seconds(0.1);
    EXPECT_TRUE(on(s.fade));
    seconds(menuAt - fadeAt - 0.1);
    EXPECT_FALSE(on(s.failMenu));
    seconds(0.1);
    EXPECT_TRUE(on(s.failMenu));
    EXPECT_FALSE(on(s.fade));
    EXPECT_FALSE(on(s.train));
  }
}

TEST_F(TrainTriggers, FinishRunsTheFinishSequence) {
  start(3);
  s.body->isKinematic = false;
  touch(zone("Finsish"));
  EXPECT_TRUE(kinematic());
  EXPECT_TRUE(on(s.compSound));
  EXPECT_FALSE(on(s.controls));
  EXPECT_TRUE(s.orbit->enabled());
  seconds(1.95);
  EXPECT_FALSE(on(s.fade));
  seconds(0.1);  // 2.05
  EXPECT_TRUE(on(s.fade));
  seconds(3.0);  // 5.05: callComplete ran, its completion step is 0.1 s away
  EXPECT_FALSE(on(s.completeMenu));
  seconds(0.1);
  EXPECT_TRUE(on(s.completeMenu));
  EXPECT_EQ(store.read(state::kCoins), 300);
  // The fade still covers the scene when the menu appears and is removed only later.
  EXPECT_TRUE(on(s.fade));
  seconds(0.35);  // 5.5
  EXPECT_FALSE(on(s.fade));
}

TEST_F(TrainTriggers, OnlyTheExactFinishTagFinishes) {
  start(3);
  // Correct spelling, lower case, upper case and a trailing space must all miss, since the match
  // is exact.
  for (const char* tag : {"Finish", "finsish", "FINSISH", "Finsish "}) touch(zone(tag));
  // Longer than the finish sequence, whose menu appears by about 5.15 s, so a delayed finish would
  // show too.
  seconds(6);
  EXPECT_FALSE(on(s.compSound));
  EXPECT_FALSE(s.orbit->enabled());
  EXPECT_EQ(store.read(state::kCoins), 0);
}

TEST_F(TrainTriggers, EveryHazardContactStartsASequenceOfItsOwn) {
  start(6);
  seconds(0.2);
  // Drops whatever the scene start asked of the ads, leaving only the calls that follow the
  // contacts.
  ads->calls.clear();
  touch(zone("GameOver"));
  // The first sequence is still waiting for its fade at 2 s when the second contact arrives, so
  // the two overlap.
  seconds(0.5);
  touch(zone("GameOver"));
  // The second sequence reaches its menu 4.5 s after the first contact; this wait ends at 5.5 s
  // and leaves a second for the late ads.
  seconds(5);
  EXPECT_EQ(interstitials(), 2u);  // CallFail ran twice, each with its late ads
}

// What one stop mark contact should do on a level: slow time to 0.4, show the hint, switch on its
// third child, and leave the mark itself on.
struct StopCase {
  int32_t level;
  bool slow, hint, thirdChild, markStays;
};

TEST_F(TrainTriggers, StopMarkActsByLevel) {
  const StopCase cases[] = {
      {1, true, true, false, false},  {3, false, false, true, true},   {2, false, false, false, true},
      {4, false, false, false, true}, {21, false, false, false, true},
  };
  for (const StopCase& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    start(c.level);
    ObjectRef mark = zone("StopTutorial");
    touch(mark);
    EXPECT_DOUBLE_EQ(e.time().scale, c.slow ? 0.4 : 1.0);
    EXPECT_EQ(on(s.stopHand), c.hint);
    // On level 3 the child is on while its parent stays hidden; on() sees this because it reads
    // the child's own switch.
    EXPECT_EQ(on(s.stopHand->child(2)), c.thirdChild);
    EXPECT_EQ(on(mark), c.markStays);
  }
}

TEST_F(TrainTriggers, TurnMarkShowsTheLeverHintOnLevelTwoOnly) {
  // Level 22 uses the same junction pieces as level 2 but gets no hint: the mark goes by the level
  // number itself, not by the track.
  for (int32_t level : {2, 1, 3, 22}) {
    SCOPED_TRACE(level);
    start(level);
    ObjectRef mark = zone("TurnHand");
    touch(mark);
    const bool fires = level == 2;
    EXPECT_DOUBLE_EQ(e.time().scale, fires ? 0.4 : 1.0);
    EXPECT_EQ(on(s.turnHand), fires);
    EXPECT_EQ(on(mark), !fires);
  }
}

TEST_F(TrainTriggers, StationSoundPlaysWhileInsideAndAHazardThereLeavesItOn) {
  start(5);
  ObjectRef station = zone("Station");
  touch(station);
  EXPECT_TRUE(on(s.stationSound));
  touch(station, false);
  EXPECT_FALSE(on(s.stationSound));
  // Inside again, and no leaving contact follows, so nothing switches the sound off even though
  // the fail sequence hides the train by 4.2 s.
  touch(station);
  touch(zone("GameOver"));
  seconds(4.2);
  EXPECT_TRUE(on(s.stationSound));
}

TEST_F(TrainTriggers, FewerThanThreeStopHintChildrenEndsTheContactQuietly) {
  // The tutorial object stands in as a hint with no children, so the third child that level 3
  // needs does not exist.
  customize = [](Scene& sc) { sc.lm->StopHand = sc.tutorial; };  // no children
  start(3);
  const size_t before = faults();
  e.physics().raise(*s.trainBox, zone("StopTutorial")->get<engine::Collider>(), true);
  // The log is cumulative, hence the difference: the contact ends with exactly one logged fault,
  // and the test goes on running.
  EXPECT_EQ(faults(), before + 1);
  EXPECT_DOUBLE_EQ(e.time().scale, 1.0);
}

TEST_F(TrainTriggers, StopButtonHoldsTheTrain) {
  start(2);
  s.body->isKinematic = false;
  s.collision->stopPlayer();
  EXPECT_TRUE(kinematic());
  // Stopping holds the body only; unlike the fail sequence it does not hide the train.
  EXPECT_TRUE(on(s.train));
}

}  // namespace
}  // namespace gameplaytest
