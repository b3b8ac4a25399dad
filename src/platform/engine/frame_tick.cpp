/*
 * Polls the front-end, runs one engine frame and presents it; a step of zero or less takes the
 * length from the clock.
 */
#include "platform/engine/frame_tick.h"

#include <algorithm>

#include "platform/engine/engine.h"

namespace engine {

FrameTick::FrameTick(Frontend& fe, Engine& e, double step) : fe_(fe), e_(e), step_(step) {}

FrameTick FrameTick::realTime(Frontend& fe, Engine& e) {
  FrameTick t(fe, e, 0);
  t.last_ = fe.seconds();
  return t;
}

FrameTick FrameTick::fixedStep(Frontend& fe, Engine& e, double step) { return FrameTick(fe, e, step); }

bool FrameTick::run() {
  if (!fe_.pollEvents(e_)) return false;
  double dt = step_;
  if (step_ <= 0) {
    const double now = fe_.seconds();
    // A 2.5 s gap feeds 0.1 and a clock running backwards feeds 0.
    dt = std::clamp(now - last_, 0.0, kMaxFrame);
    last_ = now;
  }
  e_.frame(dt);
  fe_.present();
  return !e_.app().quitRequested();
}

}  // namespace engine
