// The autopilot: plays levels headless as a player would, through the menu and the on-screen controls,
// and reports each level as one JSON line.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/game.h"

namespace app {

struct AutopilotOptions {
  std::vector<int> levels;     // in the order given
  bool wrongJunction = false;  // throw every junction the wrong way
  bool ignoreSignals = false;  // never wait at a red signal
  bool quiet = false;          // no per-level lines (benchmarks)
};

/// "1-100", "1,5,7-9": the levels named, in order; nullopt when the list cannot be read.
std::optional<std::vector<int>> parseLevelList(const std::string& text);

/// The levels a wrong-way run changes: those with a junction (wrong junction), with a signal (ignore
/// signals), or every level when neither is set.
bool touches(const AutopilotOptions& o, int level);

struct LevelResult {
  int level = 0;
  std::string result;  // "finished", "failed" or "timeout"
  std::string why;     // for "failed" and "timeout": what happened, in words
  double gameSeconds = 0;
  long long frames = 0;
  int stars = 0;  // 1 to 3 when finished, else 0
};

/// Plays `o.levels` in one launch. Exit code: 0 when every level finished; in a wrong-way run, 0 when
/// every touched level failed and every other one finished; 1 otherwise.
/// `eachFrame`, when given, is called after every frame (a test watching the run).
int runAutopilot(LaunchOptions launch, const AutopilotOptions& o, std::vector<LevelResult>* results = nullptr,
                 const std::function<void(Game&)>& eachFrame = {});

}  // namespace app
