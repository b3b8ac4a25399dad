// A level's best run as kept between launches: the run's own file (docs/replays.md) with where its
// train was as it went (the ghost's trail), in one checked file, so that the two never part.
#pragma once

#include <string>
#include <string_view>

#include "app/run_file.h"
#include "gameplay/ghost_trail.h"

namespace app {

struct BestRun {
  RunRecord run;
  gameplay::GhostTrail trail;
  /// The train model the run drove (its progress's CurrentPlayer).
  int train() const;
};

/// How often the trail takes the train's pose: at 60 km/h a sample every 3 m.
inline constexpr double kTrailStep = 0.2;

/// Whether a finished run of `stars` in `seconds` beats `kept`: more stars, or as many sooner.
bool beats(int stars, double seconds, const RunRecord& kept);

/// The bytes of a best run's file.
std::string encodeBestRun(const RunRecord& run, const gameplay::GhostTrail& trail);
/// Reads a best run's file; throws RunFileError saying what is wrong.
BestRun decodeBestRun(std::string_view bytes);

}  // namespace app
