#include "platform/engine/frame_tick.h"

#include <algorithm>
#include <cmath>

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
    // Whole milliseconds, the rest carried to the next frame: a recorded run keeps each frame's length
    // exactly in a byte or two, and the game's clock still follows the front-end's.
    const double measured = std::clamp(now - last_ + carry_, 0.0, kMaxFrame);
    dt = std::round(measured * 1000) / 1000;
    carry_ = measured - dt;
    last_ = now;
  }
  e_.frame(dt);
  fe_.present();
  return !e_.app().quitRequested();
}

}  // namespace engine
