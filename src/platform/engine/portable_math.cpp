#include "platform/engine/portable_math.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

// Everything here runs in double on float arguments: a float's 24 bits leave room for reductions done
// exactly (or to double's rounding) and for series whose error stays far below a float's last bit, so the
// one rounding to float at the end is the only one that shows. Only operations that IEEE 754 rounds
// exactly are used (+ - * /, sqrt, floor, ldexp), and the build keeps a*b+c from being fused.

namespace engine::pm {

namespace {

constexpr double kPi = 0x1.921fb54442d18p+1;
constexpr double kHalfPi = 0x1.921fb54442d18p+0;
constexpr double kQuarterPi = 0x1.921fb54442d18p-1;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
// π/2 in three pieces, the first two of 29 bits: k * piece is exact for every k below 2^24.
constexpr double kHalfPiHi = 0x1.921fb54p+0;
constexpr double kHalfPiMid = 0x1.10b4611p-30;
constexpr double kHalfPiLo = 0x1.4c4c6628b80dcp-59;
// 2/π in 24-bit pieces: 2/π = sum of kTwoOverPiBits[i] * 2^(-24 (i + 1)).
constexpr uint32_t kTwoOverPiBits[] = {0xa2f983, 0x6e4e44, 0x1529fc, 0x2757d1, 0xf534dd, 0xc0db62, 0x95993c,
                                       0x439041, 0xfe5163, 0xabdebb, 0xc561b7, 0x246e3a, 0x424dd2, 0xe00649};
// ln 2 as a 32-bit head (k * head exact for the k exp meets) and the rest.
constexpr double kLn2Hi = 0x1.62e42feep-1;
constexpr double kLn2Lo = 0x1.a39ef35793c76p-33;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;

// x = quadrant * π/2 + r, |r| a little over π/4 at most.
struct Reduced {
  double r;
  int quadrant;  // 0 to 3
};

int quadrantOf(double k) { return static_cast<int>(static_cast<int64_t>(k) & 3); }

// |x| below 2^24: x - k * π/2 with the first two pieces taken off exactly.
Reduced reduceNear(double x) {
  const double k = std::floor(x * kTwoOverPi + 0.5);
  const double r = ((x - k * kHalfPiHi) - k * kHalfPiMid) - k * kHalfPiLo;
  return {r, quadrantOf(k)};
}

// |x| at 2^24 or more, an integer m * 2^e: (x * 2/π) mod 4 from the pieces of 2/π that reach below the
// units, each product m * piece exact in double. The whole part is kept exactly; what is left of it is
// summed from there on, so a result near a multiple of π/2 keeps its own precision.
Reduced reduceFar(float ax) {
  uint32_t bits;
  std::memcpy(&bits, &ax, sizeof bits);  // the page's standard library has no std::bit_cast
  const double m = static_cast<double>((bits & 0x7fffffu) | 0x800000u);
  const int e = static_cast<int>(bits >> 23) - 150;  // ax = m * 2^e, e >= 1
  const int first = e >= 2 ? (e - 2) / 24 : 0;       // earlier pieces give multiples of 4
  const int s = e - 24 * (first + 1);
  double term[6];
  double scale = std::ldexp(1.0, s);
  for (int j = 0; j < 6; ++j, scale *= 0x1p-24) term[j] = m * kTwoOverPiBits[first + j] * scale;
  auto mod4 = [](double v) { return v - 4 * std::floor(v / 4); };
  const double t2Whole = std::floor(term[2]);
  const double f = mod4(mod4(term[0]) + mod4(term[1]) + t2Whole);
  double k = std::floor(f + 0.5);
  double t = f - k;
  t = (((t + (term[2] - t2Whole)) + term[3]) + term[4]) + term[5];
  if (t >= 0.5) {
    t -= 1;
    k += 1;
  } else if (t < -0.5) {
    t += 1;
    k -= 1;
  }
  return {t * kHalfPi, quadrantOf(k)};
}

// Taylor series on |r| <= π/4 + a little: the first term left out is below 1e-13 of the result, far
// under a float's last bit (6e-8). The coefficients stay in the code (no table, no division): these two
// run most often.
double sinSeries(double r) {
  const double z = r * r;
  const double p =
      -1.0 / 6 +
      z * (1.0 / 120 + z * (-1.0 / 5040 + z * (1.0 / 362880 + z * (-1.0 / 39916800 + z * (1.0 / 6227020800.0)))));
  return r + r * z * p;
}

double cosSeries(double r) {
  const double z = r * r;
  const double p =
      -1.0 / 2 +
      z * (1.0 / 24 + z * (-1.0 / 720 + z * (1.0 / 40320 + z * (-1.0 / 3628800 +
                                                                z * (1.0 / 479001600 + z * (-1.0 / 87178291200.0))))));
  return 1 + z * p;
}

// sin and cos in double of a finite float.
void sinCosD(float x, double& s, double& c) {
  if (x == 0) {  // the series would lose the sign of -0
    s = x, c = 1;
    return;
  }
  const float ax = std::fabs(x);
  Reduced red = ax < 0x1p24f ? reduceNear(x) : reduceFar(ax);
  const bool odd = red.quadrant & 1;
  const double a = odd ? cosSeries(red.r) : sinSeries(red.r), b = odd ? sinSeries(red.r) : cosSeries(red.r);
  // Quadrants 0 to 3: (sin, cos) = (a, b), (b, -a), (-a, -b), (-b, a) with a, b the series' sin and cos.
  s = red.quadrant & 2 ? -a : a;
  c = (red.quadrant + 1) & 2 ? -b : b;
  if (ax >= 0x1p24f && x < 0) s = -s;  // reduceFar took |x|
}

// atan in double: |x| over 1 through π/2 - atan(1/x), over tan(π/8) through π/4 + atan((x-1)/(x+1)),
// leaving |u| <= tan(π/8) for the series (its first term left out is below 1e-10 of the result).
double atanD(double x) {
  const bool negative = std::signbit(x);
  double a = std::fabs(x);
  const bool inverted = a > 1;
  if (inverted) a = 1 / a;
  double base = 0;
  if (a > 0.41421356237309503) {
    a = (a - 1) / (a + 1);
    base = kQuarterPi;
  }
  const double z = a * a;
  double p = 0;  // 1 - z/3 + z^2/5 - ...
  for (int n = 11; n >= 0; --n) p = 1.0 / (2 * n + 1) - z * p;
  double r = base + a * p;
  if (inverted) r = kHalfPi - r;
  return negative ? -r : r;
}

// atan2 in double of arguments that are not NaN: the angle in [0, π/2] of (|x|, |y|), mirrored for a
// negative x, with y's sign.
double atan2D(double y, double x) {
  const double ay = std::fabs(y), ax = std::fabs(x);
  double a;
  if (ay == 0 && ax == 0)
    a = 0;
  else if (std::isinf(ax) && std::isinf(ay))
    a = kQuarterPi;
  else
    a = atanD(ay / ax);  // the arguments come from floats: the ratio fits a double
  if (std::signbit(x)) a = kPi - a;
  return std::copysign(a, y);
}

}  // namespace

void sincos(float x, float& s, float& c) {
  if (!std::isfinite(x)) {
    s = c = x - x;
    return;
  }
  double sd, cd;
  sinCosD(x, sd, cd);
  s = static_cast<float>(sd);
  c = static_cast<float>(cd);
}

float sin(float x) {
  float s, c;
  sincos(x, s, c);
  return s;
}

float cos(float x) {
  float s, c;
  sincos(x, s, c);
  return c;
}

float tan(float x) {
  if (!std::isfinite(x)) return x - x;
  double s, c;
  sinCosD(x, s, c);
  return static_cast<float>(s / c);
}

float atan(float x) { return static_cast<float>(atanD(x)); }

float atan2(float y, float x) {
  if (std::isnan(x) || std::isnan(y)) return x + y;
  return static_cast<float>(atan2D(y, x));
}

// x * x is exact in double, and so is 1 - x * x for |x| >= 1/2.
float asin(float x) {
  if (!(std::fabs(x) <= 1)) return (x - x) / (x - x);  // NaN, as for |x| > 1
  const double d = x;
  return static_cast<float>(atan2D(d, std::sqrt(1 - d * d)));
}

float acos(float x) {
  if (!(std::fabs(x) <= 1)) return (x - x) / (x - x);
  const double d = x;
  return static_cast<float>(atan2D(std::sqrt(1 - d * d), d));
}

float exp(float x) {
  if (std::isnan(x)) return x + x;
  if (x > 89) return std::numeric_limits<float>::infinity();  // past FLT_MAX
  if (x < -104) return 0;                                     // below half the least subnormal
  const double d = x;
  const double k = std::floor(d * kInvLn2 + 0.5);
  const double r = (d - k * kLn2Hi) - k * kLn2Lo;  // |r| <= ln2 / 2, the first product exact
  // The first term left out, r^11 / 11!, is below 1e-12 of the result.
  double p = 1.0;  // 1 + r (1 + r/2 (1 + r/3 (...)))
  for (int n = 10; n >= 1; --n) p = 1 + p * r / n;
  return static_cast<float>(std::ldexp(p, static_cast<int>(k)));
}

}  // namespace engine::pm
