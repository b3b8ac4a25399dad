// Synthesised clips: every sound the game names is audible and as long as its table says; hums loop
// without a click; an unknown name is a quiet beep, not silence.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "platform/audio/clips.h"

namespace {

TEST(Clips, EveryClipIsAudibleAndAsLongAsItsTableSays) {
  for (const char* name : {"horn", "bell", "engine", "station", "fail", "complete", "rain", "thunder", "door", "crash",
                           "clatter", "click", "arrival", "music"}) {
    bool known = false;
    const auto pcm = audio::synthesize(name, &known);
    EXPECT_TRUE(known) << name;
    EXPECT_NEAR(pcm.size() / double(audio::kSampleRate), audio::clipSeconds(name), 0.06) << name;
    int peak = 0;
    double energy = 0;
    for (int16_t s : pcm) peak = std::max(peak, std::abs(int(s))), energy += double(s) * s;
    EXPECT_GT(peak, 8000) << name;
    EXPECT_GT(std::sqrt(energy / pcm.size()), 800) << name;
  }
}

TEST(Clips, LoopedClipsJoinWithoutAJump) {
  for (const char* name : {"engine", "rain", "music"}) {
    ASSERT_TRUE(audio::loopsNaturally(name));
    const auto pcm = audio::synthesize(name);
    // The step across the seam is no bigger than the steps inside the clip.
    int biggest = 0;
    for (size_t i = 1; i < pcm.size(); ++i) biggest = std::max(biggest, std::abs(pcm[i] - pcm[i - 1]));
    EXPECT_LE(std::abs(pcm.front() - pcm.back()), biggest) << name;
  }
}

TEST(Clips, ThunderStartsWithItsCrack) {
  // The lightning flash keys on the start of the clip: the loudest moment lies in its first half second.
  const auto pcm = audio::synthesize("thunder");
  size_t at = 0;
  for (size_t i = 0; i < pcm.size(); ++i)
    if (std::abs(pcm[i]) > std::abs(pcm[at])) at = i;
  EXPECT_LT(at, size_t(audio::kSampleRate / 2));
}

TEST(Clips, UnknownNameIsAQuietBeep) {
  bool known = true;
  const auto pcm = audio::synthesize("trombone", &known);
  EXPECT_FALSE(known);
  int peak = 0;
  for (int16_t s : pcm) peak = std::max(peak, std::abs(int(s)));
  EXPECT_GT(peak, 1000);
  EXPECT_LT(peak, 16000);
}

}  // namespace
