// The build-independent maths against the C library's double functions rounded to float (as good as
// correctly rounded): within 1 ulp over a table of ranges, small and huge arguments, near the multiples
// of π/2 where the reduction loses the most, and with C's results at zeros, infinities and NaN.
#include "platform/engine/portable_math.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace {

namespace pm = engine::pm;
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();

// Floats in order as integers, so that neighbours differ by one (and -0 meets +0).
int64_t ordered(float f) {
  // A set sign bit makes b negative; dropping it leaves the magnitude, which is then negated. So
  // 0x80000000 (-0) gives 0 and 0x80000001 gives -1, two steps from the least positive float,
  // which gives 1.
  const auto b = static_cast<int32_t>(std::bit_cast<uint32_t>(f));
  return b < 0 ? -static_cast<int64_t>(b & 0x7fffffff) : b;
}
// Needs 64 bits: the two infinities are about 4.28 billion steps apart. Infinity is one step past
// the largest float, so that pair passes as 1 ulp. NaN has no meaningful distance here and is
// tested separately.
int64_t ulps(float a, float b) { return std::llabs(ordered(a) - ordered(b)); }

struct Range {
  const char* name;
  float from, to;
  bool logarithmic;  // spread over the exponents (both ends positive) rather than evenly
};

std::vector<float> samples(const Range& r, int n = 40001) {
  std::vector<float> xs;
  for (int i = 0; i < n; ++i) {
    // Runs from 0 to 1 with both ends included, so n must be at least 2.
    const double t = static_cast<double>(i) / (n - 1);
    // Equal steps of t multiply by an equal factor: from 1e-30 to 1e-3, t = 0.5 gives about
    // 3.2e-17. Even spacing would put nearly all samples near the upper end and leave the small
    // exponents untested.
    xs.push_back(r.logarithmic ? static_cast<float>(r.from * std::pow(static_cast<double>(r.to) / r.from, t))
                               : static_cast<float>(r.from + (static_cast<double>(r.to) - r.from) * t));
  }
  return xs;
}

// A function under test with its double counterpart and the ranges to compare them over, which
// must stay inside the function's domain.
struct Unary {
  const char* name;
  std::function<float(float)> ours;
  std::function<double(double)> reference;
  std::vector<Range> ranges;
};

// Shared by sin, cos and tan. The ranges split at 2^24 = 16777216, from where neighbouring floats
// are at least 2 apart and one step covers a good part of a turn.
const std::vector<Range> kAngles = {
    {"quarter turn", -0.7854f, 0.7854f, false}, {"a few turns", -20, 20, false}, {"thousands", -1e4f, 1e4f, false},
    {"up to 2^24", -16777215, 16777215, false}, {"tiny", 1e-30f, 1e-3f, true},   {"huge", 16777216, 3e38f, true},
};

void expectWithin1Ulp(const Unary& f) {
  for (const Range& r : f.ranges) {
    int64_t worst = 0;
    float at = 0;
    for (float x : samples(r)) {
      // Widening x to double is exact, so both functions see the same argument and the reference
      // is rounded just once, at the end.
      const float want = static_cast<float>(f.reference(x));
      const int64_t d = ulps(f.ours(x), want);
      // Keeps only the worst sample, so a bad range gives one failure with its argument instead of
      // up to 40001.
      if (d > worst) worst = d, at = x;
    }
    EXPECT_LE(worst, 1) << f.name << " over " << r.name << ": " << worst << " ulp at " << at;
  }
}

TEST(PortableMath, WithinOneUlpOfTheExactResultOverEachRange) {
  // The lambdas choose the double overloads, since an overloaded name such as std::sin cannot be
  // given to std::function directly. The exp ranges stop just inside the limits: 88.72 is still
  // finite as a float, and -103.9 still rounds to the least subnormal.
  const std::vector<Unary> table = {
      {"sin", pm::sin, [](double x) { return std::sin(x); }, kAngles},
      {"cos", pm::cos, [](double x) { return std::cos(x); }, kAngles},
      {"tan", pm::tan, [](double x) { return std::tan(x); }, kAngles},
      {"atan",
       pm::atan,
       [](double x) { return std::atan(x); },
       {{"near 0", -2, 2, false}, {"tiny", 1e-38f, 1e-3f, true}, {"large", 1, 3e38f, true}}},
      {"asin",
       pm::asin,
       [](double x) { return std::asin(x); },
       {{"whole domain", -1, 1, false}, {"tiny", 1e-38f, 1e-3f, true}}},
      {"acos",
       pm::acos,
       [](double x) { return std::acos(x); },
       {{"whole domain", -1, 1, false}, {"near 1", 0.999f, 1, false}}},
      {"exp",
       pm::exp,
       [](double x) { return std::exp(x); },
       {{"around 0", -2, 2, false}, {"to overflow", -88, 88.72f, false}, {"subnormal results", -103.9f, -87, false}}},
  };
  for (const Unary& f : table) expectWithin1Ulp(f);
}

TEST(PortableMath, SinAndCosNearTheMultiplesOfHalfPi) {
  // The floats nearest k π/2, where x - k π/2 is smallest against x.
  for (int k = -20000; k <= 20000; ++k) {
    // The product is formed in double and rounded once. At k = 0 it is zero, so its two neighbours
    // are the least subnormals of either sign.
    const float x0 = static_cast<float>(k * 1.5707963267948966);
    // Taking the float on each side as well gives remainders of both signs, where sin or cos
    // crosses zero and a small absolute error becomes many ulps.
    for (float x : {std::nextafter(x0, -kInf), x0, std::nextafter(x0, kInf)}) {
      EXPECT_LE(ulps(pm::sin(x), static_cast<float>(std::sin(static_cast<double>(x)))), 1) << "sin " << x;
      EXPECT_LE(ulps(pm::cos(x), static_cast<float>(std::cos(static_cast<double>(x)))), 1) << "cos " << x;
    }
  }
  float s, c;
  // The combined call must equal the separate ones exactly, not just within an ulp, so callers can
  // swap one for the other.
  pm::sincos(1234.5f, s, c);
  EXPECT_EQ(s, pm::sin(1234.5f));
  EXPECT_EQ(c, pm::cos(1234.5f));
}

