// The storm's thunder: irregular waits between strikes, the same storm on every run of a level and a
// different one on another level; game time only (a paused game hears none).
#include <gtest/gtest.h>

#include <vector>

#include "gameplay/thunderstorm.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/engine.h"

namespace {

std::vector<int> strikeFrames(int level, int frames, double scale = 1) {
  engine::Engine e;
  e.time().scale = scale;
  engine::ObjectRef o = e.createObject("thunder");
  o->setActive(false);  // as in the scene: switched on with the level's weather
  auto& sound = o->add<engine::AudioSource>();
  sound.clip = "thunder";
  sound.playOnEnable = false;
  auto& storm = o->add<gameplay::Thunderstorm>();
  storm.level = level;
  o->setActive(true);
  std::vector<int> at;
  uint64_t seen = 0;
  for (int i = 0; i < frames; ++i) {
    e.frame(1.0 / 60.0);
    if (sound.playCount() != seen) at.push_back(i);
    seen = sound.playCount();
  }
  EXPECT_EQ(storm.strikes(), at.size());
  return at;
}

TEST(Thunderstorm, StrikesAtIrregularMomentsTheSameOnEveryRunOfALevel) {
  const std::vector<int> a = strikeFrames(3, 60 * 120);
  ASSERT_GE(a.size(), 8u);
  EXPECT_EQ(strikeFrames(3, 60 * 120), a);
  EXPECT_NE(strikeFrames(4, 60 * 120), a);
  std::vector<int> gaps;
  for (size_t i = 1; i < a.size(); ++i) gaps.push_back(a[i] - a[i - 1]);
  int shortest = gaps[0], longest = gaps[0];
  for (int g : gaps) shortest = std::min(shortest, g), longest = std::max(longest, g);
  EXPECT_GE(shortest, 30);                // never two in one flash
  EXPECT_LE(longest, 60 * 13 + 1);        // never a silent storm
  EXPECT_GT(longest - shortest, 60 * 3);  // not a fixed beat
}

TEST(Thunderstorm, APausedGameHearsNoThunder) { EXPECT_TRUE(strikeFrames(3, 60 * 60, 0).empty()); }

}  // namespace
