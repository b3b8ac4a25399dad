// Lightning strikes with the thunder: at each play and loop of a thunder sound; on a schedule of its own
// (asking for the thunder) when a stormy weather has no thunder sound; never in fair weather.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/clips.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/render_components.h"
#include "platform/render/lightning.h"

namespace {

class LightningTest : public ::testing::Test {
 protected:
  LightningTest() {
    e.addScene({"Storm"}, [](engine::SceneBuild&) {});
    e.loadSceneNow("Storm");
  }
  /// Runs `seconds` of frames; the number of strikes seen, and whether the last asked for thunder.
  int run(double seconds, bool* asked = nullptr) {
    int strikes = 0;
    for (int i = 0, n = int(seconds * 60); i < n; ++i) {
      e.frame(1.0 / 60);
      if (l.update(e, 1.0 / 60)) {
        ++strikes;
        if (asked) *asked = l.needsThunder();
      }
    }
    return strikes;
  }
  engine::Engine e;
  render::Lightning l;
};

TEST_F(LightningTest, StrikesWithEachLoopOfTheThunderSound) {
  auto o = e.createObject("ThunderSound");
  auto& storm = o->add<engine::Weather>();
  storm.lightning = true;
  storm.thunderClip = "thunder";
  auto& s = o->add<engine::AudioSource>();
  s.clip = "thunder";
  s.loop = true;
  s.length = audio::clipSeconds("thunder");
  bool asked = true;
  EXPECT_EQ(run(0.5, &asked), 1);  // the first play
  EXPECT_FALSE(asked);             // the sound is already there
  EXPECT_GT(l.flash(), 0.0f);
  EXPECT_EQ(run(audio::clipSeconds("thunder") - 1.0), 0);
  EXPECT_EQ(l.flash(), 0.0f);
  EXPECT_EQ(run(1.0), 1);  // the loop comes round
  o->setActive(false);
  EXPECT_EQ(run(8), 0);
}

TEST_F(LightningTest, StormWithoutThunderSoundStrikesOnItsOwnAndAsksForItsClip) {
  auto o = e.createObject("Storm");
  auto& storm = o->add<engine::Weather>();
  storm.lightning = true;
  storm.thunderClip = "rumble";
  // A sound of another clip is not this storm's thunder.
  auto& other = e.createObject("Horn")->add<engine::AudioSource>();
  other.clip = "thunder";
  other.loop = true;
  bool asked = false;
  const int strikes = run(30, &asked);
  EXPECT_GE(strikes, 2);
  EXPECT_LE(strikes, 6);
  EXPECT_TRUE(asked);
  EXPECT_EQ(l.thunderClip(), "rumble");
}

TEST_F(LightningTest, FairWeatherAndPausedAudioBringNoStrike) {
  e.createObject("Rain")->add<engine::Weather>().lightning = false;
  EXPECT_EQ(run(30), 0);
  e.createObject("Storm")->add<engine::Weather>().lightning = true;
  e.audio().paused = true;
  EXPECT_EQ(run(30), 0);
}

}  // namespace

// Reduced motion: a strike (and one close behind it) brightens the sky slowly and fades; nothing flashes.
// A flash, as the photosensitivity guidelines count it, is a quick rise and fall of the brightness; the
// normal strike's flickers are several a second, the gentle one rises and falls once.
TEST(GentleLightning, BrightensSlowlyWithoutFlashing) {
  struct Case {
    bool gentle;
    float mostPerFrame;  // the largest change of brightness between two frames, at most
    float peak;          // the brightest it gets, at least and at most
    int turns;           // how often it goes from rising to falling, at most
  };
  for (const Case c : {Case{false, 1.0f, 1.0f, 3}, Case{true, 0.01f, render::Lightning::kGentlePeak, 1}}) {
    SCOPED_TRACE(c.gentle ? "gentle" : "flashing");
    engine::Engine e;
    e.addScene({"Storm"}, [](engine::SceneBuild&) {});
    e.loadSceneNow("Storm");
    render::Lightning l;
    auto o = e.createObject("ThunderSound");
    auto& storm = o->add<engine::Weather>();
    storm.lightning = true;
    storm.thunderClip = "thunder";
    storm.gentleLightning = c.gentle;
    auto& s = o->add<engine::AudioSource>();
    s.clip = "thunder";
    s.playOnEnable = false;
    s.length = audio::clipSeconds("thunder");
    float last = 0, most = 0, peak = 0;
    int turns = 0;
    bool rising = false;
    for (int i = 0; i < 5 * 60; ++i) {
      if (i == 1 || i == 40) s.play();  // a strike, and a second one 0.65 s behind it
      e.frame(1.0 / 60);
      l.update(e, 1.0 / 60);
      const float f = l.flash();
      most = std::max(most, std::abs(f - last));
      peak = std::max(peak, f);
      if (f > last) rising = true;
      if (f < last && rising) ++turns, rising = false;
      last = f;
    }
    EXPECT_NEAR(peak, c.peak, 0.02f);
    if (c.gentle) {
      EXPECT_LE(most, c.mostPerFrame);
      EXPECT_LE(turns, c.turns);
    } else {
      EXPECT_GT(most, 0.5f);  // the check above would catch a flash
      EXPECT_GE(turns, c.turns);
    }
  }
}
