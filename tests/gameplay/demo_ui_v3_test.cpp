// The driving panel: sliders to the locomotive every frame unless the keys own it, the engine button,
// the other buttons, the door and the key-binding help text.
#include "gameplay_fixture.h"

namespace gameplaytest {
namespace {

// Both helpers look the component up through s.train on each call, because a second start() builds
// a new train and a saved reference would belong to the old one.
class DrivingPanel : public GameplayTest {
 protected:
  rail::KeyboardInput& keys() { return s.train->get<rail::KeyboardInput>(); }
  rail::DoorController& doors() { return s.train->get<rail::DoorController>(); }
};

TEST_F(DrivingPanel, HandsBothSlidersToTheLocomotiveEveryFrame) {
  start(4);
  EXPECT_FLOAT_EQ(s.loco->maxSpeed, 80);
  EXPECT_FLOAT_EQ(s.loco->throttle, 0.5f);
  // The 10 has to be back at 80 after one frame, which a panel writing only on slider changes
  // would miss.
  s.loco->maxSpeed = 10;  // written again even when the sliders did not move
  s.throttle->value = -0.25f;
  frames(1);
  EXPECT_FLOAT_EQ(s.loco->maxSpeed, 80);
  EXPECT_FLOAT_EQ(s.loco->throttle, -0.25f);
}

TEST_F(DrivingPanel, SlidersChangeNothingWhileTheKeysDrive) {
  start(4);
  // The first frame has already handed over 80 and 0.5, so the 33 and 0 set next are values no
  // slider holds, and a write by the panel would show.
  keys().inputEnabled = true;
  s.loco->maxSpeed = 33;
  s.loco->throttle = 0;
  s.maxSpeed->value = 100;
  s.throttle->value = 1;
  frames(3);
  EXPECT_FLOAT_EQ(s.loco->maxSpeed, 33);
  EXPECT_FLOAT_EQ(s.loco->throttle, 0);
}

TEST_F(DrivingPanel, EachSliderIsAppliedWithoutTheOther) {
  customize = [](Scene& sc) { sc.panel->maxSpeedSlider = {}; };
  start(4);
  s.loco->maxSpeed = 33;
  s.throttle->value = 0.75f;
  frames(1);
  EXPECT_FLOAT_EQ(s.loco->maxSpeed, 33);
  EXPECT_FLOAT_EQ(s.loco->throttle, 0.75f);

  // Replacing customize brings the speed slider back, since the next start() wires a whole new
  // scene before this runs.
  customize = [](Scene& sc) { sc.panel->accelerationSlider = {}; };
  start(4);
  s.loco->throttle = 0.1f;
  s.maxSpeed->value = 42;
  frames(1);
  EXPECT_FLOAT_EQ(s.loco->maxSpeed, 42);
  EXPECT_FLOAT_EQ(s.loco->throttle, 0.1f);
}

TEST_F(DrivingPanel, EngineButtonRestoresSpeedHidesTheHintReleasesTheTrainAndFlipsTheEngine) {
  start(1);
  const bool was = s.loco->engineOn;
  // Speed, hint and train are put back before each press, so the second press proves them again
  // while the engine returns to its first state.
  for (int press = 1; press <= 2; ++press) {
    SCOPED_TRACE(press);
    e.time().scale = 0.4;
    s.stopHand->setActive(true);
    s.body->isKinematic = true;
    s.panel->ToggleEngine();
    EXPECT_DOUBLE_EQ(e.time().scale, 1.0);
    EXPECT_FALSE(on(s.stopHand));
    EXPECT_FALSE(kinematic());
    EXPECT_EQ(s.loco->engineOn, press == 1 ? !was : was);
  }
}

TEST_F(DrivingPanel, EngineButtonStopsAtAMissingStopHint) {
  customize = [](Scene& sc) { sc.lm->StopHand = {}; };
  start(1);
  const bool was = s.loco->engineOn;
  // The guard takes the fault of the missing hint. The train still held and the engine unchanged
  // show that the hint is handled before both of them.
  e.guard(s.panel, "ToggleEngine", [&] { s.panel->ToggleEngine(); });
  EXPECT_TRUE(kinematic());
  EXPECT_EQ(s.loco->engineOn, was);
}

TEST_F(DrivingPanel, ButtonsWithoutALocomotiveDoNothing) {
  customize = [](Scene& sc) { sc.panel->train = {}; };
  start(2);
  // Counted after the start, so that only faults raised by the buttons matter.
  const size_t before = faults();
  s.panel->ToggleLights();
  s.panel->ToggleInternalLights();
  s.panel->Honk();
  s.panel->ToggleBell();
  s.panel->ToggleEngine();  // still releases the train
  EXPECT_EQ(faults(), before);
  EXPECT_FALSE(kinematic());
  EXPECT_FALSE(s.loco->lightsOn());
  EXPECT_EQ(s.panel->playerInput(), nullptr);
  EXPECT_EQ(s.helpLabel->text, "keys");
}

TEST_F(DrivingPanel, LightButtonsReachTheLocomotive) {
  start(2);
  s.panel->ToggleLights();
  s.panel->ToggleInternalLights();
  EXPECT_TRUE(s.loco->lightsOn());
  EXPECT_TRUE(s.loco->cabinLightsOn());
  s.panel->ToggleLights();
  EXPECT_FALSE(s.loco->lightsOn());
}

TEST_F(DrivingPanel, DoorButtonOpensAndClosesTheRightCabinDoorWithOrWithoutTrain) {
  start(2);
  ASSERT_NE(s.panel->doorController(), nullptr);
  s.panel->CabinDoor();
  EXPECT_TRUE(doors().isCabinDoorRightOpen());
  // The panel keeps the door controller it already has, so clearing its train does not stop the
  // door button.
  s.panel->train = {};
  s.panel->CabinDoor();
  EXPECT_FALSE(doors().isCabinDoorRightOpen());
  EXPECT_FALSE(doors().isCabinDoorLeftOpen());
}

TEST_F(DrivingPanel, HelpTextListsElevenDefaultBindings) {
  start(2);
  EXPECT_EQ(s.helpLabel->text,
            "Engines: E\nForward: W\nReverse: S\nSpeed (+): PageUp\nSpeed (-): PageDown\nBrakes: Space\n"
            "Lights: L\nCabin Lights: I\nHonk: H\nBell: B\nCabin Door: Alpha2\n");
  // Two keys are changed and the separator replaced; every entry ends with the separator, the last
  // one too.
  rail::KeyBindings k;
  k.engine = "F1";
  k.cabinDoorRight = "Alpha9";
  EXPECT_EQ(gameplay::DemoUI_v3::helpText(e.strings(), k, "|"),
            "Engines: F1|Forward: W|Reverse: S|Speed (+): PageUp|Speed (-): PageDown|Brakes: Space|"
            "Lights: L|Cabin Lights: I|Honk: H|Bell: B|Cabin Door: Alpha9|");
}

TEST_F(DrivingPanel, WithoutBindingsTheLabelKeepsItsText) {
  // The bindings go before the first frame, so the panel finds none when it would write its help
  // text.
  customize = [](Scene& sc) { sc.train->get<rail::KeyboardInput>().bindings.reset(); };
  start(2);
  EXPECT_EQ(s.helpLabel->text, "keys");
}

}  // namespace
}  // namespace gameplaytest
