// Additive tones, filtered noise and envelopes; every clip is made once when the sound output starts.
#include "platform/audio/clips.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/engine/seeded_random.h"

namespace audio {

namespace {

constexpr double kTau = 6.283185307179586;

struct Noise {
  engine::SeededRandom r{0x1234567u};
  double next() { return 2.0 * r.unit() - 1.0; }  // uniform in [-1, 1)
};

std::vector<double> buffer(double seconds) {
  return std::vector<double>(static_cast<size_t>(seconds * kSampleRate), 0.0);
}

double env(double t, double attack, double hold, double release) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  if (t < attack + hold) return 1;
  const double r = t - attack - hold;
  return r < release ? 1 - r / release : 0;
}

/// A tone with a few harmonics of falling strength (a reedy, organ-like timbre).
double reed(double f, double t, int harmonics) {
  double v = 0;
  for (int h = 1; h <= harmonics; ++h) v += std::sin(kTau * f * h * t) / h;
  return v;
}

/// A reedy tone at phase `p` (radians of the fundamental).
double reedAt(double p, int harmonics) {
  double v = 0;
  for (int h = 1; h <= harmonics; ++h) v += std::sin(p * h) / h;
  return v;
}

void horn(std::vector<double>& b) {
  // Two pipes a minor third apart, with a slow swell and a short fade. The slight waver is added to
  // the phase step, so the pitch stays put however long the horn sounds.
  double p1 = 0, p2 = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double e = env(t, 0.08, 1.25, 0.25);
    const double wobble = 1 + 0.003 * std::sin(kTau * 5 * t);
    p1 += kTau * 311.1 * wobble / kSampleRate;
    p2 += kTau * 370.0 * wobble / kSampleRate;
    b[i] = e * 0.5 * (reedAt(p1, 6) + reedAt(p2, 6));
  }
}

void bell(std::vector<double>& b) {
  // One strike a loop; the partials of a small bell ring out across it.
  const double partials[][2] = {{1.0, 1.0}, {2.0, 0.6}, {2.76, 0.45}, {5.4, 0.25}, {8.9, 0.1}};
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double v = 0;
    for (auto& p : partials) v += p[1] * std::sin(kTau * 880 * p[0] * t) * std::exp(-t * (3 + p[0]));
    b[i] = v * std::min(1.0, t * 400);
  }
}

void engineHum(std::vector<double>& b) {
  // Whole-hertz partials over one second, so the loop joins without a click; a chug at 4 Hz.
  Noise n;
  double lp = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    lp += 0.05 * (n.next() - lp);
    const double chug = 0.75 + 0.25 * std::sin(kTau * 4 * t);
    b[i] = chug * (0.6 * std::sin(kTau * 55 * t) + 0.35 * std::sin(kTau * 110 * t) + 0.2 * std::sin(kTau * 165 * t) +
                   0.12 * std::sin(kTau * 220 * t) + 0.6 * lp);
  }
}

void door(std::vector<double>& b) {
  // A cab door: a rolling slide (filtered noise swelling and falling) that ends in a low thud.
  Noise n;
  double lp = 0;
  const double slide = 0.45;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    lp += 0.08 * (n.next() - lp);
    double v = t < slide ? lp * std::sin(kTau / 2 * t / slide) * 1.6 : 0;
    if (t >= slide) v += std::sin(kTau * 70 * (t - slide)) * std::exp(-(t - slide) * 18);
    b[i] = v;
  }
}

void notes(std::vector<double>& b, std::initializer_list<double> freqs, double step, double ring, int harmonics) {
  size_t k = 0;
  for (double f : freqs) {
    const double start = step * static_cast<double>(k++);
    for (size_t i = static_cast<size_t>(start * kSampleRate); i < b.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate - start;
      if (t > ring) break;
      b[i] += reed(f, t, harmonics) * std::exp(-t * 3.0 / ring) * std::min(1.0, t * 200);
    }
  }
}

void rain(std::vector<double>& b) {
  Noise n;
  double lp = 0, hp = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double w = n.next();
    lp += 0.35 * (w - lp);
    hp = lp - hp * 0.2;
    b[i] = 0.45 * hp;
    if ((n.r.state >> 20) % 2200 == 0) b[i] += 0.5 * n.next();  // a drop close by
  }
  // The end fades into the start so the loop has no seam.
  const size_t fade = kSampleRate / 20;
  for (size_t i = 0; i < fade; ++i) {
    const double a = static_cast<double>(i) / fade;
    b[i] = b[i] * a + b[b.size() - fade + i] * (1 - a);
  }
  b.resize(b.size() - fade);
}

void thunder(std::vector<double>& b) {
  // The crack at once, then a rumble that swells twice and dies away; quiet at the end.
  Noise n;
  double lp1 = 0, lp2 = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double w = n.next();
    lp1 += 0.02 * (w - lp1);
    lp2 += 0.08 * (w - lp2);
    const double crack = t < 0.25 ? w * std::exp(-t * 14) : 0;
    const double swell =
        std::exp(-t * 0.9) * (0.6 + 0.4 * std::sin(kTau * 0.7 * t + 1)) + 0.5 * std::exp(-std::pow(t - 1.4, 2) * 3);
    b[i] = 0.9 * crack + swell * (9 * lp1 + 1.5 * lp2);
  }
}

