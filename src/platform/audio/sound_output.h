// Sound output through OpenAL Soft: every live AudioSource plays its synthesised clip while it plays
// in the engine, at the global volume, held while the engine's audio is paused. No device: silence.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/engine.h"

namespace audio {

class SoundOutput {
 public:
  SoundOutput() = default;
  ~SoundOutput();
  SoundOutput(const SoundOutput&) = delete;
  SoundOutput& operator=(const SoundOutput&) = delete;

  /// Opens the default device. False, with one line in the debug log, when there is none.
  bool open(engine::Engine& e);
  bool silent() const { return context_ == nullptr; }
  /// Brings the voices in line with the live sources, the global volume and the pause.
  void update(engine::Engine& e);
  /// A clip played once outside any source (the thunder of a strike nobody else sounds).
  void playOnce(const std::string& clip, float volume = 1.0f);
  /// Voices sounding now (tests).
  size_t voices() const;

 private:
  struct Voice {
    uint32_t generation = 0;
    unsigned source = 0;
    uint64_t plays = 0;
    std::string clip;
    bool seen = false;
  };
  unsigned buffer(const std::string& clip, engine::Engine* e);
  void stop(Voice& v);

  void* device_ = nullptr;   // ALCdevice
  void* context_ = nullptr;  // ALCcontext
  std::unordered_map<std::string, unsigned> buffers_;
  std::unordered_map<uint32_t, Voice> voices_;  // by the AudioSource's component index
  std::vector<unsigned> oneShots_;
  bool paused_ = false;
  uint64_t clicksHeard_ = 0;  // the UI presses already answered with a click
};

}  // namespace audio
