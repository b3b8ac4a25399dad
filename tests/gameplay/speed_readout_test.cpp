// The speedometer says the speed in whole km/h whichever way the train rolls, and says reverse with an
// R: rolling backwards, or standing with the engine on and the throttle set to back up.
#include "gameplay/speed_readout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "content/string_table.h"
#include "platform/engine/engine.h"
#include "platform/engine/physics.h"
#include "platform/rail/locomotive.h"
#include "platform/rail/track_builder.h"
#include "platform/rail/track_piece.h"

namespace {

struct Readout : ::testing::Test {
  engine::Engine e;
  engine::ObjectRef root, label;
  rail::Locomotive* loco = nullptr;
  engine::RigidBody* body = nullptr;

  void SetUp() override {
    content::speak(e, content::pickLanguage("en", {}));  // the readout as the game says it
    rail::TrackPen pen;
    rail::layStraight(e, pen, 20000, "Line");
    root = e.createObject("Train");
    root->setPosition({0, 0, 10000});
    body = &root->add<engine::RigidBody>();
    loco = &root->add<rail::Locomotive>();
    label = e.createObject("Speed");
    auto& text = label->add<engine::UiText>();
    auto& readout = label->add<gameplay::SpeedReadout>();
    readout.train = loco;
    readout.label = &text;
    frame();
  }

  void frame() { e.frame(engine::Time::kFixedStep); }
  void seconds(double s) {
    for (int i = 0, n = int(std::lround(s / engine::Time::kFixedStep)); i < n; ++i) frame();
  }
  std::string shown() const { return label->get<engine::UiText>().text; }
};

TEST_F(Readout, SaysReverseWheneverTheTrainBacksUpOrIsSetTo) {
  struct Case {
    const char* what;
    bool engine;
    float throttle;
    double seconds;
    bool kinematic;
    std::string expected;  // "" : any number, checked by its form below
    bool reverse;
  };
  const Case cases[] = {
      {"standing, engine off", false, 0, 0.1, false, "0 km/h", false},
      {"standing, engine on, throttle in reverse", true, -0.01f, 0, false, "", true},
      {"driving forward", true, 0.5f, 8, false, "", false},
      {"slowing through zero into reverse", true, -0.5f, 12, false, "", true},
      {"held with the throttle in reverse (paused)", true, -0.5f, 0.1, true, "0 km/h", false},
      {"released, backing up", true, -0.5f, 6, false, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    body->isKinematic = c.kinematic;
    loco->engineOn = c.engine;
    loco->throttle = c.throttle;
    seconds(c.seconds);
    frame();
    const std::string s = shown();
    if (!c.expected.empty()) {
      EXPECT_EQ(s, c.expected);
    }
    EXPECT_EQ(s.starts_with("R "), c.reverse) << s;
    const int kmh = int(std::lround(std::fabs(loco->speedKmh())));
    if (!c.kinematic) {
      EXPECT_EQ(s, (c.reverse ? "R " : "") + std::to_string(kmh) + " km/h");
    }
  }
  // Backwards at speed, the number is the speed's size, never negative.
  EXPECT_LT(loco->speedKmh(), -5.0f);
  EXPECT_EQ(shown().find('-'), std::string::npos) << shown();
  EXPECT_NE(shown(), "R 0 km/h");
}

}  // namespace
