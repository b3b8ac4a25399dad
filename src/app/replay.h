// Plays a recorded run back headless, from the start it names, frame by frame with the inputs it holds,
// and says whether it ended as recorded.
#pragma once

#include <filesystem>
#include <string>

#include "app/game.h"
#include "app/run_file.h"

namespace app {

struct ReplayOutcome {
  bool ended = false;  // the complete or the fail panel showed
  RunResult result = RunResult::Failed;
  int stars = 0;
  double gameSeconds = 0;
  uint64_t digest = 0;
  bool reproduced = false;  // the recorded result, stars and digest exactly
};

/// Plays `run` in a launch of its own (a temporary store holding the run's progress, an ad network that
/// serves nothing: the recorded covers and banners are played instead).
ReplayOutcome replayRun(const RunRecord& run, LaunchOptions launch);

/// --replay FILE: prints one JSON line; exit 0 reproduced, 1 diverged, 2 a file that cannot be played
/// (the message names the file and what is wrong).
int runReplayFile(const std::filesystem::path& file, LaunchOptions launch);

}  // namespace app
