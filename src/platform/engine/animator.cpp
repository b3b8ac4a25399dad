/*
 * Plays keyframed states on an object: play() selects a state and rewinds the clock, onUpdate()
 * advances it by the frame's delta, and apply() writes the pose for that time. finished() reads
 * the same clock. States do not loop; past the last key its pose is held.
 */
#include "platform/engine/animator.h"

#include "platform/engine/engine.h"

namespace engine {

void Animator::describe(ClassBuilder<Animator>& c) {
  c.name("Animator");
  c.op("Play",
       std::function<void(Animator&, const Args&)>([](Animator& a, const Args& args) { a.play(argString(args, 0)); }));
  c.value("state", &Animator::current_);
}

void Animator::play(const std::string& state) {
  for (auto& s : states)
    if (s.name == state) {
      current_ = state;
      t_ = 0;
      apply();
      return;
    }
  // An unknown name leaves the running state and its clock untouched.
  throw EngineFault("animation state '" + state + "' not found");
}

bool Animator::finished() const {
  for (auto& s : states)
    if (s.name == current_) return s.keys.empty() || t_ >= s.keys.back().time;
  return true;
}

void Animator::onEnable() {
  if (!entryState.empty()) play(entryState);
}

void Animator::onUpdate() {
  if (current_.empty()) return;
  t_ += static_cast<float>(engine().time().delta);
  apply();
}

void Animator::apply() {
  for (auto& s : states) {
    if (s.name != current_ || s.keys.empty()) continue;
    const auto& k = s.keys;
    size_t i = 0;
    while (i + 1 < k.size() && k[i + 1].time <= t_) ++i;
    if (i + 1 >= k.size()) {
      object().setLocalPosition(k.back().position);
      object().setLocalRotation(fromEuler(k.back().euler));
      return;
    }
    const float span = k[i + 1].time - k[i].time;
    // Keys at 1 and 3 with t_ = 1.5 give u = 0.25, eased to about 0.156. Before the first key's
    // time the clamp holds that key's pose.
    const float u = span > 0 ? glm::clamp((t_ - k[i].time) / span, 0.0f, 1.0f) : 1.0f;
    const float e = u * u * (3 - 2 * u);  // ease in and out
    object().setLocalPosition(glm::mix(k[i].position, k[i + 1].position, e));
    object().setLocalRotation(slerp(fromEuler(k[i].euler), fromEuler(k[i + 1].euler), e));
    return;
  }
}

}  // namespace engine
