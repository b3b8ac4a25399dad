/*
 * Moves a train through a one-way sequence of phases, one switch case per fixed step: Standing,
 * Waiting, Running, Gone. Nothing leads back, so the watched train moving away again does not stop
 * it.
 */
#include "gameplay/crossing_train.h"

#include <cmath>

namespace gameplay {

void CrossingTrain::describe(engine::ClassBuilder<CrossingTrain>& c) {
  c.name("CrossingTrain");
  c.field("watch", &CrossingTrain::watch);
  c.value("phase", std::function<engine::Value(CrossingTrain&)>(
                       [](CrossingTrain& t) -> engine::Value { return static_cast<int64_t>(t.phase()); }));
}

void CrossingTrain::onStart() { object().setPosition(from); }

void CrossingTrain::onFixedUpdate(double dt) {
  switch (phase_) {
    case Phase::Standing: {
      // Only the active train counts; a hidden train root is not coming.
      engine::Object* w = watch.tryGet();
      if (!w || !w->activeInHierarchy()) return;
      const engine::Vec3 d = w->position() - crossing;
      // Compares squares to spare a root, and leaves out height, so only the distance on the
      // ground counts.
      if (d.x * d.x + d.z * d.z <= triggerDistance * triggerDistance) phase_ = Phase::Waiting;
      return;
    }
    case Phase::Waiting:
      clock_ += float(dt);
      if (clock_ >= delay) phase_ = Phase::Running;
      return;
    case Phase::Running: {
      const engine::Vec3 line = to - from;
      const float total = std::sqrt(line.x * line.x + line.y * line.y + line.z * line.z);
      // The clamp makes the last step land on the end point instead of beyond it.
      travelled_ = std::fmin(total, travelled_ + speed * float(dt));
      // When from equals to, the zero length would divide by zero, so the train is placed at to
      // and is Gone in the same step.
      object().setPosition(total > 0 ? from + line * (travelled_ / total) : to);
      if (travelled_ >= total) phase_ = Phase::Gone;
      return;
    }
    case Phase::Gone:
      return;
  }
}

}  // namespace gameplay
