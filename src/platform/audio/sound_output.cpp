/*
 * Turns the engine's audio state into OpenAL sources. open() sets up the device and context, and
 * until it has succeeded playOnce() and update() return at once. Each update() then walks the live
 * AudioSources, gives each playing one a voice, restarts or retunes it, and deletes voices whose
 * component no longer plays. Samples are synthesised on first use and cached by clip name in
 * buffers_, which voices and one-shots share. One-shots that have ended are deleted at the end of
 * update().
 */
#include "platform/audio/sound_output.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include <AL/al.h>
#include <AL/alc.h>

#include "platform/audio/clips.h"
#include "platform/engine/audio_source.h"
#include "platform/engine/ui.h"

namespace audio {

namespace {

// Probing for a device on a desktop without one fills stderr with the sound library's complaints,
// so when there is plainly nothing to play on (no card, no sound server, no choice made in the
// player's own OpenAL settings) the game does not probe at all. The page always has the browser's.
bool nothingToPlayOn() {
#if defined(__EMSCRIPTEN__)
  return false;
#else
  namespace fs = std::filesystem;
  for (const char* choice : {"ALSOFT_DRIVERS", "ALSOFT_CONF", "PULSE_SERVER"}) {
    if (const char* v = std::getenv(choice); v && *v) return false;
  }
  // With an error code passed in, the file checks below report a missing path as a plain "no"
  // instead of throwing.
  std::error_code ec;
  auto under = [&ec](const char* var, const char* name) {
    const char* dir = std::getenv(var);
    return dir && *dir && fs::exists(fs::path(dir) / name, ec);
  };
  if (under("XDG_RUNTIME_DIR", "pulse/native") || under("XDG_RUNTIME_DIR", "pipewire-0") ||
      under("HOME", ".alsoftrc") || under("HOME", ".config/alsoft.conf") || under("XDG_CONFIG_HOME", "alsoft.conf")) {
    return false;
  }
  if (fs::exists("/dev/dsp", ec)) return false;
  // A missing folder sets ec and ends the loop at once. The rfind test means "starts with":
  // "pcmC0D0p" matches, "controlC0" does not.
  for (fs::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec)) {
    if (it->path().filename().string().rfind("pcm", 0) == 0) return false;
  }
  return true;
#endif
}

}  // namespace

// The order matters: OpenAL refuses to delete a buffer still attached to a source, so all sources
// go first. The context is then made non-current before it is destroyed, and the device closes
// last because it cannot close while it has a context.
SoundOutput::~SoundOutput() {
  if (!context_) return;
  for (auto& [k, v] : voices_) stop(v);
  for (unsigned s : oneShots_) alDeleteSources(1, &s);
  for (auto& [k, b] : buffers_) alDeleteBuffers(1, &b);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(static_cast<ALCcontext*>(context_));
  alcCloseDevice(static_cast<ALCdevice*>(device_));
}

bool SoundOutput::open(engine::Engine& e) {
  if (nothingToPlayOn()) {
    e.app().log.write("sound: no sound card or sound server found; the game runs silent");
    return false;
  }
  ALCdevice* dev = alcOpenDevice(nullptr);
  if (!dev) {
    e.app().log.write("sound: no output device; the game runs silent");
    return false;
  }
  ALCcontext* ctx = alcCreateContext(dev, nullptr);
  // Each failure undoes what was opened so far. The members are set further down, after both steps
  // worked, so silent() stays true on failure.
  if (!ctx || !alcMakeContextCurrent(ctx)) {
    if (ctx) alcDestroyContext(ctx);
    alcCloseDevice(dev);
    e.app().log.write("sound: the output device does not start; the game runs silent");
    return false;
  }
  device_ = dev;
  context_ = ctx;
  alListenerf(AL_GAIN, 1.0f);
  const char* name = alcGetString(dev, ALC_DEVICE_SPECIFIER);
  e.app().log.write(std::string("sound: playing through ") + (name ? name : "the default device"));
  return true;
}

// An unknown clip is cached like any other, so its log line comes once rather than on each play. A
// clip first asked for with a null engine is cached without that line.
unsigned SoundOutput::buffer(const std::string& clip, engine::Engine* e) {
  if (auto it = buffers_.find(clip); it != buffers_.end()) return it->second;
  bool known = true;
  const std::vector<int16_t> pcm = synthesize(clip, &known);
  if (!known && e) e->app().log.write("sound: no clip named '" + clip + "'; it plays as a beep");
  ALuint b = 0;
  alGenBuffers(1, &b);
  // OpenAL wants the size in bytes, so 1000 samples pass 2000. It copies the data, so pcm may go
  // when the method returns.
  alBufferData(b, AL_FORMAT_MONO16, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)), kSampleRate);
  return buffers_[clip] = b;
}

// Source 0 means "no voice", so a second call does nothing.
void SoundOutput::stop(Voice& v) {
  if (!v.source) return;
  ALuint s = v.source;
  alSourceStop(s);
  alDeleteSources(1, &s);
  v.source = 0;
}

