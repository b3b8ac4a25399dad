#include "app/best_run.h"

#include <cmath>
#include <cstring>

#include "app/bit_copy.h"
#include "state/progress_keys.h"

namespace app {

namespace {

// "QBST", a version byte, the body count (1 byte) and the sample count (4 bytes), each sample its time
// (f32) and per body a position (3 f32) and a rotation (4 int16, × 32767), the run's file, then
// CRC-32 of every byte before it. Little-endian.
constexpr char kMark[4] = {'Q', 'B', 'S', 'T'};
constexpr uint8_t kVersion = 1;
constexpr int kMaxBodies = 16;
constexpr uint32_t kMaxSamples = 2 * 60 * 60 * 5;  // two hours at five a second

void put(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

struct Cursor {
  std::string_view b;
  size_t at = 0;
  uint64_t take(int bytes, const char* what) {
    if (b.size() - at < size_t(bytes)) throw RunFileError(std::string("cut short inside ") + what);
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<unsigned char>(b[at + size_t(i)])) << (8 * i);
    at += size_t(bytes);
    return v;
  }
  float f32(const char* what) {
    const float f = bitCopy<float>(static_cast<uint32_t>(take(4, what)));
    if (!std::isfinite(f)) throw RunFileError(std::string("damaged: ") + what + " is not a number");
    return f;
  }
};

}  // namespace

int BestRun::train() const {
  for (const auto& [k, v] : run.start.store)
    if (k == state::kCurrentPlayer) return v >= 0 && v < state::kTrainCount ? v : 0;
  return 0;
}

bool beats(int stars, double seconds, const RunRecord& kept) {
  if (kept.end.result != RunResult::Finished) return true;
  return stars > kept.end.stars || (stars == kept.end.stars && seconds < kept.end.gameSeconds);
}

std::string encodeBestRun(const RunRecord& run, const gameplay::GhostTrail& trail) {
  std::string out(kMark, sizeof kMark);
  out.push_back(static_cast<char>(kVersion));
  put(out, uint64_t(trail.bodies), 1);
  put(out, trail.samples(), 4);
  for (size_t s = 0; s < trail.samples(); ++s) {
    put(out, bitCopy<uint32_t>(trail.times[s]), 4);
    for (int k = 0; k < trail.bodies; ++k) {
      const gameplay::GhostTrail::Pose& p = trail.poses[s * size_t(trail.bodies) + size_t(k)];
      for (int i = 0; i < 3; ++i) put(out, bitCopy<uint32_t>(p.position[i]), 4);
      for (int i = 0; i < 4; ++i)
        put(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(p.rotation[i], -1.f, 1.f) * 32767))),
            2);
    }
  }
  out += encodeRun(run);
  put(out, run_codec::crc32(out), 4);
  return out;
}

BestRun decodeBestRun(std::string_view bytes) {
  if (bytes.size() < sizeof kMark + 10 || std::memcmp(bytes.data(), kMark, sizeof kMark) != 0)
    throw RunFileError("not a best run: it does not start with the mark QBST");
  const size_t body = bytes.size() - 4;
  Cursor end{bytes, body};
  if (end.take(4, "the checksum") != run_codec::crc32(bytes.substr(0, body)))
    throw RunFileError("damaged: its checksum does not match its bytes");
  Cursor c{bytes.substr(0, body), sizeof kMark};
  if (const auto v = c.take(1, "the version"); v != kVersion)
    throw RunFileError("of version " + std::to_string(v) + ": this build reads version 1");
  BestRun best;
  gameplay::GhostTrail& t = best.trail;
  t.bodies = static_cast<int>(c.take(1, "the body count"));
  const auto samples = static_cast<uint32_t>(c.take(4, "the sample count"));
  if (t.bodies < 1 || t.bodies > kMaxBodies || samples > kMaxSamples)
    throw RunFileError("damaged: " + std::to_string(t.bodies) + " bodies, " + std::to_string(samples) + " samples");
  if (c.b.size() - c.at < size_t(samples) * (4 + size_t(t.bodies) * 20)) throw RunFileError("cut short in the trail");
  t.times.reserve(samples);
  t.poses.reserve(size_t(samples) * size_t(t.bodies));
  for (uint32_t s = 0; s < samples; ++s) {
    const float time = c.f32("a sample's time");
    if (!t.times.empty() && time < t.times.back()) throw RunFileError("damaged: the trail's times go back");
    t.times.push_back(time);
    for (int k = 0; k < t.bodies; ++k) {
      gameplay::GhostTrail::Pose p;
      for (int i = 0; i < 3; ++i) p.position[i] = c.f32("a position");
      for (int i = 0; i < 4; ++i) p.rotation[i] = float(static_cast<int16_t>(c.take(2, "a rotation"))) / 32767.f;
      if (glm::length(p.rotation) < 0.5f) throw RunFileError("damaged: a rotation of no length");
      p.rotation = glm::normalize(p.rotation);
      t.poses.push_back(p);
    }
  }
  best.run = decodeRun(c.b.substr(c.at));
  return best;
}

}  // namespace app
