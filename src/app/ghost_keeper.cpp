/*
 * Follows one run at a time through the RunWatcher calls: runStarted lists the bodies of the
 * driven train, runFrame samples their poses into trail_, runEnded stores a finished run that
 * beats the kept best, and runLeft removes the ghost and empties the trail. One cached best run,
 * keyed by keptLevel_, serves both the comparison and the ghost. runStarted has to come first, as
 * nothing is sampled while live_ is empty.
 */
#include "app/ghost_keeper.h"

#include "app/best_run_store.h"
#include "content/train_models.h"
#include "gameplay/ghost_train.h"
#include "gameplay/level_manager.h"
#include "platform/rail/rail_car.h"
#include "state/progress_keys.h"

namespace app {

namespace {
// The bodies a train model is posed by: its root, then its cars in the model's order.
std::vector<engine::ObjectRef> bodiesOf(engine::ObjectRef root, const engine::Object& model, bool railCars) {
  std::vector<engine::ObjectRef> out{root};
  for (engine::ObjectRef c : model.children())
    if (const engine::Object* o = c.tryGet())
      if (railCars ? o->find<rail::RailCar>() != nullptr : o->name().rfind("Car", 0) == 0) out.push_back(c);
  return out;
}
}  // namespace

GhostKeeper::GhostKeeper(engine::Engine& e, std::filesystem::path dataDir) : e_(e), dataDir_(std::move(dataDir)) {}

std::shared_ptr<const BestRun> GhostKeeper::kept(int level) {
  if (level == keptLevel_) return kept_;
  // Set before the read, so that a missing or unreadable best is remembered as null and not read
  // and logged again at each call.
  keptLevel_ = level;
  kept_.reset();
  try {
    if (auto bytes = readBestRun(dataDir_, level)) {
      auto best = std::make_shared<BestRun>(decodeBestRun(*bytes));
      if (best->run.start.level != level)
        throw RunFileError("the run of level " + std::to_string(best->run.start.level));
      kept_ = std::move(best);
    }
  } catch (const std::exception& ex) {
    e_.app().log.write("best run of level " + std::to_string(level) + " ignored: " + ex.what());
  }
  return kept_;
}

void GhostKeeper::runStarted(const RunStart& start) {
  live_.clear();
  trail_.clear();
  nextSample_ = 0;
  auto* lm = gameplay::LevelManager::instance.tryGet();
  if (!lm) return;
  for (engine::ObjectRef m : lm->players)
    if (const engine::Object* model = m.tryGet(); model && model->activeSelf())
      live_ = bodiesOf(lm->player, *model, true);
  trail_.bodies = static_cast<int>(live_.size());
  // Comes after the trail is set up: a run is recorded with the ghost off too. Levels below 1
  // never reach kept(), where 0 means nothing is cached.
  if (!state::ghostOn(e_) || start.level < 1) return;
  if (auto best = kept(start.level); best && best->trail.samples() > 0) show(best, start.now);
}

void GhostKeeper::sample(double seconds) {
  if (live_.empty()) return;
  // All bodies are checked before any is added, so a sample is never partial.
  for (engine::ObjectRef b : live_)
    if (!b.alive()) return;  // a train that went is not followed
  trail_.times.push_back(static_cast<float>(seconds));
  for (engine::ObjectRef b : live_) trail_.add({b->position(), b->rotation()});
}

void GhostKeeper::runFrame(double seconds) {
  if (seconds < nextSample_ - 1e-6) return;
  sample(seconds);
  nextSample_ += kTrailStep;
  // After a long frame the missed samples are skipped, not made up: were the step 0.1 s, a sample
  // due at 0.1 and taken at 0.35 puts the next at 0.45.
  if (nextSample_ <= seconds) nextSample_ = seconds + kTrailStep;
}

void GhostKeeper::runEnded(const RunRecord& run) {
  // Adds the pose at the finish, unless the last sample already has that time.
  if (!trail_.times.empty() && double(trail_.times.back()) < run.end.gameSeconds) sample(run.end.gameSeconds);
  const int level = run.start.level;
  if (run.end.result != RunResult::Finished || level < 1 || trail_.samples() == 0) return;
  if (auto best = kept(level); best && !beats(run.end.stars, run.end.gameSeconds, best->run)) return;
  try {
    // If this throws, the cached best stays as it was.
    keepBestRun(dataDir_, level, encodeBestRun(run, trail_));
    keptLevel_ = 0;  // read again when next asked: what is kept now is this run
    kept_.reset();
    e_.app().log.write("best run of level " + std::to_string(level) + " kept");
  } catch (const std::exception& ex) {
    e_.app().log.write("best run of level " + std::to_string(level) + " not kept: " + ex.what());
  }
}

void GhostKeeper::runLeft() {
  if (ghost_.alive()) e_.destroy(ghost_);
  ghost_ = {};
  live_.clear();
  trail_.clear();
}

void GhostKeeper::show(const std::shared_ptr<const BestRun>& best, double startedAt) {
  // Kept across loads, as the scene's digest leaves such objects out: the ghost is no part of the run.
  ghost_ = e_.createObject("Ghost");
  e_.keepAcrossLoads(ghost_);
  const engine::ObjectRef model = content::buildTrainModel(e_, best->train(), ghost_);
  gameplay::ghostLook(*ghost_);
  auto& g = ghost_->add<gameplay::GhostTrain>();
  // Points at the trail but shares ownership of the whole BestRun, so the ghost can drive on after
  // runEnded resets kept_.
  g.trail = std::shared_ptr<const gameplay::GhostTrail>(best, &best->trail);
  g.startedAt = startedAt;
  g.bodies = bodiesOf(ghost_, *model, false);
  if (!live_.empty()) g.live = live_.front();
  g.place(e_.time().now);
}

}  // namespace app