// Paused voices and clips that ran to their end still hold a source but are not counted; neither
// are one-shots.
size_t SoundOutput::voices() const {
  size_t n = 0;
  for (auto& [k, v] : voices_) {
    if (!v.source) continue;
    ALint state = 0;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    n += state == AL_PLAYING;
  }
  return n;
}

void SoundOutput::playOnce(const std::string& clip, float volume) {
  if (!context_) return;
  ALuint s = 0;
  alGenSources(1, &s);
  alSourcei(s, AL_BUFFER, static_cast<ALint>(buffer(clip, nullptr)));
  // Relative to the listener and left at the default position, the sound sits at the listener's
  // ear and does not fade with distance.
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSourcef(s, AL_GAIN, volume);
  alSourcePlay(s);
  oneShots_.push_back(s);
}

void SoundOutput::update(engine::Engine& e) {
  if (!context_) return;
  const bool paused = e.audio().paused;
  // The listener's gain scales every source, so the global volume reaches one-shots too.
  alListenerf(AL_GAIN, std::clamp(e.audio().volume, 0.0f, 1.0f));
  // Several presses between two updates give one click: going from 3 to 5 plays once and stores 5.
  // Presses made while paused are marked as heard, so they do not click after resuming.
  if (e.ui().clicks() != clicksHeard_) {
    if (!paused && !e.ui().clickSound.empty() && e.ui().clicks() > clicksHeard_) playOnce(e.ui().clickSound, 0.6f);
    clicksHeard_ = e.ui().clicks();
  }
  // First half of a mark and sweep: sources still playing set the flag again below, and voices
  // left unmarked are deleted afterwards.
  for (auto& [k, v] : voices_) v.seen = false;

  e.forEachLive<engine::AudioSource>([&](engine::AudioSource& s) {
    if (!s.isPlaying() || s.clip.empty()) return;
    Voice& v = voices_[s.id().index];
    // The map key is the component index alone, which a later component can take over; the
    // generation tells the two apart. A changed clip also needs a fresh source with the other
    // buffer.
    if (v.generation != s.id().generation || v.clip != s.clip) {
      stop(v);
      v = {};
      v.generation = s.id().generation;
      v.clip = s.clip;
    }
    v.seen = true;
    if (!v.source) {
      alGenSources(1, &v.source);
      alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer(s.clip, &e)));
      alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
      // One less than the current count makes the comparison below differ: with a count of 3 this
      // stores 2, and 2 != 3 starts the voice.
      v.plays = s.playCount() - 1;  // start below
    }
    // Loop, gain and pitch are sent on every update, so changes made in mid-play are heard. OpenAL
    // needs a pitch above zero, which the lower clamp ensures.
    alSourcei(v.source, AL_LOOPING, s.loop ? AL_TRUE : AL_FALSE);
    alSourcef(v.source, AL_GAIN, std::clamp(s.volume, 0.0f, 4.0f));
    // The pitch is the game's to set (the engine hum follows the speed); the output only plays it.
    alSourcef(v.source, AL_PITCH, std::clamp(s.pitch, 0.25f, 4.0f));
    if (v.plays != s.playCount()) {
      // A new play of the source starts its clip over.
      v.plays = s.playCount();
      // Rewinding leaves the source in AL_INITIAL. If the game is paused it waits in that state,
      // and the resume step below starts it.
      alSourceRewind(v.source);
      if (!paused) alSourcePlay(v.source);
    }
  });

  for (auto it = voices_.begin(); it != voices_.end();) {
    if (!it->second.seen) {
      stop(it->second);
      it = voices_.erase(it);
    } else {
      ++it;
    }
  }

  // Runs on a change of the pause state, not on every frame. Voices in AL_STOPPED are left alone,
  // so a clip that has ended does not start again on resume.
  if (paused != paused_) {
    // Pause holds every voice where it is; resuming goes on from there.
    for (auto& [k, v] : voices_) {
      ALint state = 0;
      alGetSourcei(v.source, AL_SOURCE_STATE, &state);
      if (paused && state == AL_PLAYING) alSourcePause(v.source);
      if (!paused && (state == AL_PAUSED || state == AL_INITIAL)) alSourcePlay(v.source);
    }
    for (unsigned s : oneShots_) {
      ALint state = 0;
      alGetSourcei(s, AL_SOURCE_STATE, &state);
      if (paused && state == AL_PLAYING) alSourcePause(s);
      if (!paused && state == AL_PAUSED) alSourcePlay(s);
    }
    paused_ = paused;
  }

  // The predicate deletes the OpenAL source as it drops the entry. Paused one-shots are not
  // AL_STOPPED, so they survive until they have played out.
  oneShots_.erase(std::remove_if(oneShots_.begin(), oneShots_.end(),
                                 [](unsigned s) {
                                   ALint state = 0;
                                   alGetSourcei(s, AL_SOURCE_STATE, &state);
                                   if (state != AL_STOPPED) return false;
                                   alDeleteSources(1, &s);
                                   return true;
                                 }),
                  oneShots_.end());
}

}  // namespace audio
