// Contacts: the locomotive's and the cars' colliders move with the train inside the fixed step, so
// zones hear them enter and leave, and so do the train's objects, both for cars below the root and
// for cars that are root objects with bodies of their own.
#include <gtest/gtest.h>

#include <algorithm>

#include "rail_fixture.h"

namespace railtest {
namespace {

class RailContacts : public RailWorld, public ::testing::WithParamInterface<CarPlacement> {};

TEST_P(RailContacts, ZonesAndTrainHearEnterAndExitForLocomotiveAndCars) {
  rail::TrackPen pen;
  auto& line = rail::layStraight(e, pen, 1000, "Line");
  ObjectRef zone = rail::addZone(line, 300, {6, 4, 8}, "Station");
  auto& zoneLog = zone->add<ContactLog>();
  Train t = makeTrain({0, 0, 200}, 0, 2, 15, GetParam(), true);
  auto& locoLog = t.root->add<ContactLog>();
  std::vector<ContactLog*> carLogs;
  for (ObjectRef c : t.cars) carLogs.push_back(&c->add<ContactLog>());
  t.loco->engineOn = true;
  t.loco->maxSpeed = 40;
  t.loco->throttle = 1;
  ASSERT_TRUE(until([&] { return t.root->position().z > 360; }));
  // In the order the boxes meet the zone: 10 m boxes every 15 m through an 8 m zone.
  const std::vector<std::string> forward{"enter Loco", "enter Car1", "exit Loco",
                                         "enter Car2", "exit Car1",  "exit Car2"};
  EXPECT_EQ(zoneLog.events, forward);
  // Entered while overlapping, left once apart: positions were updated before the contact pass.
  for (size_t i = 0; i < zoneLog.events.size(); ++i)
    EXPECT_EQ(zoneLog.overlapping[i], zoneLog.events[i].rfind("enter", 0) == 0) << zoneLog.events[i];
  for (ContactLog* log : carLogs)
    EXPECT_EQ(log->events, (std::vector<std::string>{"enter StationZone", "exit StationZone"}));

  // Backing through it again.
  t.loco->throttle = -1;
  ASSERT_TRUE(until([&] { return t.root->position().z < 240; }));
  EXPECT_EQ(zoneLog.events.size(), 12u);
  for (const char* who : {"Loco", "Car1", "Car2"}) {
    SCOPED_TRACE(who);
    EXPECT_EQ(std::count(zoneLog.events.begin(), zoneLog.events.end(), std::string("enter ") + who), 2);
    EXPECT_EQ(std::count(zoneLog.events.begin(), zoneLog.events.end(), std::string("exit ") + who), 2);
  }
  EXPECT_EQ(zoneLog.events[6], "enter Car2");  // the last car leads when backing
  for (ContactLog* log : carLogs) EXPECT_EQ(log->events.size(), 4u);
  // The root hears its own collider, and below it also its cars', which share its body.
  const size_t rootHears = GetParam() == CarPlacement::UnderRoot ? 12u : 4u;
  EXPECT_EQ(locoLog.events.size(), rootHears);
}

INSTANTIATE_TEST_SUITE_P(CarsBelowOrBeside, RailContacts,
                         ::testing::Values(CarPlacement::UnderRoot, CarPlacement::RootObjects), [](const auto& info) {
                           return std::string(info.param == CarPlacement::UnderRoot ? "CarsUnderRoot" : "CarsAsRoots");
                         });

using RailContactHold = RailWorld;

TEST_F(RailContactHold, HeldTrainMakesNoContactsAndAStoppedOneKeepsThem) {
  rail::TrackPen pen;
  auto& line = rail::layStraight(e, pen, 1000, "Line");
  ObjectRef zone = rail::addZone(line, 300, {6, 4, 8}, "GameOver");
  auto& zoneLog = zone->add<ContactLog>();
  Train t = makeTrain({0, 0, 280}, 0, 0, 15, CarPlacement::UnderRoot, true);
  t.loco->engineOn = true;
  t.loco->maxSpeed = 60;
  t.loco->throttle = 1;
  t.body->isKinematic = true;
  seconds(5);
  EXPECT_TRUE(zoneLog.events.empty());
  t.body->isKinematic = false;
  ASSERT_TRUE(until([&] { return !zoneLog.events.empty(); }, 20));
  // A hazard holds the train, as the game does; the contact stays (no exit) while it stands.
  t.body->isKinematic = true;
  seconds(3);
  EXPECT_EQ(zoneLog.events, std::vector<std::string>{"enter Loco"});
}

}  // namespace
}  // namespace railtest
