// The ghost of the best run: keeps, as each run goes, where its train was (the trail); keeps a finished
// run that beats the level's kept best as its best run (best_run_store.h); and, with the setting on,
// shows the kept best run's train as a ghost while the level is driven again.
#pragma once

#include <filesystem>
#include <memory>
#include <vector>

#include "app/best_run.h"
#include "app/run_recorder.h"
#include "platform/engine/engine.h"

namespace app {

class GhostKeeper final : public RunWatcher {
 public:
  /// `dataDir`: where the desktop keeps the best runs (the page keeps them in its records).
  GhostKeeper(engine::Engine& e, std::filesystem::path dataDir);

  void runStarted(const RunStart& start) override;
  void runFrame(double seconds) override;
  void runEnded(const RunRecord& run) override;
  void runLeft() override;

  /// The ghost's root while one drives; empty otherwise.
  engine::ObjectRef ghost() const { return ghost_; }

 private:
  /// The level's kept best run; null when none is kept or what is kept cannot be read (said in the log).
  std::shared_ptr<const BestRun> kept(int level);
  void sample(double seconds);
  void show(const std::shared_ptr<const BestRun>& best, double startedAt);

  engine::Engine& e_;
  std::filesystem::path dataDir_;
  std::vector<engine::ObjectRef> live_;  // the train's locomotive root and its cars, as the trail takes them
  gameplay::GhostTrail trail_;
  double nextSample_ = 0;  // run seconds of the trail's next sample
  engine::ObjectRef ghost_;
  int keptLevel_ = 0;  // the level whose kept best is `kept_`
  std::shared_ptr<const BestRun> kept_;
};

}  // namespace app
