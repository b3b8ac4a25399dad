// One frame of any run, the same for the window, the page and headless runs: the front-end's events,
// the frame's length, the engine's frame, the frame shown.
#pragma once

#include "platform/engine/frontend.h"

namespace engine {

class FrameTick {
 public:
  /// The longest frame a real-time run feeds: a stall (window dragged, tab hidden, breakpoint) is not
  /// replayed as one huge step.
  static constexpr double kMaxFrame = 0.1;

  /// Frames as long as the front-end's clock says, measured from now (the window, the page).
  static FrameTick realTime(Frontend& fe, Engine& e);
  /// Frames of exactly `step` seconds, so a run repeats exactly (headless runs, scenarios, screenshots).
  static FrameTick fixedStep(Frontend& fe, Engine& e, double step);

  /// Runs one frame. False when the front-end has closed (no frame ran then) or the game asked to quit.
  bool run();

 private:
  FrameTick(Frontend& fe, Engine& e, double step);

  Frontend& fe_;
  Engine& e_;
  double step_;  // 0: real time
  double last_ = 0;
  double carry_ = 0;  // the part of the measured time not fed yet (under half a millisecond)
};

}  // namespace engine
