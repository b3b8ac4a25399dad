#include "platform/render/render_scale.h"

#include <algorithm>

namespace render {

void RenderScale::fix(float scale) {
  adaptive_ = false;
  fixed_ = std::clamp(scale, 0.1f, 1.0f);
}

void RenderScale::adapt() {
  adaptive_ = true;
  upWait_ = t_.upWait;
  lowest_ = kSteps.size() - 1;
  change(0);
}

void RenderScale::change(size_t step) {
  step_ = step;
  count_ = clean_ = 0;
  sinceUp_ = -1;
  before_ = 0;
}

void RenderScale::frame(double seconds) {
  if (!adaptive_ || !(seconds > 0) || seconds > t_.stall) return;
  const bool miss = seconds > t_.budget * t_.miss;
  head_ = (head_ + 1) % missed_.size();
  missed_[head_] = miss;
  length_[head_] = static_cast<float>(seconds);
  ++count_;
  clean_ = miss ? 0 : clean_ + 1;
  if (sinceUp_ >= 0) ++sinceUp_;

  // Only the frames at the current scale count.
  const int n = std::min({count_, t_.window, static_cast<int>(missed_.size())});
  int misses = 0;
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const size_t k = (head_ + missed_.size() - static_cast<size_t>(i)) % missed_.size();
    misses += missed_[k];
    sum += length_[k];
  }
  const double mean = sum / n;
  if (before_ > 0) {
    if (count_ < t_.window) return;
    if (mean > before_ * t_.pays) {
      lowest_ = step_ - 1;
      change(step_ - 1);
      return;
    }
    before_ = 0;
  }
  if (step_ < lowest_ && count_ >= t_.settle && misses >= t_.misses) {
    // Taken back soon after a step up: that scale was too dear, so try it less often.
    if (sinceUp_ >= 0 && sinceUp_ <= upWait_) upWait_ = std::min(upWait_ * 2, t_.upWaitMax);
    change(step_ + 1);
    before_ = mean;
    return;
  }
  if (step_ > 0 && clean_ >= upWait_) {
    // A synced display shows every frame at the budget, room or not: a long clean run tries anyway.
    const bool room = mean <= t_.budget * t_.margin;
    if (room || clean_ >= upWait_ * t_.probe) {
      change(step_ - 1);
      sinceUp_ = 0;
    }
  }
}

}  // namespace render
