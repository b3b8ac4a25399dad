#include "app/best_run.h"

#include <cmath>
#include <cstring>

#include "app/bit_copy.h"
#include "state/progress_keys.h"

namespace app {

namespace {

// "QBST", a version byte, the body count (1 byte) and the sample count (4 bytes); each sample its
// time (f32) and per body how far it moved since the sample before (3 zigzag varints, centimetres;
// the first sample from the origin) and where it faces (2 int16: heading and pitch, x 32767 / pi);
// the run's file; CRC-32 of every byte before it. Little-endian. Trains do not roll, and a body moves
// a few metres a sample: 9 bytes where whole floats took 28.
constexpr char kMark[4] = {'Q', 'B', 'S', 'T'};
constexpr uint8_t kVersion = 1;
constexpr int kMaxBodies = 16;
constexpr uint32_t kMaxSamples = 2 * 60 * 60 * 5;  // two hours at five a second
constexpr float kAngle = 32767.f / 3.14159265f;

void put(std::string& out, uint64_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}
void putVarint(std::string& out, int64_t signedValue) {
  auto v = (static_cast<uint64_t>(signedValue) << 1) ^ static_cast<uint64_t>(signedValue >> 63);
  for (; v >= 0x80; v >>= 7) out.push_back(static_cast<char>(v | 0x80));
  out.push_back(static_cast<char>(v));
}

// One message for every fault: the file is named by the caller, and a best run that cannot be read is
// only ever skipped.
[[noreturn]] __attribute__((noinline)) void broken(const char* what) {
  throw RunFileError(std::string("unreadable best run: ") + what);
}

struct Cursor {
  std::string_view b;
  size_t at = 0;
  uint64_t take(int bytes) {
    if (b.size() - at < size_t(bytes)) broken("cut short");
    uint64_t v = 0;
    for (int i = 0; i < bytes; ++i) v |= uint64_t(static_cast<unsigned char>(b[at + size_t(i)])) << (8 * i);
    at += size_t(bytes);
    return v;
  }
  int64_t varint() {
    uint64_t v = 0;
    for (int shift = 0; shift < 35; shift += 7) {
      const uint64_t byte = take(1);
      v |= (byte & 0x7F) << shift;
      if (!(byte & 0x80)) return static_cast<int64_t>(v >> 1) ^ -static_cast<int64_t>(v & 1);
    }
    broken("cut short");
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
  // Each move is taken from where the reader will have the body, so rounding never adds up.
  engine::Vec3 at[kMaxBodies] = {};
  for (size_t s = 0; s < trail.samples(); ++s) {
    put(out, bitCopy<uint32_t>(trail.times[s]), 4);
    for (size_t k = 0; k < size_t(trail.bodies); ++k) {
      const gameplay::GhostTrail::Pose p = trail.pose(s, int(k));
      for (int i = 0; i < 3; ++i) {
        const auto cm = static_cast<int64_t>(std::llround((double(p.position[i]) - double(at[k][i])) * 100));
        putVarint(out, cm);
        at[k][i] = static_cast<float>(double(at[k][i]) + double(cm) / 100);
      }
      const engine::Vec3 f = p.rotation * engine::kForward;
      const float heading = std::atan2(f.x, f.z), pitch = std::asin(std::clamp(-f.y, -1.f, 1.f));
      for (const float a : {heading, pitch})
        put(out, static_cast<uint16_t>(static_cast<int16_t>(std::lround(a * kAngle))), 2);
    }
  }
  out += encodeRun(run);
  put(out, run_codec::crc32(out), 4);
  return out;
}

BestRun decodeBestRun(std::string_view bytes) {
  if (bytes.size() < sizeof kMark + 10 || std::memcmp(bytes.data(), kMark, sizeof kMark) != 0) broken("no QBST mark");
  const size_t body = bytes.size() - 4;
  Cursor end{bytes, body};
  if (end.take(4) != run_codec::crc32(bytes.substr(0, body))) broken("checksum");
  Cursor c{bytes.substr(0, body), sizeof kMark};
  if (c.take(1) != kVersion) broken("version");
  BestRun best;
  gameplay::GhostTrail& t = best.trail;
  t.bodies = static_cast<int>(c.take(1));
  const auto samples = static_cast<uint32_t>(c.take(4));
  if (t.bodies < 1 || t.bodies > kMaxBodies || samples > kMaxSamples) broken("counts");
  if (c.b.size() - c.at < size_t(samples) * (4 + size_t(t.bodies) * 7)) broken("cut short");
  t.times.reserve(samples);
  t.poses.reserve(size_t(samples) * size_t(t.bodies) * gameplay::GhostTrail::kFloats);
  engine::Vec3 at[kMaxBodies] = {};
  for (uint32_t s = 0; s < samples; ++s) {
    const float time = bitCopy<float>(static_cast<uint32_t>(c.take(4)));
    if (!std::isfinite(time) || (!t.times.empty() && time < t.times.back())) broken("times");
    t.times.push_back(time);
    for (size_t k = 0; k < size_t(t.bodies); ++k) {
      for (int i = 0; i < 3; ++i) at[k][i] = static_cast<float>(double(at[k][i]) + double(c.varint()) / 100);
      const float heading = float(static_cast<int16_t>(c.take(2))) / kAngle;
      const float pitch = float(static_cast<int16_t>(c.take(2))) / kAngle;
      const engine::Vec3 f(std::sin(heading) * std::cos(pitch), -std::sin(pitch), std::cos(heading) * std::cos(pitch));
      t.add({at[k], engine::lookRotation(f)});
    }
  }
  best.run = decodeRun(c.b.substr(c.at));
  return best;
}

}  // namespace app
