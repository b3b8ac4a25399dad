/*
 * While the train root is switched off, a copy of its active model is shown in its place. The
 * first late update that finds the root off builds the copy if needed, poses it and shows it; the
 * first that finds it on again hides it. showing_ holds the index of the copy on display, or -1.
 */
#include "gameplay/train_stand_in.h"

namespace gameplay {

namespace {

// The copy takes each part's place, size and whether it is shown; both trees come from one file.
void pose(const engine::Object& from, engine::Object& to, bool root) {
  if (!root) to.setActive(from.activeSelf());
  // Parents are posed before their children, as moving a parent afterwards would carry the
  // children along.
  to.setPosition(from.position());
  to.setRotation(from.rotation());
  to.setLocalScale(from.localScale());
  const auto& a = from.children();
  const auto& b = to.children();
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    if (const engine::Object* f = a[i].tryGet())
      if (engine::Object* t = b[i].tryGet()) pose(*f, *t, false);
}

}  // namespace

void TrainStandIn::describe(engine::ClassBuilder<TrainStandIn>& c) {
  c.name("TrainStandIn");
  c.value("showing",
          std::function<engine::Value(TrainStandIn&)>([](TrainStandIn& s) -> engine::Value { return s.showing(); }));
}

void TrainStandIn::onLateUpdate() {
  const engine::Object* root = train.tryGet();
  const bool away = root && !root->activeSelf();
  if (!away) {
    if (showing_ >= 0 && size_t(showing_) < copies_.size())
      if (engine::Object* c = copies_[size_t(showing_)].tryGet()) c->setActive(false);
    showing_ = -1;
    return;
  }
  // Posed once per absence: the copy then stays still until the train returns.
  if (showing_ >= 0) return;
  for (size_t i = 0; i < models.size(); ++i) {
    const engine::Object* m = models[i].tryGet();
    if (!m || !m->activeSelf()) continue;
    if (copies_.size() < models.size()) copies_.resize(models.size());
    // A copy still alive from an earlier absence is reused and only posed afresh.
    if (!copies_[i].alive()) {
      if (!build) return;
      copies_[i] = build(int(i), objectRef());
    }
    engine::Object* copy = copies_[i].tryGet();
    if (!copy) return;
    pose(*m, *copy, true);
    copy->setActive(true);
    showing_ = int(i);
    return;
  }
}

}  // namespace gameplay
