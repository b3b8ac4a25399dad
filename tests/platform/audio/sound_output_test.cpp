// The sound output through OpenAL's wave backend (ALSOFT_CONF names a config with drivers = wave):
// the recording is silent until the horn sounds, then carries the horn's pitch; a running train's rail
// clatter is heard knock by knock, and not at all once the sound setting is off.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "gameplay/train_effects.h"
#include "platform/audio/sound_output.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/physics.h"
#include "platform/engine/scene_loader.h"
#include "platform/rail/locomotive.h"
#include "platform/rail/track_builder.h"
#include "platform/rail/track_piece.h"

namespace {

struct Recording {
  int rate = 0, channels = 0;
  std::vector<float> mono;
};

// A RIFF/WAVE file of 16-bit or float samples, folded to mono.
bool readWav(const char* path, Recording& r) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (d.size() < 12 || std::memcmp(d.data(), "RIFF", 4) || std::memcmp(d.data() + 8, "WAVE", 4)) return false;
  int format = 0, bits = 0;
  for (size_t at = 12; at + 8 <= d.size();) {
    uint32_t len = 0;
    std::memcpy(&len, d.data() + at + 4, 4);
    const char* body = d.data() + at + 8;
    if (!std::memcmp(d.data() + at, "fmt ", 4)) {
      uint16_t tag = 0, ch = 0, bps = 0;
      uint32_t rate = 0;
      std::memcpy(&tag, body, 2);
      std::memcpy(&ch, body + 2, 2);
      std::memcpy(&rate, body + 4, 4);
      std::memcpy(&bps, body + 14, 2);
      if (tag == 0xFFFE) std::memcpy(&tag, body + 24, 2);  // extensible: the sub-format's tag
      format = tag, r.channels = ch, r.rate = static_cast<int>(rate), bits = bps;
    } else if (!std::memcmp(d.data() + at, "data", 4)) {
      // The writer may leave the size open while it records: take what is there.
      const size_t avail = std::min<size_t>(len ? len : d.size(), d.size() - (at + 8));
      const size_t frame = static_cast<size_t>(r.channels) * bits / 8;
      if (!frame) return false;
      for (size_t i = 0; i + frame <= avail; i += frame) {
        float sum = 0;
        for (int c = 0; c < r.channels; ++c) {
          if (format == 3 && bits == 32) {
            float v;
            std::memcpy(&v, body + i + c * 4, 4);
            sum += v;
          } else if (bits == 16) {
            int16_t v;
            std::memcpy(&v, body + i + c * 2, 2);
            sum += v / 32768.0f;
          } else if (bits == 8) {
            sum += (static_cast<unsigned char>(body[i + c]) - 128) / 128.0f;
          }
        }
        r.mono.push_back(sum / r.channels);
      }
      return true;
    }
    at += 8 + len + (len & 1);
  }
  return false;
}

double rms(const std::vector<float>& s, size_t from, size_t to) {
  double a = 0;
  to = std::min(to, s.size());
  for (size_t i = from; i < to; ++i) a += s[i] * s[i];
  return to > from ? std::sqrt(a / (to - from)) : 0;
}