void crash(std::vector<double>& b) {
  // A heavy thump, a long grinding scrape of metal, and clangs of steel ringing out.
  Noise n;
  double lp = 0, bp = 0, prev = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const double w = n.next();
    lp += 0.04 * (w - lp);
    bp = 0.7 * bp + (w - prev);
    prev = w;
    const double thump = std::sin(kTau * 48 * t) * std::exp(-t * 9) * 2.5;
    const double scrape = bp * 0.25 * std::exp(-t * 1.6) * (0.7 + 0.3 * std::sin(kTau * 13 * t));
    double clang = 0;
    for (double at : {0.0, 0.35, 0.8}) {
      const double u = t - at;
      if (u < 0) continue;
      clang += std::exp(-u * 4) *
               (std::sin(kTau * 523 * u) + 0.7 * std::sin(kTau * 1307 * u) + 0.5 * std::sin(kTau * 2210 * u));
    }
    b[i] = thump + scrape + 3 * lp * std::exp(-t * 3) + 0.35 * clang;
  }
}

void clatter(std::vector<double>& b) {
  // A wheel over a rail joint: a short knock with a metallic tick on top.
  Noise n;
  double lp = 0;
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    lp += 0.25 * (n.next() - lp);
    b[i] = std::exp(-t * 55) * (std::sin(kTau * 90 * t) * 1.2 + lp * 1.5) +
           0.3 * std::exp(-t * 120) * std::sin(kTau * 2400 * t);
  }
}

void click(std::vector<double>& b) {
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    b[i] = std::exp(-t * 220) * std::sin(kTau * 1800 * t) + 0.4 * std::exp(-t * 90) * std::sin(kTau * 900 * t);
  }
}

void music(std::vector<double>& b) {
  // Sixteen beats of a cheerful tune over a walking bass and a soft chord pad, made to loop.
  const double beat = 0.5;
  const double melody[] = {659.3, 784.0, 880.0, 784.0, 659.3, 587.3, 523.3, 587.3,
                           659.3, 659.3, 587.3, 523.3, 587.3, 659.3, 523.3, 0};
  const double bass[] = {130.8, 164.8, 196.0, 164.8, 110.0, 130.8, 164.8, 130.8,
                         174.6, 220.0, 261.6, 220.0, 196.0, 246.9, 196.0, 130.8};
  const double pad[][3] = {{261.6, 329.6, 392.0}, {220.0, 261.6, 329.6}, {174.6, 220.0, 261.6}, {196.0, 246.9, 293.7}};
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    const int k = static_cast<int>(t / beat) % 16;
    const double u = std::fmod(t, beat);
    double v = 0;
    if (melody[k] > 0) v += 0.5 * reed(melody[k], u, 3) * std::exp(-u * 4) * std::min(1.0, u * 300);
    v += 0.45 * std::sin(kTau * bass[k] * t) * std::exp(-u * 2.5) * std::min(1.0, u * 200);
    for (double f : pad[k / 4]) v += 0.08 * std::sin(kTau * f * t);
    // Both ends fade to silence over 10 ms, so the loop joins without a click.
    const double edge = std::min(1.0, std::min(t, static_cast<double>(b.size()) / kSampleRate - t) * 100);
    b[i] = v * edge;
  }
}

void beep(std::vector<double>& b) {
  for (size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    b[i] = 0.3 * std::sin(kTau * 440 * t) * env(t, 0.01, 0.12, 0.05);
  }
}

std::vector<int16_t> toPcm(const std::vector<double>& b, double peak) {
  double m = 1e-9;
  for (double v : b) m = std::max(m, std::fabs(v));
  std::vector<int16_t> out(b.size());
  for (size_t i = 0; i < b.size(); ++i) out[i] = static_cast<int16_t>(std::lround(b[i] / m * peak * 32767));
  return out;
}

}  // namespace

double clipSeconds(std::string_view name) {
  if (name == "horn") return 1.6;
  if (name == "bell") return 1.0;
  if (name == "engine") return 1.0;
  if (name == "station") return 2.0;
  if (name == "fail") return 1.8;
  if (name == "complete") return 2.2;
  if (name == "rain") return 3.05;  // 3 s after the seam fade
  if (name == "thunder") return 6.0;
  if (name == "door") return 0.7;
  if (name == "crash") return 2.2;
  if (name == "clatter") return 0.15;
  if (name == "click") return 0.06;
  if (name == "arrival") return 2.4;
  if (name == "music") return 8.0;
  return 0.2;
}

bool loopsNaturally(std::string_view name) {
  return name == "engine" || name == "rain" || name == "bell" || name == "music";
}

std::vector<int16_t> synthesize(std::string_view name, bool* known) {
  if (known) *known = true;
  std::vector<double> b = buffer(clipSeconds(name));
  double peak = 0.7;
  if (name == "horn")
    horn(b);
  else if (name == "bell")
    bell(b);
  else if (name == "engine")
    engineHum(b), peak = 0.45;
  else if (name == "station")
    notes(b, {659.3, 523.3, 392.0}, 0.45, 1.1, 3);
  else if (name == "fail")
    notes(b, {392.0, 370.0, 349.2, 293.7}, 0.32, 0.8, 5);
  else if (name == "complete")
    notes(b, {523.3, 659.3, 784.0, 1046.5}, 0.22, 1.2, 4);
  else if (name == "rain")
    rain(b), peak = 0.4;
  else if (name == "thunder")
    thunder(b), peak = 0.9;
  else if (name == "door")
    door(b), peak = 0.6;
  else if (name == "crash")
    crash(b), peak = 0.95;
  else if (name == "clatter")
    clatter(b), peak = 0.5;
  else if (name == "click")
    click(b), peak = 0.35;
  else if (name == "arrival")
    notes(b, {784.0, 987.8, 1174.7, 1568.0}, 0.28, 1.6, 2), peak = 0.6;
  else if (name == "music")
    music(b), peak = 0.5;
  else {
    if (known) *known = false;
    beep(b);
    peak = 0.3;
  }
  return toPcm(b, peak);
}

}  // namespace audio
