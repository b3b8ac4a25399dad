/*
 * Follows one run from its first movement to its result. The first fixed step that finds a guide
 * counts the stations, signals and crossings before the finish, and later steps mark which of them
 * were honoured. settle watches the two end panels, and on the complete panel finish turns the
 * marks into counts, has them judged, shows the stars and saves the result. Places are all
 * distances along the guide's line, so they compare directly.
 */
#include "gameplay/run_judge.h"

#include <cmath>
#include <string>

#include "gameplay/game_manager.h"
#include "gameplay/level_crossing.h"
#include "gameplay/level_manager.h"
#include "gameplay/route_guide.h"
#include "platform/engine/engine.h"
#include "state/record_keys.h"

namespace gameplay {

namespace {
// Null when no guide is live; begin then leaves begun_ unset and is tried again at the next fixed
// step.
RouteGuide* judgedGuide(engine::Engine& e) {
  const auto guides = e.liveComponents<RouteGuide>();
  return guides.empty() ? nullptr : guides.front();
}
bool panelShown(engine::ObjectRef o) {
  const engine::Object* p = o.tryGet();
  return p && p->activeInHierarchy();
}
}  // namespace

void RunJudge::describe(engine::ClassBuilder<RunJudge>& c) {
  using J = RunJudge;
  using V = engine::Value;
  c.name("RunJudge");
  c.field("train", &J::train);
  c.field("starLamps", &J::starLamps);
  c.field("notes", &J::notes);
  c.value("stars", std::function<V(J&)>([](J& j) -> V { return int64_t{j.stars()}; }));
  // Written by finish, as are stationsStopped and crossingsHorned, so these three do not move
  // during the run; emergencyStops counts as it goes.
  c.value("drivenMs", std::function<V(J&)>([](J& j) -> V { return int64_t{j.facts().drivenMs}; }));
  c.value("emergencyStops", std::function<V(J&)>([](J& j) -> V { return int64_t{j.facts().emergencyStops}; }));
  c.value("stationsStopped", std::function<V(J&)>([](J& j) -> V { return int64_t{j.facts().stationsStopped}; }));
  c.value("crossingsHorned", std::function<V(J&)>([](J& j) -> V { return int64_t{j.facts().crossingsHorned}; }));
  c.value("outcome", std::function<V(J&)>([](J& j) -> V {
            return std::string(j.outcome() == Outcome::Finished ? "finished"
                               : j.outcome() == Outcome::Failed ? "failed"
                                                                : "driving");
          }));
}

void RunJudge::onCreate() { instance = this; }

// The line is read once the level's own objects are live: its guide and its crossings.
void RunJudge::begin() {
  RouteGuide* g = judgedGuide(engine());
  if (!g) return;
  begun_ = true;
  // Stations from the finish onwards are left out, so they cannot cost the run its mark.
  for (const RouteGuide::Station& st : g->stations)
    if (st.s0 < g->finishAt) ++facts_.stations;
  stopped_.assign(size_t(facts_.stations), false);
  for (const RouteGuide::Signal& sg : g->signals)
    if (sg.s < g->finishAt) ++facts_.signals;
  for (const LevelCrossing* x : engine().liveComponents<LevelCrossing>()) {
    const float at = g->along(x->object().position());
    if (at < g->finishAt) crossingAt_.push_back(at);
  }
  facts_.crossings = static_cast<int>(crossingAt_.size());
  horned_.assign(crossingAt_.size(), false);
  facts_.lineMetres = g->finishAt;
}

void RunJudge::onFixedUpdate(double) {
  if (outcome_ != Outcome::Driving) return;
  if (!begun_) begin();
  const rail::Locomotive* loco = train.tryGet();
  RouteGuide* g = judgedGuide(engine());
  // Paused or ended: the train root is hidden and the clock of the run stands.
  if (!begun_ || !loco || !g || !loco->object().activeInHierarchy()) return;
  const float kmh = loco->speedKmh();
  const float s = g->along(loco->object().position());
  // Once set it stays set: the clock does not start, and no station counts, until the train has
  // first exceeded stopKmh.
  moving_ = moving_ || kmh > rules.stopKmh;
  if (!moving_) return;
  // Counted before atFinish_ is updated, so the step that reaches the finish still belongs to the
  // time and later ones do not.
  if (!atFinish_) ++steps_;
  atFinish_ = atFinish_ || s >= g->finishAt;

  const bool standing = kmh <= rules.stopKmh;
  // k numbers only the stations before the finish, as begin counted them. With starts at 100, 900
  // and 400 and the finish at 500, flags 0 and 1 belong to stations 0 and 2.
  for (size_t i = 0, k = 0; i < g->stations.size() && k < stopped_.size(); ++i) {
    const RouteGuide::Station& st = g->stations[i];
    if (st.s0 >= g->finishAt) continue;
    if (standing && s >= st.s0 && s <= st.s1) stopped_[k] = true;
    ++k;
  }
  // With a window of 150, a crossing at 800 accepts the horn from 650 to 800; one blast can serve
  // several crossings.
  if (loco->hornPlaying())
    for (size_t i = 0; i < crossingAt_.size(); ++i)
      if (s <= crossingAt_[i] && s >= crossingAt_[i] - rules.hornWindowMetres) horned_[i] = true;

  // An emergency stop is counted once, however long it lasts.
  const bool emergency = (!loco->engineOn || loco->brakes) && kmh > rules.emergencyKmh;
  if (emergency && !emergency_) ++facts_.emergencyStops;
  emergency_ = emergency;
}

void RunJudge::settle() {
  // A closed run stays closed, so repeated calls neither judge nor save it again.
  if (outcome_ != Outcome::Driving) return;
  const GameManager* gm = GameManager::instance.tryGet();
  if (!gm) return;
  if (panelShown(gm->levelCompleteMenu))
    finish();
  else if (panelShown(gm->levelFailMenu))
    outcome_ = Outcome::Failed;
}

void RunJudge::finish() {
  outcome_ = Outcome::Finished;
  facts_.stationsStopped = 0;
  for (bool b : stopped_) facts_.stationsStopped += b ? 1 : 0;
  facts_.crossingsHorned = 0;
  for (bool b : horned_) facts_.crossingsHorned += b ? 1 : 0;
  // The time comes from counted fixed steps, not from frames: were the step 0.02 seconds, 3000
  // steps would give 60000 ms.
  facts_.drivenMs = std::llround(double(steps_) * engine::Time::kFixedStep * 1000);
  result_ = judgeRun(rules, facts_);
  for (size_t i = 0; i < starLamps.size(); ++i)
    if (engine::Object* o = starLamps[i].tryGet())
      if (auto* img = o->find<engine::UiImage>()) img->color = int(i) < result_.stars ? litColour : unlitColour;
  if (engine::UiText* t = notes.tryGet()) {
    std::string text;
    for (const std::string& line : starNotes(rules, result_, engine().strings()))
      text += (text.empty() ? "" : "\n") + line;
    t->text = text;
  }
  const LevelManager* lm = LevelManager::instance.tryGet();
  // Levels are numbered from 1 here; without a valid number the stars are shown but not saved.
  if (lm && lm->level() >= 1) state::keepBest(engine(), lm->level(), result_.stars, facts_.drivenMs);
}

}  // namespace gameplay
