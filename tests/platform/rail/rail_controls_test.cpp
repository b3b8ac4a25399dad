// The door controller and the keyboard-input component of the rail kit.
#include <gtest/gtest.h>

#include "platform/engine/animator.h"
#include "platform/engine/audio_source.h"
#include "platform/rail/door_controller.h"
#include "platform/rail/keyboard_input.h"
#include "rail_fixture.h"

namespace railtest {
namespace {

// Drives the door controller and the keyboard component on a carless train and reads the results
// back from the locomotive, the door objects and the controller. SetUp puts both components on the
// train root and hangs one sliding door below a cab child. Door commands change the reported state
// at once, while the door object moves only as frames advance game time. Key tests go through the
// engine's input and need inputEnabled set first, since it starts off.
class RailControls : public RailWorld {
 protected:
  Train t;
  rail::DoorController* doors = nullptr;
  rail::KeyboardInput* keys = nullptr;
  ObjectRef rightDoor;
  void SetUp() override {
    rail::TrackPen pen;
    rail::layStraight(e, pen, 3000, "Line");
    t = makeTrain({0, 0, 500}, 0);
    doors = &t.root->add<rail::DoorController>();
    keys = &t.root->add<rail::KeyboardInput>();
    ObjectRef cab = e.createObject("Cab", t.root);
    rightDoor = e.createObject("CabinDoorRight", cab);
    rightDoor->setLocalPosition({1.2f, 1, 3});
    // One frame passes before the test body, so the objects and components made above have been
    // through a frame when the first command comes.
    frames(1);
  }
  // Press and release each get a frame of their own, so repeated taps of one key arrive as
  // separate presses. A tap therefore costs two fixed steps of game time.
  void tap(const std::string& key) {
    e.input().pressKey(key);
    frames(1);
    e.input().releaseKey(key);
    frames(1);
  }
};

// The door slides 0.6 along its local x, from 1.2 to 1.8. At 0.3 s it must be strictly between the
// two, and at 0.7 s it must have arrived. The whole vector is compared at the ends, so drift in y
// or z fails too.
TEST_F(RailControls, RightCabinDoorOpensAndClosesWithASlide) {
  EXPECT_FALSE(doors->isCabinDoorRightOpen());
  doors->openCabinDoorRight();
  EXPECT_TRUE(doors->isCabinDoorRightOpen());  // the command counts at once
  seconds(0.3);
  const Vec3 half = rightDoor->localPosition();
  EXPECT_GT(half.x, 1.2f);
  EXPECT_LT(half.x, 1.8f);
  seconds(0.4);
  EXPECT_NEAR(glm::length(rightDoor->localPosition() - Vec3(1.8f, 1, 3)), 0, 1e-5);
  doors->closeCabinDoorRight();
  EXPECT_FALSE(doors->isCabinDoorRightOpen());
  seconds(0.7);
  EXPECT_NEAR(glm::length(rightDoor->localPosition() - Vec3(1.2f, 1, 3)), 0, 1e-5);
}

// With the scale at 0 the frames still run but game time stands still, so two seconds of them
// leave the door exactly at rest. The open command is not lost: it completes once the scale is
// back at 1.
TEST_F(RailControls, DoorsAnimateInGameTime) {
  e.time().scale = 0;
  doors->openCabinDoorRight();
  seconds(2);
  EXPECT_EQ(rightDoor->localPosition(), Vec3(1.2f, 1, 3));
  e.time().scale = 1;
  seconds(0.7);
  EXPECT_NEAR(rightDoor->localPosition().x, 1.8f, 1e-5);
}

TEST_F(RailControls, TheShownModelsDoorMovesAndEveryMovePlaysTheDoorSound) {
  // The fixture's cab becomes a hidden model ahead of the shown one in the tree, each with its door.
  rightDoor->parent()->setActive(false);
  ObjectRef shown = e.createObject("ShownModel", t.root);
  ObjectRef shownDoor = e.createObject("CabinDoorRight", shown);
  // A different rest position from the hidden door's 1.2 shows that the slide is relative to each
  // door's own place: 1.4 + 0.6 gives the 2.0 expected below.
  shownDoor->setLocalPosition({1.4f, 1, 0});
  ObjectRef soundObj = e.createObject("door", t.root);
  auto& sound = soundObj->add<engine::AudioSource>();
  sound.clip = "door";
  sound.length = 0.7;
  frames(1);
  // Plays are counted from here, so one that happened during the earlier frames would not upset
  // the checks.
  const uint64_t before = sound.playCount();
  doors->openCabinDoorRight();
  // No frame runs between the command and this check, so the sound has to start inside the command
  // itself.
  EXPECT_EQ(sound.playCount(), before + 1);
  EXPECT_TRUE(sound.isPlaying());
  seconds(0.7);
  EXPECT_NEAR(shownDoor->localPosition().x, 2.0f, 1e-5);
  EXPECT_EQ(rightDoor->localPosition(), Vec3(1.2f, 1, 3));
  doors->closeCabinDoorRight();
  EXPECT_EQ(sound.playCount(), before + 2);
}

TEST_F(RailControls, ADoorWithAnAnimatorPlaysItsStates) {
  ObjectRef door = e.createObject("CabinDoorLeft", t.root);
  auto& anim = door->add<engine::Animator>();
  // Both states have keys at 0 and 0.6, and close takes the -90 of open back to 0. The checks run
  // no frames, so they cover which state is chosen, not the motion.
  anim.states = {{"open", {{0, {0, 0, 0}, {0, 0, 0}}, {0.6f, {0, 0, 0}, {0, -90, 0}}}},
                 {"close", {{0, {0, 0, 0}, {0, -90, 0}}, {0.6f, {0, 0, 0}, {0, 0, 0}}}}};
  doors->openCabinDoorLeft();
  EXPECT_EQ(anim.current(), "open");
  EXPECT_TRUE(doors->isCabinDoorLeftOpen());
  doors->closeCabinDoorLeft();
  EXPECT_EQ(anim.current(), "close");
  EXPECT_FALSE(doors->isCabinDoorLeftOpen());
}

// The scene has no passenger door objects, so the open flags must live in the controller. Left is
// toggled twice and ends closed, right once and ends open, which shows the sides are independent.
// An index outside the doors, such as 7, throws.
TEST_F(RailControls, PassengerDoorsToggleAndDoorsWithoutObjectsKeepTheirState) {
  doors->togglePassengerDoorsLeft();
  EXPECT_TRUE(doors->isPassengerDoorsLeftOpen());
  EXPECT_FALSE(doors->isPassengerDoorsRightOpen());
  doors->togglePassengerDoorsRight();
  doors->togglePassengerDoorsLeft();
  EXPECT_FALSE(doors->isPassengerDoorsLeftOpen());
  EXPECT_TRUE(doors->isPassengerDoorsRightOpen());
  EXPECT_THROW(doors->setDoor(7, true), engine::EngineFault);
}

TEST_F(RailControls, DefaultKeyBindingsAreTheKitsOwn) {
  // An ASSERT, because the next line dereferences the optional and that is undefined when it is
  // empty.
  ASSERT_TRUE(keys->bindings.has_value());
  const rail::KeyBindings& b = *keys->bindings;
  const std::pair<std::string, std::string> expected[] = {{b.engine, "E"},
                                                          {b.forward, "W"},
                                                          {b.reverse, "S"},
                                                          {b.speedUp, "PageUp"},
                                                          {b.speedDown, "PageDown"},
                                                          {b.brakes, "Space"},
                                                          {b.lights, "L"},
                                                          {b.cabinLights, "I"},
                                                          {b.horn, "H"},
                                                          {b.bell, "B"},
                                                          {b.cabinDoorRight, "Alpha2"},
                                                          {b.cabinDoorLeft, "Alpha1"},
                                                          {b.passengerDoorsLeft, "Alpha3"},
                                                          {b.passengerDoorsRight, "Alpha4"}};
  for (auto& [got, want] : expected) EXPECT_EQ(got, want);
  EXPECT_FLOAT_EQ(b.speedStep, 5);
  EXPECT_FALSE(keys->inputEnabled);
}

TEST_F(RailControls, KeysDoNothingWhileInputIsDisabled) {
  for (const char* k : {"E", "PageUp", "L", "Alpha2", "Space"}) tap(k);
  // Held instead of tapped, because the throttle builds up over time: with input enabled, this
  // second would bring it to about 0.5.
  e.input().pressKey("W");
  seconds(1);
  EXPECT_FALSE(t.loco->engineOn);
  EXPECT_FLOAT_EQ(t.loco->maxSpeed, 60);
  EXPECT_FLOAT_EQ(t.loco->throttle, 0);
  EXPECT_FALSE(t.loco->lightsOn());
  EXPECT_FALSE(t.loco->brakes);
  EXPECT_FALSE(doors->isCabinDoorRightOpen());
}

TEST_F(RailControls, KeysDriveTheLocomotiveWhileInputIsEnabled) {
  keys->inputEnabled = true;
  tap("E");
  EXPECT_TRUE(t.loco->engineOn);
  tap("PageUp");
  tap("PageUp");
  // Two steps of 5 on top of the default limit of 60.
  EXPECT_FLOAT_EQ(t.loco->maxSpeed, 70);
  // Twenty steps of 5 take off 100, which would end at -30 without the floor. The next PageUp
  // gives exactly 5, so nothing below 0 is remembered.
  for (int i = 0; i < 20; ++i) tap("PageDown");
  EXPECT_FLOAT_EQ(t.loco->maxSpeed, 0);  // never below 0
  tap("PageUp");
  EXPECT_FLOAT_EQ(t.loco->maxSpeed, 5);

  e.input().pressKey("W");  // held: the throttle rises with game time, up to 1
  seconds(1);
  EXPECT_NEAR(t.loco->throttle, 0.5f, 0.02f);
  seconds(3);
  // At 0.5 per second the four seconds would add up to 2, so this checks the upper limit. S then
  // lowers the throttle at the same rate, from 1 to 0.5.
  EXPECT_FLOAT_EQ(t.loco->throttle, 1);
  e.input().releaseKey("W");
  e.input().pressKey("S");
  seconds(1);
  EXPECT_NEAR(t.loco->throttle, 0.5f, 0.02f);
  e.input().releaseKey("S");
  frames(1);

  // Brakes follow the key: on while it is held and off after release, unlike the engine and door
  // keys, which toggle on each tap.
  e.input().pressKey("Space");
  frames(1);
  EXPECT_TRUE(t.loco->brakes);
  seconds(1);
  EXPECT_TRUE(t.loco->brakes);  // held
  e.input().releaseKey("Space");
  frames(1);
  EXPECT_FALSE(t.loco->brakes);

  tap("L");
  tap("I");
  EXPECT_TRUE(t.loco->lightsOn());
  EXPECT_TRUE(t.loco->cabinLightsOn());
  tap("Alpha2");
  EXPECT_TRUE(doors->isCabinDoorRightOpen());
  tap("Alpha2");
  EXPECT_FALSE(doors->isCabinDoorRightOpen());
  tap("Alpha1");
  tap("Alpha3");
  tap("Alpha4");
  EXPECT_TRUE(doors->isCabinDoorLeftOpen());
  EXPECT_TRUE(doors->isPassengerDoorsLeftOpen());
  EXPECT_TRUE(doors->isPassengerDoorsRightOpen());
  tap("E");
  EXPECT_FALSE(t.loco->engineOn);
}

TEST_F(RailControls, RebindingAndNoBindings) {
  keys->inputEnabled = true;
  keys->bindings->engine = "Q";
  tap("E");
  EXPECT_FALSE(t.loco->engineOn);
  tap("Q");
  EXPECT_TRUE(t.loco->engineOn);
  // Without bindings no key acts, even with input enabled. The engine is running at this point, so
  // a Q that still worked would switch it off.
  keys->bindings.reset();
  tap("Q");
  EXPECT_TRUE(t.loco->engineOn);
}

}  // namespace
}  // namespace railtest