/// Strength of one frequency in a stretch of samples (Goertzel).
double tone(const std::vector<float>& s, size_t from, size_t to, double f, int rate) {
  const double k = 2 * std::cos(2 * M_PI * f / rate);
  double s1 = 0, s2 = 0;
  for (size_t i = from; i < std::min(to, s.size()); ++i) {
    const double s0 = s[i] + k * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  return std::sqrt(s1 * s1 + s2 * s2 - k * s1 * s2) / static_cast<double>(to - from);
}

void runFor(engine::Engine& e, audio::SoundOutput& out, double seconds) {
  // The wave backend writes in real time: frames are paced by the clock here, and only here.
  const auto start = std::chrono::steady_clock::now();
  while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() < seconds) {
    e.frame(1.0 / 60);
    out.update(e);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
}

TEST(SoundOutput, WaveBackendRecordsSilenceThenTheHorn) {
  const char* wav = std::getenv("QUORVEL_TEST_WAV");
  ASSERT_NE(wav, nullptr) << "run through ctest: it names the recording";
  std::remove(wav);
  {
    engine::Engine e;
    e.addScene({"Sound"}, [](engine::SceneBuild&) {});
    e.loadSceneNow("Sound");
    audio::SoundOutput out;
    ASSERT_TRUE(out.open(e)) << "no wave device: is ALSOFT_CONF set?";
    engine::ObjectRef o = e.createObject("horn");
    o->setActive(false);  // set up before it wakes, or it plays on enable
    auto& horn = o->add<engine::AudioSource>();
    horn.clip = "horn";
    horn.length = 1.6;
    horn.playOnEnable = false;
    o->setActive(true);
    runFor(e, out, 0.6);
    EXPECT_EQ(out.voices(), 0u);
    horn.play();
    runFor(e, out, 0.4);
    EXPECT_EQ(out.voices(), 1u);
    runFor(e, out, 1.4);
  }
  Recording r;
  ASSERT_TRUE(readWav(wav, r)) << wav << " is not a WAV recording";
  ASSERT_GT(r.rate, 0);
  ASSERT_GT(r.mono.size(), static_cast<size_t>(r.rate)) << "recording too short";
  const size_t tenth = static_cast<size_t>(r.rate) / 10;
  EXPECT_LT(rms(r.mono, 0, 3 * tenth), 1e-4) << "the start, before the horn, should be silent";
  double loudest = 0;
  size_t at = 0;
  for (size_t i = 0; i + tenth < r.mono.size(); i += tenth)
    if (double v = rms(r.mono, i, i + tenth); v > loudest) loudest = v, at = i;
  EXPECT_GT(loudest, 0.05) << "the horn is not heard";
  // The horn's pipes sound at 311 and 370 Hz; frequencies clear of them and of their overtones stay weak.
  const size_t from = at > tenth ? at - tenth : 0, to = from + 3 * tenth;
  const double a = tone(r.mono, from, to, 311.1, r.rate), b = tone(r.mono, from, to, 370.0, r.rate);
  const double off = tone(r.mono, from, to, 450.0, r.rate) + tone(r.mono, from, to, 1000.0, r.rate);
  EXPECT_GT(a, 4 * off);
  EXPECT_GT(b, 4 * off);
}

TEST(SoundOutput, RailClatterIsHeardKnockByKnockAndNotAtAllWithTheSoundOff) {
  const char* wav = std::getenv("QUORVEL_TEST_WAV");
  ASSERT_NE(wav, nullptr) << "run through ctest: it names the recording";
  std::remove(wav);
  uint64_t heard = 0, unheard = 0;
  {
    engine::Engine e;
    e.addScene({"Sound"}, [](engine::SceneBuild&) {});
    e.loadSceneNow("Sound");
    rail::TrackPen pen;
    rail::layStraight(e, pen, 5000, "Line");
    engine::ObjectRef train = e.createObject("Train");
    train->add<engine::RigidBody>();
    auto& loco = train->add<rail::Locomotive>();
    auto& fx = train->add<gameplay::TrainEffects>();
    fx.train = &loco;
    engine::ObjectRef o = e.createObject("RailClatter", train);
    o->setActive(false);  // set up before it wakes, or it plays on enable
    auto& clatter = o->add<engine::AudioSource>();
    clatter.clip = "clatter";
    clatter.length = 0.25;
    clatter.playOnEnable = false;
    o->setActive(true);
    fx.clatter = &clatter;
    loco.engineOn = true;
    loco.maxSpeed = 72;
    loco.throttle = 1;
    loco.acceleration = 400;
    // At speed before anything is heard, and no knock still sounding that the output would pick up.
    for (int f = 0; f < 120 || clatter.isPlaying(); ++f) e.frame(1.0 / 60);
    ASSERT_NEAR(loco.speedKmh(), 72, 0.01);

    audio::SoundOutput out;
    ASSERT_TRUE(out.open(e)) << "no wave device: is ALSOFT_CONF set?";
    uint64_t plays = clatter.playCount();
    runFor(e, out, 1.5);
    heard = clatter.playCount() - plays;
    e.audio().volume = 0;  // what the sound setting's off switch does
    plays = clatter.playCount();
    runFor(e, out, 1.5);
    unheard = clatter.playCount() - plays;
  }
  ASSERT_GE(heard, 4u) << "the train ran over too few joints to judge";
  ASSERT_GE(unheard, 4u) << "the clatter stopped playing: the silence would prove nothing";

  Recording r;
  ASSERT_TRUE(readWav(wav, r)) << wav << " is not a WAV recording";
  const size_t ms = static_cast<size_t>(r.rate) / 1000;
  ASSERT_GT(r.mono.size(), 2900 * ms) << "recording too short";
  // Knocks: 5 ms stretches rising well above the quiet between them.
  std::vector<double> env;
  for (size_t i = 0; i + 5 * ms <= 1400 * ms; i += 5 * ms) env.push_back(rms(r.mono, i, i + 5 * ms));
  const double loudest = *std::max_element(env.begin(), env.end());
  EXPECT_GT(loudest, 0.02) << "the clatter is not heard";
  size_t knocks = 0;
  bool quiet = true;
  for (double v : env) {
    if (quiet && v > 0.3 * loudest) ++knocks, quiet = false;
    if (v < 0.05 * loudest) quiet = true;
  }
  // The count runs over the first 1.4 s of the 1.5 played: a knock may fall either side of the cut.
  EXPECT_GE(knocks + 1, heard);
  EXPECT_LE(knocks, heard);
  EXPECT_LT(rms(r.mono, 1700 * ms, 2900 * ms), 1e-4) << "the sound setting is off, yet the clatter is heard";
}

}  // namespace