TEST(PortableMath, Atan2OverEveryQuadrant) {
  int64_t worst = 0;
  std::string at;
  // Steps of 0.25 that hit 0 exactly at sample 200, so both axes and the origin are covered along
  // with the quadrants.
  for (float y : samples({"", -50, 50, false}, 401))
    for (float x : samples({"", -50, 50, false}, 401)) {
      const int64_t d = ulps(pm::atan2(y, x), static_cast<float>(std::atan2(static_cast<double>(y), x)));
      if (d > worst) worst = d, at = std::to_string(y) + ", " + std::to_string(x);
    }
  // Ratios out of float's reach: 7e30 / -1e-30 would overflow and 1e-30 / 2e38 would vanish, so a
  // plain float y / x loses the quotient.
  for (float y : {1e-30f, -3e-20f, 7e30f, -2e38f})
    for (float x : {2e38f, -1e-30f, 5e-38f, -4e20f}) {
      const int64_t d = ulps(pm::atan2(y, x), static_cast<float>(std::atan2(static_cast<double>(y), x)));
      if (d > worst) worst = d, at = std::to_string(y) + ", " + std::to_string(x);
    }
  EXPECT_LE(worst, 1) << "at " << at;
}

TEST(PortableMath, ZerosInfinitiesAndNaNAsC) {
  struct Case {
    const char* what;
    float got, want;
  };
  // The float nearest π is slightly above it, so its sine is about -8.7e-8, not 0; the table takes
  // that value from the double function.
  const float pi = static_cast<float>(M_PI), halfPi = static_cast<float>(M_PI_2);
  const std::vector<Case> cases = {
      {"sin +0", pm::sin(0.0f), 0.0f},
      {"sin -0", pm::sin(-0.0f), -0.0f},
      {"cos 0", pm::cos(0.0f), 1.0f},
      {"tan -0", pm::tan(-0.0f), -0.0f},
      {"sin of the float nearest π", pm::sin(pi), static_cast<float>(std::sin(static_cast<double>(pi)))},
      {"cos of the float nearest π", pm::cos(pi), -1.0f},
      {"sin of the largest float", pm::sin(kMax), static_cast<float>(std::sin(static_cast<double>(kMax)))},
      {"atan -0", pm::atan(-0.0f), -0.0f},
      {"atan +inf", pm::atan(kInf), halfPi},
      {"atan -inf", pm::atan(-kInf), -halfPi},
      {"atan2 +0, +0", pm::atan2(0.0f, 0.0f), 0.0f},
      {"atan2 -0, +0", pm::atan2(-0.0f, 0.0f), -0.0f},
      {"atan2 +0, -0", pm::atan2(0.0f, -0.0f), pi},
      {"atan2 -0, -1", pm::atan2(-0.0f, -1.0f), -pi},
      {"atan2 1, 0", pm::atan2(1.0f, 0.0f), halfPi},
      {"atan2 -1, -0", pm::atan2(-1.0f, -0.0f), -halfPi},
      {"atan2 +inf, +inf", pm::atan2(kInf, kInf), static_cast<float>(M_PI_4)},
      {"atan2 -inf, -inf", pm::atan2(-kInf, -kInf), static_cast<float>(-3 * M_PI_4)},
      {"atan2 1, -inf", pm::atan2(1.0f, -kInf), pi},
      {"atan2 -1, +inf", pm::atan2(-1.0f, kInf), -0.0f},
      {"atan2 +inf, 3", pm::atan2(kInf, 3.0f), halfPi},
      {"asin 1", pm::asin(1.0f), halfPi},
      {"asin -1", pm::asin(-1.0f), -halfPi},
      {"asin -0", pm::asin(-0.0f), -0.0f},
      {"acos 1", pm::acos(1.0f), 0.0f},
      {"acos -1", pm::acos(-1.0f), pi},
      {"acos 0", pm::acos(0.0f), halfPi},
      {"exp 0", pm::exp(0.0f), 1.0f},
      {"exp 1", pm::exp(1.0f), static_cast<float>(M_E)},
      {"exp -inf", pm::exp(-kInf), 0.0f},
      {"exp +inf", pm::exp(kInf), kInf},
      {"exp past the largest float", pm::exp(89.0f), kInf},
      {"exp below the least subnormal", pm::exp(-104.0f), 0.0f},
  };
  for (const Case& c : cases) {
    // Compared as bits because -0.0f == 0.0f is true: sin(-0) returning +0 would pass an ordinary
    // comparison.
    EXPECT_EQ(std::bit_cast<uint32_t>(c.got), std::bit_cast<uint32_t>(c.want))
        << c.what << ": " << c.got << " against " << c.want;
  }
  // NaN is checked apart from the table, as it has many bit patterns and the sign or payload may
  // differ. The arguments are infinite angles, values outside [-1, 1] and NaN itself.
  for (float r : {pm::sin(kNaN), pm::cos(kInf), pm::sin(-kInf), pm::tan(kInf), pm::atan(kNaN), pm::atan2(kNaN, 1.0f),
                  pm::atan2(1.0f, kNaN), pm::asin(1.5f), pm::acos(-1.01f), pm::asin(kNaN), pm::exp(kNaN)})
    EXPECT_TRUE(std::isnan(r)) << r;
}

}  // namespace
