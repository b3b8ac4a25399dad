// A run played back in the live game: while one plays, its frames' lengths and inputs drive the engine
// and what the front-end feeds is held back (a live key or tap would change the run).
#pragma once

#include <optional>

namespace engine {

class Playback {
 public:
  virtual ~Playback() = default;
  /// A frame starts; the front-end measured `realDt`. The length to run, or nullopt when the playback
  /// is over (the engine then drops it and runs the frame as measured).
  virtual std::optional<double> frame(double realDt) = 0;
  /// The frame's last step ran.
  virtual void frameEnd() = 0;
};

}  // namespace engine
