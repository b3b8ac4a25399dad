// Plays a recorded run back headless, from the start it names, frame by frame with the inputs it holds,
// and says whether it ended as recorded.
#pragma once

#include <filesystem>
#include <memory>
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

/// Feeds one of a frame's events that come before the frame (not the covers and banners), through the
/// doors the front-end and the drivers use.
void feedRunEvent(engine::Engine& e, const RunEvent& ev);
/// Sets `e` up as the run started (clock, focus, what was held, the banners' rects) and loads its scene
/// for the next frame; the frame the returned slot points at gets its covers and banners applied in
/// the platform step.
std::shared_ptr<const RunFrame*> applyRunStart(engine::Engine& e, const RunStart& s);

/// Plays `run` in a launch of its own (a temporary store holding the run's progress, an ad network that
/// serves nothing: the recorded covers and banners are played instead), as the game plays a shared run:
/// on `launch.screen` when given (the watcher's), with the UI laid out for the run's own screen.
ReplayOutcome replayRun(const RunRecord& run, LaunchOptions launch);

/// --replay FILE: prints one JSON line; exit 0 reproduced, 1 diverged, 2 a file that cannot be played
/// (the message names the file and what is wrong).
int runReplayFile(const std::filesystem::path& file, LaunchOptions launch);
/// The same for a run's bytes already read (from a link); `name` stands for them in messages.
int runReplayBytes(const std::string& name, const std::string& bytes, LaunchOptions launch);

}  // namespace app
