#include "app/run_playback.h"

#include "app/replay.h"
#include "gameplay/run_judge.h"

namespace app {

RunPlayback::RunPlayback(engine::Engine& e, RunRecord run) : e_(e), run_(std::move(run)) {}

RunPlayback::~RunPlayback() { restore(); }

void RunPlayback::begin() {
  begun_ = true;
  liveProgress_ = &e_.store();
  liveRecords_ = &e_.records();
  liveKeepClear_ = e_.ui().keepClearFunction();
  liveFocus_ = e_.windowFocus();
  livePlatform_ = e_.app().platform;
  // A touch screen's run drives its touch controls, on any watcher's screen.
  e_.app().platform = run_.start.screen.touch ? engine::PlatformKind::Mobile : engine::PlatformKind::Desktop;
  for (const auto& [k, v] : run_.start.store) progress_.write(k, v);
  e_.setStore(&progress_);
  e_.setRecords(&records_);
  current_ = applyRunStart(e_, run_.start);
}

void RunPlayback::restore() {
  if (!begun_ || !liveProgress_) return;
  e_.setStore(liveProgress_);
  e_.setRecords(liveRecords_);
  e_.ui().setKeepClear(liveKeepClear_);
  e_.app().platform = livePlatform_;
  if (current_) *current_ = nullptr;
  {
    const engine::Input::Feeding feeding(e_.input());
    e_.setFocus(liveFocus_);
  }
  liveProgress_ = nullptr;
}

std::optional<double> RunPlayback::frame(double) {
  if (done_) return std::nullopt;
  if (!begun_) begin();
  if (next_ >= run_.frames.size()) {
    done_ = true;
    restore();
    return std::nullopt;
  }
  const RunFrame& f = run_.frames[next_++];
  for (const RunEvent& ev : f.events)
    if (!ev.inFrame()) e_.guard(nullptr, "replay", [&] { feedRunEvent(e_, ev); });
  *current_ = &f;
  return f.dt;
}

void RunPlayback::frameEnd() {
  if (done_ || !begun_) return;
  *current_ = nullptr;
  // The run is over where the recording closed it: the panel it ended with stays, the player's own
  // progress is back for what they press next.
  auto* judge = gameplay::RunJudge::instance.tryGet();
  if (judge) judge->settle();
  if ((judge && judge->outcome() != gameplay::RunJudge::Outcome::Driving) || next_ >= run_.frames.size()) {
    done_ = true;
    restore();
  }
}

}  // namespace app
