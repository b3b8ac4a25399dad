// Watches a level being driven (the station stops, the horn before the level crossings, emergency
// stops, the time from the first move to the finish line), gives the finished run its stars, keeps the
// best in the records store and shows the stars and what earned them on the complete panel.
#pragma once

#include <vector>

#include "gameplay/star_rules.h"
#include "platform/engine/component.h"
#include "platform/engine/ui.h"
#include "platform/rail/locomotive.h"

namespace gameplay {

class RunJudge final : public engine::Behaviour<RunJudge> {
 public:
  static void describe(engine::ClassBuilder<RunJudge>& c);

  /// The judge of the last gameplay scene; set at creation, never cleared.
  inline static engine::Ref<RunJudge> instance;

  StarRules rules;
  engine::Ref<rail::Locomotive> train;
  std::vector<engine::ObjectRef> starLamps;  // three lamps on the complete panel, lit for each star
  engine::Ref<engine::UiText> notes;         // what earned each star, one line per mark
  engine::Vec4 litColour{0.98f, 0.78f, 0.2f, 1};
  engine::Vec4 unlitColour{0.3f, 0.32f, 0.36f, 1};

  enum class Outcome { Driving, Finished, Failed };
  Outcome outcome() const { return outcome_; }
  const RunFacts& facts() const { return facts_; }
  /// The stars of the finished run; 0 while driving or after a fail.
  int stars() const { return outcome_ == Outcome::Finished ? result_.stars : 0; }
  const StarResult& result() const { return result_; }

  /// Closes the run as soon as the complete or the fail panel shows; each frame does, and a reader may
  /// ask first (the panel appears in the timers step, after this frame's update).
  void settle();

  void onCreate() override;
  void onFixedUpdate(double dt) override;
  void onUpdate() override { settle(); }

 private:
  void begin();
  void finish();
  bool begun_ = false, moving_ = false, atFinish_ = false, emergency_ = false;
  Outcome outcome_ = Outcome::Driving;
  int64_t steps_ = 0;  // fixed steps driven
  std::vector<bool> stopped_;
  std::vector<float> crossingAt_;
  std::vector<bool> horned_;
  RunFacts facts_;
  StarResult result_;
};

}  // namespace gameplay
