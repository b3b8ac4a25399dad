// Trigonometry and exp that give the same bits on every build: each C library (the desktop's, the page's)
// rounds its own sinf or expf its own way, and a run recorded in one must end in the same state in the
// other. Built from + - * /, sqrt and floor only, evaluated in double and rounded once to float: within
// 1 ulp of the exact result. The simulation and whatever feeds its state use these; drawing may keep <cmath>.
#pragma once

namespace engine::pm {

float sin(float x);
float cos(float x);
float tan(float x);
/// Both at once, from one reduction of `x`.
void sincos(float x, float& s, float& c);
float atan(float x);
/// The angle of (x, y), in [-π, π], with C's signs and special cases (zeros, infinities, NaN).
float atan2(float y, float x);
float asin(float x);
float acos(float x);
float exp(float x);

}  // namespace engine::pm
